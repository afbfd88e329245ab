#pragma once

#include "RichTextDocument.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

class QImage;
class QMimeData;

// What the text editor puts on the clipboard and what it takes from it.
//
// Copied text goes out as the stored rich-text dialect (our own type and
// "text/rtf", which other programs read) and as plain text, marked with the
// text it was copied from.  Pasted text arrives so that the page can show
// it:
// - copied in the same text: as it was, links, pictures and objects too;
// - copied in another text of the program: as it was, but without links,
//   whose ids belong to that other text;
// - from another program (rich text, HTML, a picture or plain text): with
//   what a text object holds: font (a font the site does not carry keeps
//   its name), size, colour, bold, italic, underline, raise and drop,
//   alignment, list items starting with their bullet or number, and
//   pictures, stored as the "Image" button stores them.  What the other
//   text leaves open (plain text has nothing) is the caret's.  Its links
//   come as plain text, without the look the link gave them: their targets
//   belong to the other document; nor does it join a link of ours it is
//   pasted into.  Embedded objects are left out, as are pictures that cannot
//   be drawn and pictures markup names on the network (nothing is fetched);
//   a picture markup names in a local file is read from it, as the "Image"
//   button reads one.  The pictures markup names that are left out (on the
//   network, missing, no pictures, too large) are told as the "Image" button
//   tells a picture it refuses.
namespace TextClipboard {

// The type that carries our own rich text.
inline constexpr char OwnType[] = "application/x-lumbra-richtext";

// The clipboard's content for fragment, copied in the text marked owner.
[[nodiscard]] std::unique_ptr<QMimeData> mimeFor(const RichTextDocument &fragment, quint64 owner);
// Whether there is anything to paste.
[[nodiscard]] bool canPaste(const QMimeData &data);
// What pasting data into the text marked owner inserts at a caret whose
// typing format is caret.  The pictures its markup names that are left out
// are told in refused, one text each, when it is given.
[[nodiscard]] RichTextDocument pasted(const QMimeData &data, quint64 owner, const RichTextFormat &caret,
                                      QStringList *refused = nullptr);

// Another program's text reduced to what it keeps (see above).
[[nodiscard]] RichTextDocument keptFromOtherProgram(const RichTextDocument &text, const RichTextFormat &caret);
// Plain text as paragraphs at line ends.
[[nodiscard]] RichTextDocument plainParagraphs(const QString &text, const RichTextFormat &caret);
// HTML read as another program's text, list items with their markers and
// the pictures it carries in itself ("data:" addresses) or names in local
// files ("file:" addresses of this machine); the others are told in refused
// as pasted tells them.
[[nodiscard]] RichTextDocument fromHtml(const QString &html, const RichTextFormat &caret,
                                        QStringList *refused = nullptr);
// A picture alone, as another program copies one.
[[nodiscard]] RichTextDocument fromImage(const QImage &image, const RichTextFormat &caret);

} // namespace TextClipboard
