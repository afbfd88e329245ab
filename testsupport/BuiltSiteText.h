#pragma once

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What the pages of a built site say to a visitor, read from their files.
// Header only.
namespace BuiltSiteText {

// Every error text the pages under folder (".html" and ".php", sub-folders
// included) hold, as "file: text": an error number ("Error 481"), a failed
// save ("[Save error"), a system's description of an error.  A visitor must
// never read one: the build report tells the author instead.
inline QStringList ErrorTexts(const QString &folder)
{
    static const QRegularExpression errorText(
        QStringLiteral("Error \\d+|\\[Save error|Invalid picture|File not found|Overflow|Invalid procedure call|"
                       "Image Save error|Out of memory|Picture too large"));
    QStringList found;
    QDirIterator pages(folder, {QStringLiteral("*.html"), QStringLiteral("*.php")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (pages.hasNext()) {
        const QString path = pages.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(file.readAll());
        for (auto match = errorText.globalMatch(text); match.hasNext();)
            found << path.mid(folder.size() + 1) + QStringLiteral(": ") + match.next().captured(0);
    }
    return found;
}

} // namespace BuiltSiteText
