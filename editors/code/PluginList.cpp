/*
 * Turns the text of the plug-in list into pairs of caption and target: Read loads the file and
 * hands its text to Parse, which keeps nothing between calls.
 */
#include "PluginList.h"

#include "AppFolders.h"
#include "FileRoutines.h"
#include "StringRoutines.h"

namespace PluginList {

QString FilePath()
{
    return AppFolders::programFolder() + QStringLiteral("/Plugin.ini");
}

QList<Entry> Parse(const QString &text)
{
    QString lines = text;
    // CR LF becomes LF first, so that one separator serves the split.
    lines.replace(CRLF, QStringLiteral("\n"));
    QList<Entry> entries;
    for (const QString &line : SplitText(lines, QStringLiteral("\n"), true)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            entries.append({TrimSpaces(line), QString()});
        else
            entries.append({TrimSpaces(line.left(colon)), TrimSpaces(line.mid(colon + 1))});
    }
    return entries;
}

QList<Entry> Read(const QString &path)
{
    return Parse(ReadStringFromFile(path));
}

} // namespace PluginList
