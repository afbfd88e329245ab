#pragma once

#include <QList>
#include <QString>

// The plug-in menu of the HTML-code editor, read from "Plugin.ini" in the
// program folder: one entry a line, a caption, ":" and a target (a file,
// a folder or a web address, opened with the program the desktop associates
// with it).
namespace PluginList {

struct Entry
{
    QString caption;
    QString target;

    bool operator==(const Entry &) const = default;
};

// "Plugin.ini" in the program folder.
QString FilePath();

// The entries of a list's text, in the order of its lines.  Lines end with
// CR LF (a lone LF, as a Linux editor may leave it, ends a line too); a
// line of blanks is skipped, but a text without any line end is one entry
// however blank.  A line splits at its first ":" only, so that a target may
// be a web address: the caption before, the target after, both trimmed of
// blanks; a line without ":" is a caption without a target.  A text whose
// lines are all blank gives one entry without caption and target.
QList<Entry> Parse(const QString &text);

// The entries of the list at path; a file that cannot be read is logged
// and gives the one empty entry.
QList<Entry> Read(const QString &path = FilePath());

} // namespace PluginList
