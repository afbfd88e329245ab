#pragma once

// The style sheet a browser gives every page before the page's own, as the
// measuring engine needs it to lay out a page the way the visitors' browser
// does in quirks mode (the blank measuring page has no doctype): the
// defaults of blocks, headings, lists, tables and form fields, with the
// quirks-mode rules (tables do not inherit the font size, a form keeps a
// margin below it, text fields size their border box).
namespace BrowserStyleSheet {

[[nodiscard]] const char *text();

} // namespace BrowserStyleSheet
