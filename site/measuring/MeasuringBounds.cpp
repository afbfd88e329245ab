/*
 * Sums, in 64 bits, what a block and each element under it may add in height. of() walks the tree
 * and hands each element to elementBound, which asks a Box for its own bound and counts anything
 * else as a line. Negative lengths count as 0, so that no style lowers the sum.
 */
#include "MeasuringBounds.h"

#include <algorithm>
#include <vector>

namespace MeasuringBounds {

namespace {

// The widths of "thin", "medium" and "thick" borders.
constexpr int KeywordBorderWidths[] = {1, 3, 5};

qint64 borderBound(const litehtml::document &document, const litehtml::css_border &border, int fontSize)
{
    if (!border.width.is_predefined())
        return ofLength(document, border.width, fontSize);
    // Keywords are looked up here because ofLength counts a predefined value as 0; an index past
    // the table takes its last width, so 7 gives 5 pixels.
    const int keyword = std::clamp(border.width.predef(), 0, int(std::size(KeywordBorderWidths)) - 1);
    return KeywordBorderWidths[keyword];
}

// What an element the engine made, or a word, may add: a line.
qint64 lineBound(const litehtml::element::ptr &element)
{
    litehtml::font_metrics metrics;
    element->get_font(&metrics);
    return qint64(std::max(0, element->line_height())) + std::max(0, metrics.height);
}

// What element may add, and the spacing of the rows of the table it
// stands in, or is.
qint64 elementBound(const litehtml::element::ptr &element, qint64 &rowSpacing)
{
    const auto *box = dynamic_cast<const Box *>(element.get());
    if (!box)
        return lineBound(element) + rowSpacing;
    // The larger spacing wins: a table of 2 inside one of 10 still counts 10 for itself and what
    // it holds.
    rowSpacing = std::max(rowSpacing, box->rowSpacingBound());
    return box->heightBound() + rowSpacing;
}

} // namespace

qint64 ofLength(const litehtml::document &document, const litehtml::css_length &length, int fontSize)
{
    if (length.is_predefined())
        return 0;
    // A copy, since cvt_units may rewrite the length it is given. Percentages are taken of
    // PercentOf: 50% gives 512.
    litehtml::css_length copy = length;
    return std::max(0, document.cvt_units(copy, fontSize, PercentOf));
}

qint64 ofEdges(const litehtml::document &document, const Edges &edges)
{
    const int font = edges.fontSize;
    return ofLength(document, edges.marginTop, font) + ofLength(document, edges.marginBottom, font)
           + ofLength(document, edges.paddingTop, font) + ofLength(document, edges.paddingBottom, font)
           + borderBound(document, edges.borderTop, font) + borderBound(document, edges.borderBottom, font)
           + ofLength(document, edges.height, font) + ofLength(document, edges.minHeight, font)
           + std::max(0, edges.lineHeight) + std::max(0, edges.fontSize) + std::max(0, edges.fontHeight)
           + std::max(0, edges.besides);
}

qint64 of(const litehtml::element::ptr &block)
{
    struct Pending
    {
        litehtml::element::ptr element;
        qint64 rowSpacing;
    };
    qint64 height = 0;
    std::vector<Pending> pending{{block, 0}};
    while (!pending.empty()) {
        Pending next = pending.back();
        pending.pop_back();
        // Must come before the children are pushed: elementBound raises next.rowSpacing, and they
        // inherit the raised value, while siblings keep their parent's.
        height += elementBound(next.element, next.rowSpacing);
        for (size_t i = 0; i < next.element->get_children_count(); ++i)
            pending.push_back({next.element->get_child(int(i)), next.rowSpacing});
    }
    return height;
}

} // namespace MeasuringBounds
