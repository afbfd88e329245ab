#include "ElementFlow.h"

#include <litehtml/el_text.h>

#include <cstring>
#include <string>

namespace ElementFlow {

bool flowsInline(const litehtml::element::ptr &element)
{
    if (element->is_break())
        return false;
    switch (element->get_display()) {
    case litehtml::display_inline:
    case litehtml::display_inline_block:
    case litehtml::display_inline_table:
    case litehtml::display_inline_text:
        return true;
    default:
        return false;
    }
}

bool isText(const litehtml::element::ptr &element)
{
    return dynamic_cast<const litehtml::el_text *>(element.get()) != nullptr;
}

namespace {

// The display as written, trimmed and in lower case.
std::string written(const char *display)
{
    std::string text;
    for (const char *c = display ? display : ""; *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r' && *c != '\f')
            text += char(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    return text;
}

Layout layoutOfDisplay(const std::string &display)
{
    if (display == "flow-root")
        return Layout::FlowRoot;
    if (display == "flex" || display == "inline-flex")
        return Layout::Flex;
    if (display == "grid" || display == "inline-grid")
        return Layout::Grid;
    return Layout::Flow;
}

} // namespace

Layout layoutOf(const litehtml::element &box)
{
    const auto *typed = dynamic_cast<const TypedDisplay *>(&box);
    return typed ? layoutOfDisplay(written(typed->typedDisplay())) : Layout::Flow;
}

bool isItem(const litehtml::element &box)
{
    const litehtml::element::ptr parent = box.parent();
    if (!parent)
        return false;
    const Layout layout = layoutOf(*parent);
    return layout == Layout::Flex || layout == Layout::Grid;
}

bool isFormattingRoot(const litehtml::element &box)
{
    return layoutOf(box) != Layout::Flow || isItem(box);
}

const char *engineDisplay(const char *typedDisplay, bool inItem)
{
    const std::string display = written(typedDisplay);
    if (display == "flow-root" || display == "flex" || display == "grid")
        return "block";
    if (display == "inline-flex" || display == "inline-grid")
        return inItem ? "block" : "inline-block";
    if (!inItem || display == "none" || display == "list-item" || display == "table")
        return typedDisplay;
    // An item is a block: what would stand in a line stands on its own.
    if (display == "inline-table")
        return "table";
    if (display.rfind("table-", 0) == 0 || display == "contents")
        return typedDisplay;
    return "block";
}

} // namespace ElementFlow
