#pragma once

#include "RichTextDocument.h"

#include <QString>

// Reads the rich text the project file stores into a document.
//
// The dialect is the editor's: font and colour tables, "\pard", "\plain",
// "\fN", "\fsN", "\cfN", "\b", "\i", "\ATXulN" (1280: a link's underline),
// "\up", "\dn", "\ql" to "\qj", "\par", "\line", "\tab", the link marks
// "\ATXhtN" ("\ATXht0" ends a link), "{\pict ...}" pictures with the
// editor's "\atxwidth" and "\atxheight", and "{\object ...}" objects.  The
// standard words that other word processors write for the same things are
// read as well ("\ul", "\super", "\sub", "\plain", fields, list texts,
// "\uN", table cells), so a text pasted from elsewhere keeps its words.
//
// Groups keep their formatting to themselves.  A font number missing from
// the font table takes the table's first font (the default font when there
// is no table), a colour number outside the colour table its first colour;
// an empty entry of the colour table is the automatic colour and keeps its
// place.  Words the reader does not know are skipped with their number,
// groups it does not know whose first word is marked "\*" are skipped whole.
//
// Reading never fails: a damaged text gives what could be read of it.
namespace RichTextReader {

[[nodiscard]] RichTextDocument read(const QString &rtf);

} // namespace RichTextReader
