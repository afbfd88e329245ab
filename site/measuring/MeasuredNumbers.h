#pragma once

#include <QtGlobal>

#include <optional>
#include <string>
#include <string_view>

// The numbers of a measured page as a browser reads them, in the copy the
// measuring engine lays out: a browser lays out no length beyond a large
// finite one, however many digits were typed, and the engine, which keeps
// lengths in plain integers and reads no exponent ("1e9px" would be 1
// pixel), must not be given more.  The page built keeps what was typed.
namespace MeasuredNumbers {

// The longest length Chromium lays out, in pixels (its layout unit holds a
// 64th of a pixel in 32 bits); Firefox stops at 17,895,697 pixels, or
// drops the length.  The taller of the two holds what either shows.
inline constexpr int MaxLength = 33554431;

// The largest font size Chromium draws, in pixels (Firefox's is smaller).
inline constexpr int MaxFontSize = 10000;

// The largest percentage the engine is given: of any length up to
// MaxLength, it stays within its integers.
inline constexpr int MaxPercentage = 6400;

// An integer as HTML's rules for parsing integers read it: blanks, a
// sign, digits, anything after them ignored; none without digits.  Past
// a thousand times MaxLength it stays there.
[[nodiscard]] std::optional<qint64> htmlInteger(std::string_view text);

// A value in pixels, clamped to MaxLength either way.
[[nodiscard]] int clampedLength(qint64 pixels);

// The value the engine is given for an attribute of a measured element,
// when it is to be given another than typed: a width or height (a number,
// or a percentage) or a presentational number of pixels (border, spacing,
// a field's size...) beyond what a browser lays out, clamped.
[[nodiscard]] std::optional<std::string> clampedAttribute(std::string_view name, std::string_view value);

// A style sheet or a style attribute whose numbers are written as the
// engine reads them: an exponent written out, and a length beyond what a
// browser lays out clamped.  Unchanged when it needs nothing.
[[nodiscard]] std::string withLengthsClamped(std::string_view css);

} // namespace MeasuredNumbers
