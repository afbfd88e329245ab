#include "InlineShortcuts.h"

#include "ElementFlow.h"
#include "MeasuringWork.h"

#include <vector>

namespace InlineShortcuts {

namespace {

// An element whose children are to be seen to.
struct Step
{
    litehtml::element::ptr element;
    // The highest of the run of passable elements that element ends, or
    // null when it is not passable.
    litehtml::element::ptr runTop = nullptr;
    // The inline elements the engine steps through up from what element
    // holds, and from what runTop holds.
    qint64 stepsUp = 0;
    qint64 stepsUpFromTop = 0;
};

bool isPassable(const litehtml::element &element)
{
    const auto *passable = dynamic_cast<const Passable *>(&element);
    return passable && passable->addsNothingInline();
}

bool isInline(const litehtml::element &element)
{
    return element.get_display() == litehtml::display_inline;
}

// Whether the engine places element on a line itself (the content of an
// inline element is placed, not the element).
bool isPlacedOnLines(const litehtml::element::ptr &element)
{
    return ElementFlow::flowsInline(element) && !isInline(*element);
}

// Whether child, in the element of step, is laid out in the top of the run
// of passable elements it stands at the end of: a word, or an inline
// element that is not passable itself.
bool passesOver(const Step &step, const litehtml::element &child)
{
    if (!step.runTop || step.runTop == step.element || !dynamic_cast<const Taker *>(&child))
        return false;
    const litehtml::style_display display = child.get_display();
    return display == litehtml::display_inline_text || (display == litehtml::display_inline && !isPassable(child));
}

Step stepOf(const Step &parent, const litehtml::element::ptr &child, bool passedOver)
{
    Step step{child};
    const qint64 fromParent = passedOver ? parent.stepsUpFromTop : parent.stepsUp;
    step.stepsUp = isInline(*child) ? 1 + fromParent : 0;
    if (isPassable(*child)) {
        step.runTop = parent.runTop ? parent.runTop : child;
        step.stepsUpFromTop = parent.runTop ? parent.stepsUpFromTop : step.stepsUp;
    }
    return step;
}

} // namespace

void take(const litehtml::element::ptr &root)
{
    qint64 steps = 0;
    std::vector<Step> pending{{root}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        for (size_t i = 0; i < step.element->get_children_count(); ++i) {
            const litehtml::element::ptr child = step.element->get_child(int(i));
            const bool passedOver = passesOver(step, *child);
            if (passedOver)
                dynamic_cast<Taker &>(*child).layOutIn(step.runTop);
            if (isPlacedOnLines(child))
                steps += 1 + (passedOver ? step.stepsUpFromTop : step.stepsUp);
            pending.push_back(stepOf(step, child, passedOver));
        }
    }
    MeasuringWork::charge(MeasuringWork::InlineStep * steps);
}

} // namespace InlineShortcuts
