#pragma once

#include <QtGlobal>

// What measuring one text may cost, in work the measurer counts as it goes:
// rules tried on elements, the elements and words made, the steps the
// engine takes from a word up through the inline elements it stands in,
// boxes laid out.  Ordinary texts, however long, cost a few tens of units
// for each of their characters; a text whose shape would cost far more
// than that (thousands of rules that each pick thousands of elements,
// words under hundreds of padded inline elements) stops being laid out
// once it has spent what its length allows, and is given a height that
// holds it whole without a layout (WholeHeight).
class MeasuringWork
{
public:
    // A measurement of a text of that many characters starts on this thread.
    static void start(qsizetype characters);

    // Work was done (or is about to be); false once the measurement has
    // spent what it may.
    static bool charge(qint64 work);

    // Whether work of that much stays within what the measurement may still
    // spend; work refused is counted all the same, and leaves the
    // measurement spent.
    [[nodiscard]] static bool affords(qint64 work);

    // The measurement has spent what it may: what is left to do is cut
    // short, and the text is given its bound height.
    [[nodiscard]] static bool spent();

    // The work counted since the measurement started, and what it may
    // spend in all.
    [[nodiscard]] static qint64 used();
    [[nodiscard]] static qint64 allowed();

    // Work a measurement may spend for each character of its text, and
    // whatever its length, in units of about ten nanoseconds of a core.
    static constexpr qint64 PerCharacter = 1000;
    static constexpr qint64 Least = 20000000;
    // What the measurer's steps cost: a rule tried on an element that it
    // may pick (its declarations taken when it does), an element or word
    // made and styled, a box or word laid out in its block, a step of the
    // engine up from what it places on a line through an inline element
    // that holds it (three looks up each).
    static constexpr qint64 RuleTried = 40;
    static constexpr qint64 ElementMade = 100;
    static constexpr qint64 BoxLaidOut = 50;
    static constexpr qint64 InlineStep = 30;
    // A slot of a table's grid (every column of every row, made and laid
    // out), and the looks up through the rows above a cell for a row span
    // that covers it, as many as cost a unit.
    static constexpr qint64 GridSlot = 50;
    static constexpr qint64 RowLooksPerUnit = 2;
};
