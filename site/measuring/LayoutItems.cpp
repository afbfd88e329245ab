/*
 * Measures the items of a flex or grid container and reads the style values such a layout needs
 * from their text. Two per-thread stores carry state through one layout: the content widths found
 * by trial renders, and the items whose width was overridden, with the width to put back.
 * startLayout has to come before each new layout, since it restores those widths and empties both
 * stores. The value readers build on one another: property gives clean text, wordsOf splits it,
 * lengthOf turns a word into pixels, and gapsOf chains all three.
 */
#include "LayoutItems.h"

#include "ElementFlow.h"
#include "MeasuredNumbers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>

namespace LayoutItems {

using litehtml::element;

namespace {

// The width an item is laid out at to find how wide its content is on
// lines that never break: wider than any box a browser lays out here.
constexpr int UnbrokenWidth = 100000;

// Keyed by bare address, which keeps no element alive: an entry holds only until startLayout
// clears it.
thread_local std::unordered_map<const element *, ContentWidths> knownWidths;

// The items a flex layout gave a width of its own, with the width their
// style gives them: a document laid out again (at another width) starts
// from their own.
thread_local std::vector<std::pair<std::weak_ptr<element>, litehtml::css_length>> widthsGiven;

std::string lowered(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

void startLayout()
{
    // An item may be gone by now, so it is held weakly and skipped if it cannot be locked.
    for (auto &[item, ownWidth] : widthsGiven)
        if (const element::ptr laidOut = item.lock())
            laidOut->set_css_width(ownWidth);
    // Both stores are emptied together, after the loop: the next contentWidthsOf reads ownWidth
    // from the item again, and finds its style's width only because it was just put back.
    widthsGiven.clear();
    knownWidths.clear();
}

int ContentWidths::unbrokenWithin(int room) const
{
    // Content that reached the trial width fills whatever it is given: in a room of 300 it counts
    // as 300. Content of 450 stays 450 there, as the room is no upper bound for it.
    return unbroken >= UnbrokenWidth ? room : unbroken;
}

void giveWidth(const element::ptr &item, float pixels)
{
    // Asked for before the width is set, so that an item not yet measured is measured with its own
    // width. A second call in the same layout records that same width from the store.
    widthsGiven.emplace_back(item, contentWidthsOf(item).ownWidth);
    litehtml::css_length width;
    width.set_value(pixels, litehtml::css_units_px);
    item->set_css_width(width);
}

const ContentWidths &contentWidthsOf(const element::ptr &item)
{
    if (const auto found = knownWidths.find(item.get()); found != knownWidths.end())
        return found->second;
    ContentWidths widths;
    widths.ownWidth = item->get_css_width();
    // With no room, lines break wherever they can, which leaves the widest unbreakable part. Both
    // renders move the item's content, so it has to be rendered again at its final width.
    widths.least = item->render(0, 0, 0);
    widths.unbroken = item->render(0, 0, UnbrokenWidth);
    // The renders above may add entries for items nested in this one, so the place is looked up
    // afresh. References handed out earlier survive such additions, but not startLayout.
    return knownWidths.insert_or_assign(item.get(), widths).first->second;
}

std::string property(const element &box, const char *name)
{
    const char *value = box.get_style_property(name, false, nullptr);
    std::string text = lowered(value ? value : "");
    const size_t first = text.find_first_not_of(" \t\r\n\f");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\f") - first + 1);
}

std::vector<std::string> wordsOf(const std::string &text, bool commasPart)
{
    std::vector<std::string> words;
    std::string word;
    // Separators count only at depth 0: "1fr minmax(10px, 2fr)" gives two words. A stray closing
    // bracket is kept from taking the depth below 0, where nothing would part any more.
    int depth = 0;
    for (const char c : text) {
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        const bool parts = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || (commasPart && c == ',');
        if (parts && depth == 0) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
            continue;
        }
        word += c;
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

std::string argumentsOf(const std::string &call)
{
    // The first "(" is paired with the last ")", so nested calls stay whole: "repeat(2, minmax(0,
    // 1fr))" gives "2, minmax(0, 1fr)".
    const size_t open = call.find('(');
    const size_t close = call.rfind(')');
    return open == std::string::npos || close == std::string::npos || close < open
               ? std::string()
               : call.substr(open + 1, close - open - 1);
}

bool startsWith(const std::string &text, const char *start)
{
    return text.rfind(start, 0) == 0;
}

std::optional<double> numberOf(const std::string &text)
{
    if (text.empty())
        return std::nullopt;
    char *end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text has to be used up, so "2px" gives nothing; "inf" and "nan", which strtod
    // accepts, are turned away as not finite.
    return end && *end == '\0' && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> lengthOf(const element &box, const std::string &text, int base)
{
    // Only text that begins as a number does reaches the engine's parser; "auto" or "calc(...)"
    // ends here.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.' || text[0] == '-'
                          || text[0] == '+'))
        return std::nullopt;
    litehtml::css_length length;
    length.fromString(text, "", 0);
    if (length.is_predefined())
        return std::nullopt;
    return double(box.get_document()->cvt_units(length, box.get_font_size(), base));
}

Gaps gapsOf(const element &container, int width)
{
    std::string rows;
    std::string columns;
    // The first shorthand with a value settles both gaps: "10px 20px" gives rows 10 and columns
    // 20. The single properties are read afterwards and so override it.
    for (const char *shorthand : {"gap", "grid-gap"}) {
        const std::vector<std::string> words = wordsOf(property(container, shorthand));
        if (!words.empty()) {
            rows = words[0];
            columns = words.size() > 1 ? words[1] : words[0];
            break;
        }
    }
    for (const char *name : {"row-gap", "grid-row-gap"})
        if (const std::string own = property(container, name); !own.empty())
            rows = own;
    for (const char *name : {"column-gap", "grid-column-gap"})
        if (const std::string own = property(container, name); !own.empty())
            columns = own;
    Gaps gaps;
    if (rows.find('%') == std::string::npos)
        gaps.rows = std::max(0, int(lengthOf(container, rows, 0).value_or(0)));
    gaps.columns = std::max(0, int(lengthOf(container, columns, width).value_or(0)));
    return gaps;
}

std::optional<std::vector<element::ptr>> itemsOf(const element &container)
{
    std::vector<element::ptr> items;
    for (size_t i = 0; i < container.get_children_count(); ++i) {
        const element::ptr child = container.get_child(int(i));
        if (ElementFlow::isText(child)) {
            if (!child->is_white_space())
                return std::nullopt;
            continue;
        }
        // A line break is an item too, of no size.
        if (child->is_white_space() || child->is_comment() || child->get_display() == litehtml::display_none)
            continue;
        const litehtml::element_position position = child->get_element_position();
        if (position == litehtml::element_position_absolute || position == litehtml::element_position_fixed)
            continue;
        items.push_back(child);
    }
    return items;
}

int heightOf(const element &item)
{
    return item.is_break() ? std::max(item.height(), item.line_height()) : item.height();
}

Frame frameOf(const element::ptr &item, int width)
{
    // Has to come first: it resolves the percentages against width into the margins, paddings and
    // borders read below.
    item->calc_outlines(width);
    Frame frame;
    frame.margins = item->margin_left() + item->margin_right();
    frame.inner = item->padding_left() + item->padding_right() + item->border_left() + item->border_right();
    return frame;
}

int pixelsOf(double length)
{
    const double bound = MeasuredNumbers::MaxLength;
    // Rounds down on both sides of zero (-0.5 gives -1), and clamps before the cast, as converting
    // a double outside int's range is undefined.
    return int(std::clamp(std::floor(length), -bound, bound));
}

} // namespace LayoutItems
