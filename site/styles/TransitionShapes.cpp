#include "TransitionShapes.h"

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

} // namespace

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
