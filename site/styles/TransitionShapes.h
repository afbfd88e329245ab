#pragma once

#include <QString>
#include <QtGlobal>

// How each page transition looks when a page opens: one table, from which
// both the built site's transitions and the transition editor's preview are
// drawn, so that the two always agree.  The 26 transitions of a page
// (PageTransition::Index) come down to a few shapes that a browser can play:
// fades, wipes, boxes, circles, splits and strips.  Each plays linearly, the
// new page revealed over the old one, for the duration the user chose.
namespace TransitionShapes {

enum class Kind {
    None,   // the page appears at once
    Fade,   // the new page fades in over the old one
    Box,    // a rectangle centred on the page
    Circle, // a circle centred on the page
    Wipe,   // one straight edge sweeping across the page
    Split,  // two edges moving between the sides and the middle line
    Strips, // parallel strips, each revealed like a small wipe
    Random, // one of the shapes of indexes 2 to 24, chosen anew each time
};

enum class Direction {
    None,
    In,  // Box, Circle, Split: from the outside towards the middle
    Out, // Box, Circle, Split: from the middle outwards
    // Wipe, Strips: the way the revealing edge moves.
    Up,
    Down,
    Left,
    Right,
    // Wipe: towards a corner, from the opposite one.
    UpRight,
    DownRight,
    UpLeft,
    DownLeft,
};

// Split: the line the two edges meet on (Vertical: they move sideways).
// Strips: the way the strips lie (Vertical: side by side, revealed
// sideways).
enum class Axis { None, Horizontal, Vertical };

struct Shape
{
    Kind kind = Kind::None;
    Direction direction = Direction::None;
    Axis axis = Axis::None;
    // Strips: how many strips cross the page.
    int pieces = 0;

    bool operator==(const Shape &) const = default;
};

// The number of transitions (indexes 0 to Count - 1).
inline constexpr int Count = 26;
// The index that picks one of the others each time (Kind::Random).
inline constexpr int RandomIndex = 25;

// The shape of a transition index; Kind::None for 0 and for any index
// outside the table.
[[nodiscard]] Shape ForIndex(int index);

// The shape a transition plays this time: the index's own shape, or, for
// Kind::Random, the shape of index 2 + randomNumber % 23.
[[nodiscard]] Shape Resolve(int index, quint32 randomNumber);

// How long a transition of halfSeconds (PageTransition::Time) lasts, in
// milliseconds; 0 for 0 or less.
[[nodiscard]] int DurationMs(int halfSeconds);

// The style rules that play a shape when a browser enters the page from
// another page of the site (a cross-document view transition), lasting
// durationMs, one rule to a line, each line ended by a line break; "" for
// Kind::None and Kind::Random.  A shape revealed from the outside in plays
// as the old page shrinking away over the new one.
[[nodiscard]] QString Css(const Shape &shape, int durationMs);

// The rules of a page that shows at once in a site whose other pages play
// a transition: the browser must be let into view transitions on both
// pages, and would cross-fade by default.
[[nodiscard]] QString StillCss();

} // namespace TransitionShapes
