#pragma once

#include "Prompter.h"

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

struct Font;

// The file, font and folder dialogs every window asks through, owned by the
// active window and reached through the prompter (the font chooser is one
// of the program's own modal windows).  A cancelled dialog gives
// the empty result.

// A filter in the callers' form, pairs of a description and a pattern list
// ("*.jpg;*.gif"), each followed by a NUL character, in Qt's form
// ("Immagini (*.jpg *.gif)", pairs joined by ";;").  "*.*" matches every file
// ("*"); a description that already ends with its patterns in brackets keeps
// them once; a description without a pattern list is dropped.
QString QtFileFilter(const QString &nulFilter);
// The callers' form of a filter made of its pairs of a description and a
// pattern list: {{"Immagini", "*.jpg;*.gif"}, {"Tutti i file", "*.*"}}.
QString FileFilter(std::initializer_list<std::pair<QString, QString>> pairs);

using FileSelection = Prompter::FileSelection;

// Where the file and folder choosers open: the folder of the open project
// once it has one, the user's home folder before (and when that folder is
// gone), never the folder the program happened to be started from.
void SetChooserFolder(const QString &folder);
QString ChooserFolder();

// The open and save dialogs open in the folder where a file of the same kind
// (the same patterns in the filter) was last chosen in this run, while that
// folder exists.
// Forgets those folders (tests; a new run starts without them).
void ForgetLastFolders();

// The chosen file's full path; with FileSelection::Multiple the full paths
// joined by "|" in the dialog's order.  "" when cancelled.  Until a file of
// its kind was chosen, the dialog starts in startFolder, or in
// ChooserFolder() when none is given or it no longer exists; the process's
// current folder is left as it is.
QString ShowOpenDialog(const QString &filter, const QString &title, FileSelection selection = FileSelection::Single,
                       const QString &startFolder = QString());
// The open dialog with multiple selection, starting as ShowOpenDialog does:
// the chosen full paths in the dialog's order (a file name may hold "|"),
// none when cancelled.
QStringList ShowOpenFilesDialog(const QString &filter, const QString &title);
// The chosen path as the user gave it, with no extension added; "" when
// cancelled.  Until a file of its kind was chosen, the dialog starts in
// ChooserFolder().
QString ShowSaveDialog(const QString &filter, const QString &title, const QString &defaultName);
// The chosen folder; "" when cancelled.
QString BrowseForFolder(const QString &title);

// Opens the font chooser (FontChooser) on font (its size rounded to whole
// points) and, when confirmed, sets its name (unless the chooser gives
// none), its size in whole points (halves to even), bold (a weight of 600 or
// more, weight following) and italic; underline, strikethrough and
// character set stay.
[[nodiscard]] bool ShowFontDialog(Font &font);
// The font the chooser starts on, and what a confirmed chooser makes of font.
QFont FontForDialog(const Font &font);
void ApplyDialogFont(const QFont &chosen, Font &font);

// The characters of bytes up to the first 0 byte, in Windows-1252.
QString BytesToString(const QByteArray &bytes);
