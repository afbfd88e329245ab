#include "TransitionShapes.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace TransitionShapes {

namespace {

// Blinds are a few wide strips, the checkerboards finer ones and the lines
// many thin ones.
constexpr int BlindStrips = 6;
constexpr int CheckerStrips = 12;
constexpr int LineStrips = 24;

constexpr int FirstRandomChoice = 2;
constexpr int RandomChoices = 23; // indexes 2 to 24

constexpr Shape none{};
constexpr Shape of(Kind kind, Direction direction = Direction::None, Axis axis = Axis::None, int pieces = 0)
{
    return Shape{kind, direction, axis, pieces};
}

// By index, in the order of the editor's list.
constexpr std::array<Shape, Count> table{{
    none,                                                               //  0 Nessuno
    of(Kind::Fade),                                                     //  1 Dissolvenza incrociata
    of(Kind::Box, Direction::In),                                       //  2 Quadrato in entrata
    of(Kind::Box, Direction::Out),                                      //  3 Quadrato in uscita
    of(Kind::Circle, Direction::In),                                    //  4 Cerchio in entrata
    of(Kind::Circle, Direction::Out),                                   //  5 Cerchio in uscita
    of(Kind::Wipe, Direction::Up),                                      //  6 Basso verso l'alto
    of(Kind::Wipe, Direction::Down),                                    //  7 Alto verso il basso
    of(Kind::Wipe, Direction::Right),                                   //  8 Sinistra a destra
    of(Kind::Wipe, Direction::Left),                                    //  9 Destra a sinistra
    of(Kind::Strips, Direction::Right, Axis::Vertical, BlindStrips),    // 10 Veneziana verticale
    of(Kind::Strips, Direction::Down, Axis::Horizontal, BlindStrips),   // 11 Veneziana orizzontale
    of(Kind::Strips, Direction::Right, Axis::Vertical, CheckerStrips),  // 12 Scacchiera in orizzontale
    of(Kind::Strips, Direction::Down, Axis::Horizontal, CheckerStrips), // 13 Scacchiera in verticale
    of(Kind::Fade),                                                     // 14 Blocchi casuali
    of(Kind::Split, Direction::In, Axis::Vertical),                     // 15 Chiusura verticale
    of(Kind::Split, Direction::Out, Axis::Vertical),                    // 16 Apertura verticale
    of(Kind::Split, Direction::In, Axis::Horizontal),                   // 17 Chiusura orizzontale
    of(Kind::Split, Direction::Out, Axis::Horizontal),                  // 18 Apertura orizzontale
    of(Kind::Wipe, Direction::UpRight),                                 // 19 Diagonale Alto-Destra
    of(Kind::Wipe, Direction::DownRight),                               // 20 Diagonale Basso-Destra
    of(Kind::Wipe, Direction::UpLeft),                                  // 21 Diagonale Alto-Sinistra
    of(Kind::Wipe, Direction::DownLeft),                                // 22 Diagonale Basso-Sinistra
    of(Kind::Strips, Direction::Down, Axis::Horizontal, LineStrips),    // 23 Linee orizzontali
    of(Kind::Strips, Direction::Right, Axis::Vertical, LineStrips),     // 24 Linee verticali
    of(Kind::Random),                                                   // 25 Casuale
}};

// ---- the rules a browser plays ----------------------------------------

// One property's value at the start and at the end of the transition.
struct Frames
{
    QString property;
    QString from;
    QString to;
};

QString inset(double top, double right, double bottom, double left)
{
    return QStringLiteral("inset(%1% %2% %3% %4%)").arg(top).arg(right).arg(bottom).arg(left);
}

const QString Whole = inset(0, 0, 0, 0);

// A circle of 71% reaches the corners: percentages of a radius are of the
// page's diagonal divided by the square root of 2.
const QString BigCircle = QStringLiteral("circle(71% at 50% 50%)");
const QString NoCircle = QStringLiteral("circle(0% at 50% 50%)");

bool outsideIn(const Shape &shape)
{
    return shape.direction == Direction::In
           && (shape.kind == Kind::Box || shape.kind == Kind::Circle || shape.kind == Kind::Split);
}

// What the animated page (the new one, or the old one for shapes revealed
// from the outside in) does.
Frames framesOf(const Shape &shape)
{
    const QString clip = QStringLiteral("clip-path");
    switch (shape.kind) {
    case Kind::Fade: return {QStringLiteral("opacity"), QStringLiteral("0"), QStringLiteral("1")};
    case Kind::Box:
        return outsideIn(shape) ? Frames{clip, Whole, inset(50, 50, 50, 50)}
                                : Frames{clip, inset(50, 50, 50, 50), Whole};
    case Kind::Circle: return outsideIn(shape) ? Frames{clip, BigCircle, NoCircle} : Frames{clip, NoCircle, BigCircle};
    case Kind::Split: {
        const QString middle = shape.axis == Axis::Vertical ? inset(0, 50, 0, 50) : inset(50, 0, 50, 0);
        return outsideIn(shape) ? Frames{clip, Whole, middle} : Frames{clip, middle, Whole};
    }
    case Kind::Wipe: {
        switch (shape.direction) {
        case Direction::Up: return {clip, inset(100, 0, 0, 0), Whole};
        case Direction::Down: return {clip, inset(0, 0, 100, 0), Whole};
        case Direction::Right: return {clip, inset(0, 100, 0, 0), Whole};
        case Direction::Left: return {clip, inset(0, 0, 0, 100), Whole};
        default: break;
        }
        // Towards a corner: a triangle grows from the opposite corner until
        // its slanted edge has passed the far one.
        const bool right = shape.direction == Direction::UpRight || shape.direction == Direction::DownRight;
        const bool down = shape.direction == Direction::DownRight || shape.direction == Direction::DownLeft;
        const int x = right ? 0 : 100;
        const int y = down ? 0 : 100;
        const int farX = right ? 200 : -100;
        const int farY = down ? 200 : -100;
        const QString corner = QStringLiteral("%1% %2%").arg(x).arg(y);
        return {clip, QStringLiteral("polygon(%1, %1, %1)").arg(corner),
                QStringLiteral("polygon(%1, %2% %3%, %4% %5%)").arg(corner).arg(farX).arg(y).arg(x).arg(farY)};
    }
    case Kind::Strips:
        // The mask's gradient draws one strip, repeated across the page.
        return {QStringLiteral("--QxReveal"), QStringLiteral("0%"), QStringLiteral("100%")};
    case Kind::None:
    case Kind::Random: break;
    }
    return {};
}

// Strips: one tile of the mask per strip, shown up to --QxReveal.
QString stripsMask(const Shape &shape)
{
    const int count = std::max(1, shape.pieces);
    QString way;
    switch (shape.direction) {
    case Direction::Left: way = QStringLiteral("to left"); break;
    case Direction::Up: way = QStringLiteral("to top"); break;
    case Direction::Down: way = QStringLiteral("to bottom"); break;
    default: way = QStringLiteral("to right"); break;
    }
    const bool sideways = shape.direction == Direction::Right || shape.direction == Direction::Left;
    const QString size = sideways ? QStringLiteral("calc(100% / %1) 100%").arg(count)
                                  : QStringLiteral("100% calc(100% / %1)").arg(count);
    return QStringLiteral(" mask-image: linear-gradient(%1, #000 var(--QxReveal), transparent var(--QxReveal));"
                          " mask-size: %2; mask-repeat: repeat;")
        .arg(way, size);
}

} // namespace

