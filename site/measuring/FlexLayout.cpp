#include "FlexLayout.h"

#include "LayoutItems.h"
#include "MeasuredNumbers.h"
#include "MeasuringWork.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace FlexLayout {

namespace {

using litehtml::element;
using namespace LayoutItems;

constexpr double Unbounded = std::numeric_limits<double>::infinity();
// How far past the room a line may reach and still hold an item: the
// fractions of a pixel the widths add up to.
constexpr double Rounding = 0.01;

// Stacks items one under another, each as wide as the container unless
// its style sets its width: a column.
LayoutItems::Laid stack(const std::vector<element::ptr> &items, int width, int gap)
{
    LayoutItems::Laid laid;
    qint64 height = 0;
    for (const element::ptr &item : items) {
        if (&item != &items.front())
            height += gap;
        laid.width = std::max(laid.width, item->render(0, MeasuredNumbers::clampedLength(height), width));
        height += heightOf(*item);
    }
    laid.height = MeasuredNumbers::clampedLength(height);
    return laid;
}

struct FlexFactors
{
    double grow = 0;
    double shrink = 1;
    std::string basis = "auto";
};

// The factors and the basis of "flex" ("none", "auto", or numbers and a
// basis: "1", "1 1 200px", "0 0 50%"), then of the longhands.
FlexFactors factorsOf(const element &item)
{
    FlexFactors factors;
    const std::string flex = property(item, "flex");
    if (flex == "none") {
        factors.shrink = 0;
    } else if (flex == "auto") {
        factors.grow = 1;
    } else if (!flex.empty() && flex != "initial") {
        int numbers = 0;
        bool basisGiven = false;
        for (const std::string &word : wordsOf(flex)) {
            const std::optional<double> number = numbers < 2 ? numberOf(word) : std::nullopt;
            if (number && numbers == 0)
                factors.grow = *number;
            else if (number)
                factors.shrink = *number;
            else {
                factors.basis = word;
                basisGiven = true;
            }
            numbers += number ? 1 : 0;
        }
        if (!basisGiven)
            factors.basis = "0px";
    }
    if (const std::optional<double> grow = numberOf(property(item, "flex-grow")))
        factors.grow = std::max(0.0, *grow);
    if (const std::optional<double> shrink = numberOf(property(item, "flex-shrink")))
        factors.shrink = std::max(0.0, *shrink);
    if (const std::string basis = property(item, "flex-basis"); !basis.empty())
        factors.basis = basis;
    return factors;
}

// An item of a flex line, its widths those of its content box.
struct FlexItem
{
    element::ptr box;
    FlexFactors factors;
    Frame frame;
    bool borderBox = false;
    double basis = 0;
    double least = 0;
    double most = Unbounded;
    double hypothetical = 0;
    // The width its factors give it in a round of the resolution, and the
    // width it takes within its least and largest.
    double wanted = 0;
    double target = 0;
    bool frozen = false;

