#pragma once

#include <QString>

// Typed HTML that names a generic family (serif, sans-serif, monospace and
// the like) in its own styles leaves the face to each visitor's browser and
// system, whose faces differ in width and height from one to the next: a
// box measured with one is cut in another.  The site draws each of them
// with a face it carries, of the kind the family asks for: Times New Roman
// for the serif families, Arial for the sans-serif ones, Courier New for the
// monospaced ones.  Named faces stay as typed, a generic family after them
// becomes the site's face, and so does every name of a generic family the
// text gives: in style attributes, in style sheets (their rules and
// conditional groups, not the faces they declare), in a <font>'s face and
// in a picture's font-family attribute.  The text built into the page and
// the text measured are the same rewritten text.
namespace TypedFontFamilies {

// html with the generic families of its styles replaced.
[[nodiscard]] QString withSiteFaces(const QString &html);

// The site's face for a generic family, by its name in any case ("" for a
// name that is no generic family the site replaces).
[[nodiscard]] QString siteFaceFor(const QString &generic);

} // namespace TypedFontFamilies
