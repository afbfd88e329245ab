#include "ElementFlow.h"

#include <litehtml/el_text.h>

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

} // namespace ElementFlow