    [[nodiscard]] double outer(double width) const { return width + frame.across(); }
};

FlexItem flexItemOf(const element::ptr &box, int width)
{
    FlexItem item{box, factorsOf(*box), frameOf(box, width)};
    item.borderBox = property(*box, "box-sizing") == "border-box";
    const ContentWidths &content = contentWidthsOf(box);
    // A length of the item's style as the width of its content box.
    const auto contentLength = [&](std::optional<double> length) -> std::optional<double> {
        if (length && item.borderBox)
            *length -= item.frame.inner;
        return length ? std::optional<double>(std::max(0.0, *length)) : std::nullopt;
    };
    std::optional<double> ownWidth;
    if (!content.ownWidth.is_predefined()) {
        litehtml::css_length length = content.ownWidth;
        ownWidth = contentLength(double(box->get_document()->cvt_units(length, box->get_font_size(), width)));
    }
    const double unbroken = content.unbrokenWithin(pixelsOf(width + item.frame.across())) - item.frame.across();
    std::optional<double> basis;
    if (item.factors.basis == "auto")
        basis = ownWidth;
    else if (item.factors.basis != "content")
        basis = contentLength(lengthOf(*box, item.factors.basis, width));
    item.basis = basis ? *basis : std::max(0.0, unbroken);
    item.most = contentLength(lengthOf(*box, property(*box, "max-width"), width)).value_or(Unbounded);
    std::optional<double> least = contentLength(lengthOf(*box, property(*box, "min-width"), width));
    if (!least) {
        // No narrower than its content, or than the width its style sets
        // where that is narrower, unless it clips what overflows it.
        double automatic = box->get_overflow() == litehtml::overflow_visible
                               ? std::max(0.0, content.least - item.frame.across())
                               : 0.0;
        if (ownWidth)
            automatic = std::min(automatic, *ownWidth);
        least = std::min(automatic, item.most);
    }
    item.least = *least;
    item.hypothetical = std::max(item.least, std::min(item.basis, item.most));
    return item;
}

// Grows or shrinks the items of a line from their bases to fill room, as
// far as their least and largest widths let them.
void resolveLengths(std::vector<FlexItem *> &line, double room)
{
    double hypothetical = 0;
    for (const FlexItem *item : line)
        hypothetical += item->outer(item->hypothetical);
    const bool growing = hypothetical < room;
    for (FlexItem *item : line) {
        item->target = item->hypothetical;
        const double factor = growing ? item->factors.grow : item->factors.shrink;
        item->frozen = factor == 0 || (growing ? item->basis > item->hypothetical : item->basis < item->hypothetical);
    }
    const auto freeRoom = [&] {
        double used = 0;
        for (const FlexItem *item : line)
            used += item->outer(item->frozen ? item->target : item->basis);
        return room - used;
    };
    const double initialFree = freeRoom();
    for (size_t round = 0; round <= line.size() && MeasuringWork::charge(qint64(line.size())); ++round) {
        double factors = 0;
        double scaledShrink = 0;
        for (const FlexItem *item : line) {
            if (item->frozen)
                continue;
            factors += growing ? item->factors.grow : item->factors.shrink;
            scaledShrink += item->factors.shrink * item->basis;
        }
        if (factors == 0)
            break;
        double free = freeRoom();
        if (factors < 1 && std::abs(initialFree * factors) < std::abs(free))
            free = initialFree * factors;
        double violation = 0;
        for (FlexItem *item : line) {
            if (item->frozen)
                continue;
            const double share = growing ? item->factors.grow / factors
                                         : (scaledShrink > 0 ? item->factors.shrink * item->basis / scaledShrink : 0);
            item->wanted = item->basis + free * share;
            item->target = std::max(item->least, std::min(item->wanted, item->most));
            violation += item->target - item->wanted;
        }
        // The items held at their least (where the bounds added room) or at
        // their largest (where they took it) keep that; the others share
        // what is left in the next round.
        for (FlexItem *item : line) {
            if (item->frozen)
                continue;
            if (violation == 0 || (violation > 0 && item->target > item->wanted)
                || (violation < 0 && item->target < item->wanted))
                item->frozen = true;
        }
        if (violation == 0)
            break;
    }
}

// Lays out a line's items side by side from the top y, each at the width
// it was given; the line's height.
int layOutLine(const std::vector<FlexItem *> &line, int y, int gap)
{
    double x = 0;
    int height = 0;
    for (FlexItem *item : line) {
        const double content = std::floor(item->target);
        giveWidth(item->box, float(item->borderBox ? content + item->frame.inner : content));
        item->box->render(pixelsOf(x), y, pixelsOf(item->outer(content)));
        height = std::max(height, heightOf(*item->box));
        x += item->outer(item->target) + gap;
    }
    return height;
}

// The items on lines: all on one, or where the container wraps, as many
// on each as its width holds at their hypothetical widths (one at least).
std::vector<std::vector<FlexItem *>> linesOf(std::vector<FlexItem> &items, int width, int gap, bool wraps)
{
    std::vector<std::vector<FlexItem *>> lines;
    double used = 0;
    for (FlexItem &item : items) {
        const double outer = item.outer(item.hypothetical);
        if (lines.empty() || (wraps && used + gap + outer > width + Rounding)) {
            lines.emplace_back();
            used = outer;
        } else {
            used += gap + outer;
        }
        lines.back().push_back(&item);
    }
    return lines;
}

// The direction and the wrapping of a container, from their properties or
// from "flex-flow".
struct Flow
{
    bool column = false;
    bool wraps = false;
};

Flow flowOf(const element &container)
{
    std::string direction = property(container, "flex-direction");
    std::string wrap = property(container, "flex-wrap");
    for (const std::string &word : wordsOf(property(container, "flex-flow"))) {
        if (startsWith(word, "row") || startsWith(word, "column"))
            direction = direction.empty() ? word : direction;
        else
            wrap = wrap.empty() ? word : wrap;
    }
    return {startsWith(direction, "column"), wrap == "wrap" || wrap == "wrap-reverse"};
}

} // namespace

LayoutItems::Laid layOut(const element &container, const std::vector<element::ptr> &boxes, int width)
{
    const Flow flow = flowOf(container);
    const Gaps gaps = gapsOf(container, width);
    if (flow.column)
        return stack(boxes, width, gaps.rows);
    std::vector<FlexItem> items;
    items.reserve(boxes.size());
    for (const element::ptr &box : boxes)
        items.push_back(flexItemOf(box, width));
    std::vector<std::vector<FlexItem *>> lines = linesOf(items, width, gaps.columns, flow.wraps);
    LayoutItems::Laid laid;
    qint64 height = 0;
    for (std::vector<FlexItem *> &line : lines) {
        const double room = width - double(gaps.columns) * double(line.size() - 1);
        resolveLengths(line, room);
        if (&line != &lines.front())
            height += gaps.rows;
        height += layOutLine(line, MeasuredNumbers::clampedLength(height), gaps.columns);
        double taken = double(gaps.columns) * double(line.size() - 1);
        for (const FlexItem *item : line)
            taken += item->outer(item->target);
        laid.width = std::max(laid.width, pixelsOf(std::ceil(taken)));
    }
    laid.height = MeasuredNumbers::clampedLength(height);
    return laid;
}

} // namespace FlexLayout
