#pragma once

#include "RichTextDocument.h"

#include <QString>

// Writes a document in the rich-text dialect of the project file, the form
// RichTextReader reads back into an equal document: a font table of the
// fonts used, one a line; a colour table of the colours used, the automatic
// colour as an empty last entry; then "\pard\plain " and the paragraphs, each
// ending with "\par" and CR LF, an alignment word only where the alignment
// changes, formatting words only where the formatting changes, links as
// "\ATXhtN" with the link underline "\ATXul1280" and "\ATXul0 \ATXht0"
// after them.  Characters outside ASCII are written as "\'hh" in
// Windows-1252, or as "\uN?" when the code page has none for them; pictures
// and objects read from a stored text are written back as they were read.
namespace RichTextWriter {

[[nodiscard]] QString write(const RichTextDocument &document);

} // namespace RichTextWriter
