#pragma once

#include "MeasuredNumbers.h"

#include <litehtml/litehtml.h>

#include <cmath>
#include <optional>

// An element of the measuring engine whose numbers of the font are
// multiplied out as a browser multiplies them (MeasuredNumbers): a
// unitless line height, and a length in ems or exes, times the element's
// font size, clamped.  The engine multiplies them in plain integers, which
// a product past two thousand million pixels wraps (a line height of
// 33554431 under a font of 10000 pixels, nothing at all).  Every element
// the measurer makes derives from it, and calls its parse_styles.
template <class Base>
class ProductsClamped : public Base
{
public:
    using Base::Base;

    void parse_styles(bool isReparse) override
    {
        Base::parse_styles(isReparse);
        clampLineHeight();
        clampLength("width", this->m_css_width);
        clampLength("height", this->m_css_height);
        clampLength("min-width", this->m_css_min_width);
        clampLength("min-height", this->m_css_min_height);
        clampLength("max-width", this->m_css_max_width);
        clampLength("max-height", this->m_css_max_height);
        clampLength("left", this->m_css_offsets.left);
        clampLength("right", this->m_css_offsets.right);
        clampLength("top", this->m_css_offsets.top);
        clampLength("bottom", this->m_css_offsets.bottom);
        clampEdge("margin-left", this->m_css_margins.left, this->m_margins.left);
        clampEdge("margin-right", this->m_css_margins.right, this->m_margins.right);
        clampEdge("margin-top", this->m_css_margins.top, this->m_margins.top);
        clampEdge("margin-bottom", this->m_css_margins.bottom, this->m_margins.bottom);
        clampEdge("padding-left", this->m_css_padding.left, this->m_padding.left);
        clampEdge("padding-right", this->m_css_padding.right, this->m_padding.right);
        clampEdge("padding-top", this->m_css_padding.top, this->m_padding.top);
        clampEdge("padding-bottom", this->m_css_padding.bottom, this->m_padding.bottom);
        clampEdge("border-left-width", this->m_css_borders.left.width, this->m_borders.left);
        clampEdge("border-right-width", this->m_css_borders.right.width, this->m_borders.right);
        clampEdge("border-top-width", this->m_css_borders.top.width, this->m_borders.top);
        clampEdge("border-bottom-width", this->m_css_borders.bottom.width, this->m_borders.bottom);
    }

private:
    // What a number of that unit is multiplied by: the font size for an em
    // (half of it for an ex, as the engine takes it); 0 for other units.
    double fontFactor(litehtml::css_units units) const
    {
        if (units == litehtml::css_units_em)
            return this->m_font_size;
        if (units == litehtml::css_units_ex)
            return this->m_font_size / 2.0;
        return 0;
    }

    // The product of a length of the font declared for the element, where
    // it lies beyond what the engine's integers multiply out.
    std::optional<int> beyondIntegers(const litehtml::css_length &declared, double factor) const
    {
        if (declared.is_predefined() || factor == 0 || std::abs(double(declared.val()) * factor) <= MeasuredNumbers::MaxLength)
            return std::nullopt;
        return MeasuredNumbers::product(declared.val(), factor);
    }

    std::optional<int> declaredProduct(const char *property) const
    {
        const char *declared = this->get_style_property(property, false, nullptr);
        if (!declared)
            return std::nullopt;
        litehtml::css_length length;
        length.fromString(declared);
        return beyondIntegers(length, fontFactor(length.units()));
    }

    void clampLength(const char *property, litehtml::css_length &length)
    {
        if (const std::optional<int> pixels = declaredProduct(property))
            length.set_value(float(*pixels), litehtml::css_units_px);
    }

    void clampEdge(const char *property, litehtml::css_length &length, int &pixelsLaidOut)
    {
        if (const std::optional<int> pixels = declaredProduct(property)) {
            length.set_value(float(*pixels), litehtml::css_units_px);
            if (pixelsLaidOut != 0)
                pixelsLaidOut = *pixels;
        }
    }

    // A unitless line height is a factor of the font size, inherited as
    // one; the engine keeps the product.
    void clampLineHeight()
    {
        litehtml::css_length lineHeight;
        lineHeight.fromString(this->get_style_property("line-height", true, "normal"), "normal");
        const double factor = lineHeight.units() == litehtml::css_units_none ? this->m_font_size
                                                                             : fontFactor(lineHeight.units());
        if (const std::optional<int> pixels = beyondIntegers(lineHeight, factor)) {
            this->m_line_height = *pixels;
        }
    }
};
