/*
 * Looks up the installer's texts by number in a table held as a Qt resource. The first lookup
 * parses the table into a hash that later ones share; without a readable table each number gives
 * the error text.
 */
#include "SetupTexts.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

const char *const TablePath = ":/vkdsetup/setuptexts.txt";

QHash<int, QString> loadTable()
{
    QHash<int, QString> texts;
    QFile file(QString::fromLatin1(TablePath));
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    // Takes lines such as 12 "Some text"; quotes inside the text survive, and other lines are
    // skipped.
    static const QRegularExpression entry(QStringLiteral(R"re(^(\d+) "(.*)"\r?$)re"));
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch())
            texts.insert(match.captured(1).toInt(), match.captured(2));
    }
    return texts;
}

// Loaded once: the table is part of the program.
const QHash<int, QString> &table()
{
    static const QHash<int, QString> texts = loadTable();
    return texts;
}

} // namespace

QString GetSetupText(int number)
{
    const auto found = table().constFind(number);
    if (found == table().constEnd())
        return QStringLiteral("ErrRes: ") + QString::number(number);
    QString text = *found;
    return text.replace(QStringLiteral("[CR]"), QStringLiteral("\r"));
}
