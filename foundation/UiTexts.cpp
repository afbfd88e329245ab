/*
 * Looks up numbered texts in a table embedded in the program as a Qt resource. The first lookup
 * reads and parses it, and later ones use the same hash. If the resource cannot be opened, the
 * table stays empty for the whole run and GetResText answers with its "ErrRes: " text.
 */
#include "UiTexts.h"

#include "StringRoutines.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

const char *const TablePath = ":/lumbra/uitexts.txt";

// Resolves the escapes of a quoted table text: \n, \" and \\.
QString unescapeTableText(QStringView quoted)
{
    QString text;
    text.reserve(quoted.size());
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        const QChar ch = quoted[i];
        // A backslash at the very end has nothing to escape and is kept.
        if (ch == u'\\' && i + 1 < quoted.size()) {
            const QChar next = quoted[++i];
            text += next == u'n' ? QChar(u'\n') : next;
        } else {
            text += ch;
        }
    }
    return text;
}

QHash<int, QString> parseTable(const QString &content)
{
    // Matches lines such as 11 "Text"; the greedy middle runs to the last quote, and a carriage
    // return may follow. Other lines are skipped, and a repeated number keeps its last text.
    static const QRegularExpression entry(QStringLiteral(R"re(^(\d+) "(.*)"\r?$)re"));
    QHash<int, QString> texts;
    for (const QString &line : content.split(u'\n')) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch())
            texts.insert(match.captured(1).toInt(), unescapeTableText(match.capturedView(2)));
    }
    return texts;
}

QHash<int, QString> loadTable()
{
    QFile file(QString::fromLatin1(TablePath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseTable(QString::fromUtf8(file.readAll()));
}

// Loaded once: the table is part of the program and never changes while it runs.
const QHash<int, QString> &table()
{
    static const QHash<int, QString> texts = loadTable();
    return texts;
}

} // namespace

QString GetResText(int number, const QString &argument)
{
    const auto found = table().constFind(number);
    if (found == table().constEnd())
        return QStringLiteral("ErrRes: ") + QString::number(number);
    // An argument that itself holds "%1" is inserted as it is, since ReplaceText goes on behind
    // it.
    return ReplaceText(*found, QStringLiteral("%1"), argument, 1);
}

bool HasResText(int number)
{
    return table().contains(number);
}
