#pragma once

#include <litehtml/litehtml.h>

#include <optional>
#include <string>
#include <vector>

// What the layouts of flex and grid containers (FlexLayout, GridLayout) ask
// of their items and of the styles: how wide an item's content is, the
// width a layout gives it, the gaps, the items themselves, and the values
// of the properties the measuring engine keeps as written.
namespace LayoutItems {

// A new layout starts: what was found of the items' widths is forgotten,
// and the items a layout gave a width of its own have their own again (a
// document laid out again, at another width, starts from them).
void startLayout();

// How wide an item's content is, margins included, found once in a layout:
// a container laid out again (a flex item in a flex item) asks again.
struct ContentWidths
{
    // At its narrowest: its widest word, picture or box.
    int least = 0;
    // With its lines unbroken; a content as wide as the room it is given (a
    // picture of "width:100%") is as wide as the room.
    int unbroken = 0;
    // The width its style gives it, before a layout gave it another.
    litehtml::css_length ownWidth;
    // The unbroken width within room.
    [[nodiscard]] int unbrokenWithin(int room) const;
};

[[nodiscard]] const ContentWidths &contentWidthsOf(const litehtml::element::ptr &item);

// Gives item the width of pixels, whatever its style gives it.
void giveWidth(const litehtml::element::ptr &item, float pixels);

// A property of box's own style, trimmed and in lower case; "" for none.
[[nodiscard]] std::string property(const litehtml::element &box, const char *name);

// The words of a value apart by blanks (and by commas where commas part
// it); what brackets or parentheses hold stays in its word.
[[nodiscard]] std::vector<std::string> wordsOf(const std::string &text, bool commasPart = false);

// What a function's parentheses hold: "minmax(a, b)" gives "a, b".
[[nodiscard]] std::string argumentsOf(const std::string &call);

[[nodiscard]] bool startsWith(const std::string &text, const char *start);

// A number written alone ("2", "0.5"); nothing for anything else.
[[nodiscard]] std::optional<double> numberOf(const std::string &text);

// A length of box's style in pixels, a percentage of base; nothing for a
// keyword or what is no length.
[[nodiscard]] std::optional<double> lengthOf(const litehtml::element &box, const std::string &text, int base);

// The gaps between the rows (the lines) and between the columns of a
// container: "gap" gives the rows' and the columns', or one for both.  A
// percentage of the height is nothing: the height follows the content.
struct Gaps
{
    int rows = 0;
    int columns = 0;
};

[[nodiscard]] Gaps gapsOf(const litehtml::element &container, int width);

// The items of container in order: its children in the flow (a line break
// is one, of no width) but blanks; nothing when it holds words of its own.
[[nodiscard]] std::optional<std::vector<litehtml::element::ptr>> itemsOf(const litehtml::element &container);

// The height an item takes in its line or row, margins included: a line
// break is as high as a line of its font (Chromium's, the taller).
[[nodiscard]] int heightOf(const litehtml::element &item);

// What an item adds across to its content: margins, paddings and borders,
// those in percentages of width.
struct Frame
{
    double margins = 0;
    double inner = 0; // paddings and borders

    [[nodiscard]] double across() const { return margins + inner; }
};

[[nodiscard]] Frame frameOf(const litehtml::element::ptr &item, int width);

// What a layout of a container's items gives.
struct Laid
{
    // The height of the content: the lines or the rows.
    int height = 0;
    // The width the items take, gaps and margins included: the widest line
    // of a flex container, the columns of a grid.
    int width = 0;
};

// A place or a length of a layout in whole pixels, within the lengths a
// browser lays out (MeasuredNumbers).
[[nodiscard]] int pixelsOf(double length);

} // namespace LayoutItems
