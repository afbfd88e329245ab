#pragma once

#include <litehtml/litehtml.h>

#include <QString>

#include <memory>

// The elements whose layout the measuring engine must take from the
// browser rather than from its own defaults: blocks whose lines follow the
// quirks-mode line height (a line without text of the block itself does
// not take the block's line height), form fields with the browser's sizes
// and baselines, pictures, inline frames, pictures drawn in SVG, tables
// and cells with their presentational attributes (border, cellpadding,
// cellspacing), and <font size>.
namespace MeasuringElements {

// What the elements ask of the container they are laid out by, beyond the
// engine's own questions.
class ContainerFacts
{
public:
    virtual ~ContainerFacts() = default;
    // The height in pixels Firefox gives a line of text in the font (a
    // handle of the container's) at the normal line height.
    [[nodiscard]] virtual double firefoxLineHeight(litehtml::uint_ptr font) const = 0;
    // Whether the picture src names can be read: else the browser shows
    // its sign for a missing picture.
    [[nodiscard]] virtual bool readsPicture(const char *src) const = 0;
};

// The element for a tag, or nullptr for the engine's own.
[[nodiscard]] std::shared_ptr<litehtml::element> create(const litehtml::tchar_t *tagName,
                                                        const litehtml::string_map &attributes,
                                                        const std::shared_ptr<litehtml::document> &doc);

// Lays document out at width, as a browser lays it out, each table in it
// once for each width it is asked to fill (TableLayouts): the one way the
// measuring engine's documents are laid out.
void layOut(litehtml::document &document, int width);

// A style text with each "font" shorthand written out as its longhands,
// the family names quoted: the engine would take only the last word of
// "font:8pt MS Sans Serif" for the family.  A bare size is in pixels, as
// in quirks mode.
[[nodiscard]] QString withFontLonghands(const QString &style);

} // namespace MeasuringElements
