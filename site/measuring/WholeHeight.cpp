#include "WholeHeight.h"

#include "MeasuredNumbers.h"

namespace WholeHeight {

namespace {

// What one character of typed HTML may add to a height at most, but for
// lengths it names outright: a line of the largest font a page sets in
// ordinary text, with its edges.
constexpr qint64 PerCharacter = 1000;

} // namespace

qint64 of(const QString &blockStyle, const QString &content)
{
    // Every character a line of its own, whatever the box's style: a bound
    // generous enough for ordinary text, and never beyond the longest
    // length a browser lays out.
    const qint64 characters = qint64(blockStyle.size()) + qint64(content.size()) + 1;
    return std::min<qint64>(characters * PerCharacter, MeasuredNumbers::MaxLength);
}

} // namespace WholeHeight