QString Css(const Shape &shape, int durationMs)
{
    if (shape.kind == Kind::None || shape.kind == Kind::Random)
        return {};
    const Frames frames = framesOf(shape);
    const QString animated = outsideIn(shape) ? QStringLiteral("old") : QStringLiteral("new");
    QStringList lines{
        QStringLiteral("@view-transition { navigation: auto; }"),
        // The two pictures are laid one over the other as they are, not
        // blended, and the one that does not move stays put.
        QStringLiteral("::view-transition-old(root), ::view-transition-new(root) { animation: none;"
                       " mix-blend-mode: normal; }"),
    };
    if (shape.kind == Kind::Strips)
        lines << QStringLiteral("@property --QxReveal { syntax: '<percentage>'; inherits: false; initial-value: 0%; }");
    lines << QStringLiteral("::view-transition-%1(root) {%2%3 animation: QxPageEnter %4ms linear both; }")
                 .arg(animated, animated == QLatin1String("old") ? QStringLiteral(" z-index: 1;") : QString(),
                      shape.kind == Kind::Strips ? stripsMask(shape) : QString(), QString::number(durationMs));
    lines << QStringLiteral("@keyframes QxPageEnter { from { %1: %2; } to { %1: %3; } }")
                 .arg(frames.property, frames.from, frames.to);
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString StillCss()
{
    return QStringLiteral("@view-transition { navigation: auto; }\r\n"
                          "::view-transition-group(root), ::view-transition-old(root), ::view-transition-new(root) {"
                          " animation: none; }\r\n");
}

Shape ForIndex(int index)
{
    if (index < 0 || index >= Count)
        return none;
    return table[static_cast<size_t>(index)];
}

Shape Resolve(int index, quint32 randomNumber)
{
    const Shape shape = ForIndex(index);
    if (shape.kind != Kind::Random)
        return shape;
    return ForIndex(FirstRandomChoice + static_cast<int>(randomNumber % RandomChoices));
}

int DurationMs(int halfSeconds)
{
    return halfSeconds > 0 ? halfSeconds * 500 : 0;
}

} // namespace TransitionShapes
