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

// How a box of a display, as written, lays out what it holds where the
// engine does not know that display: on its own (a block of its own
// formatting, a flex or grid container), as a block or in a line; or
// neither, for a display the engine knows.
enum class OwnFormatting { None, Block, InLine };

OwnFormatting ownFormattingOf(const char *display)
{
    const std::string text = written(display);
    if (text == "flow-root" || text == "flex" || text == "grid")
        return OwnFormatting::Block;
    if (text == "inline-flex" || text == "inline-grid")
        return OwnFormatting::InLine;
    return OwnFormatting::None;
}

} // namespace

bool isFormattingRoot(const litehtml::element &box)
{
    const auto *typed = dynamic_cast<const TypedDisplay *>(&box);
    return typed && ownFormattingOf(typed->typedDisplay()) != OwnFormatting::None;
}

const char *engineDisplay(const char *typedDisplay)
{
    switch (ownFormattingOf(typedDisplay)) {
    case OwnFormatting::Block:
        return "block";
    case OwnFormatting::InLine:
        return "inline-block";
    case OwnFormatting::None:
        break;
    }
    return typedDisplay;
}

} // namespace ElementFlow
