#pragma once

#include <QtGlobal>

#include <optional>
#include <string>
#include <string_view>

// The numbers of a measured page as a browser reads them, in the copy the
// measuring engine lays out, by one rule for every number that sizes what
// is laid out, in an attribute or in a style:
// - its sign: a browser drops a negative size (a width, a height, a
//   padding, a border, a line height, a font size, the spacing of a
//   table...) as if it were not written; a margin, an offset, an indent
//   and the like may be negative;
// - its unit: a bare number is pixels where quirks mode takes it so, and
//   an attribute's number is read by HTML's rules for it;
// - its range: a browser lays out no length beyond a large finite one,
//   however many digits were typed, and the engine, which keeps lengths in
//   plain integers and reads no exponent ("1e9px" would be 1 pixel), must
//   not be given more;
// - its products: a number of the font (a unitless line height, a length
//   in ems) is multiplied by the font's size, and the product clamped.
// The text is given the engine with the first three applied
// (measuredAttribute, measuredCss); the elements apply the last to what
// the engine made of it (product).  The page built keeps what was typed.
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

// The product of a number and a length in pixels (a unitless line height
// and the font's size, a length in ems and the font's size), in whole
// pixels, clamped to MaxLength either way.
[[nodiscard]] int product(double factor, double pixels);

// What the engine is given of an attribute of a measured element: a
// width or height as HTML's rules for dimensions read it (digits first,
// a fraction, a percentage), a presentational number of pixels (border,
// spacing, padding, space around a picture) as its rules for non-negative
// integers read it, each clamped; dropped where a browser reads no number
// (a negative one, a sign, no digits), but a table's border, which is
// then 1.  A count (a field's size, a text area's rows) is clamped; its
// sign means what its element makes of it.
struct Attribute
{
    enum class Reading { AsTyped, Replaced, Dropped };
    Reading reading = Reading::AsTyped;
    std::string value;
};
[[nodiscard]] Attribute measuredAttribute(std::string_view tag, std::string_view name, std::string_view value);

// A style sheet or a style attribute as the engine is to read it: each
// declaration whose property takes no negative value and that holds a
// negative number dropped, a bare number of a length quirks mode takes as
// pixels given its unit, an exponent written out, and a length beyond
// what a browser lays out clamped.  Selectors, strings and addresses stay
// as typed; so does all of it when it needs nothing.
[[nodiscard]] std::string measuredCss(std::string_view css);

} // namespace MeasuredNumbers
