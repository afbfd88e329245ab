#pragma once

#include <litehtml/litehtml.h>

#include <QByteArray>

#include <memory>

// A document of the measuring engine made of a page's HTML, read by the
// HTML parser the engine reads pages with (gumbo) but without keeping its
// parse errors: gumbo keeps a copy of every open element with each error,
// which costs a text of end tags that close nothing, deep in blocks,
// hundreds of times its length.  The engine builds its elements from the
// parser's tree as it builds them from its own parse.
namespace MeasuringDocument {

// No formatting element is left out (create).
inline constexpr int KeepsAllElements = 0;

// The document of html (UTF-8), laid out on container with context's
// master style sheet.  The container makes its elements with
// MeasuringElements::create.
//
// From mergedFromDepth below the root on (the root's children are 1
// deep), a formatting element that changes nothing its parent does not
// (bold in bold, italic in italic: the same tag, an only child, both
// without attributes but their names) is left out, its content standing
// in its parent; so is a font tag that is a font tag's only child, its
// face, colour and size set over its parent's.  The parser opens a paragraph's formatting elements
// again in each paragraph that follows, a thousand deep when a thousand
// were left open, which would make a text of short paragraphs hundreds of
// elements for each of its words.  For a page whose style sheets pick no
// element by its name or place that deep.
[[nodiscard]] litehtml::document::ptr create(const QByteArray &html, litehtml::document_container &container,
                                             litehtml::context &context, int mergedFromDepth = KeepsAllElements);

// For MeasuringElements::create: the root of the page that create is
// making, when the engine asks for it, built with all it holds; else null.
[[nodiscard]] std::shared_ptr<litehtml::element> takeRoot(const char *tagName,
                                                          const std::shared_ptr<litehtml::document> &doc);

} // namespace MeasuringDocument
