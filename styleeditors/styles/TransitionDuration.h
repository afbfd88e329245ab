#pragma once

#include <QString>

// The duration of a page transition as its box shows and reads it: seconds
// with one decimal and a decimal comma, whatever the system's locale, for a
// value kept in half seconds (PageTransition::Time).
namespace TransitionDuration {

inline constexpr int MinHalfSeconds = 0;
inline constexpr int MaxHalfSeconds = 600;

// "1,0" for 2, "2,5" for 5, "300,0" for 600.
[[nodiscard]] QString Format(int halfSeconds);

// The half seconds nearest to the seconds typed (a comma or a point before
// the decimals; halves to even), held to 0..600; 0 for a text that does not
// start with a number.
[[nodiscard]] int Parse(const QString &text);

} // namespace TransitionDuration
