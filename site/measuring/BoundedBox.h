#pragma once

#include "MeasuringBounds.h"
#include "ProductsClamped.h"

#include <litehtml/litehtml.h>

// An element of the measuring engine that tells what it may add to a
// height at most from the styles it parsed (MeasuringBounds).
template <class Base>
class BoundedBox : public ProductsClamped<Base>, public MeasuringBounds::Box
{
public:
    using ProductsClamped<Base>::ProductsClamped;

    qint64 heightBound() const override
    {
        MeasuringBounds::Edges edges;
        edges.marginTop = this->m_css_margins.top;
        edges.marginBottom = this->m_css_margins.bottom;
        edges.paddingTop = this->m_css_padding.top;
        edges.paddingBottom = this->m_css_padding.bottom;
        edges.borderTop = this->m_css_borders.top;
        edges.borderBottom = this->m_css_borders.bottom;
        edges.height = this->m_css_height;
        edges.minHeight = this->m_css_min_height;
        edges.lineHeight = this->m_line_height;
        edges.fontSize = this->m_font_size;
        edges.fontHeight = this->m_font_metrics.height;
        edges.besides = int(ownContentBound());
        return MeasuringBounds::ofEdges(*this->get_document(), edges);
    }

    qint64 rowSpacingBound() const override
    {
        const litehtml::style_display display = this->get_display();
        if (display != litehtml::display_table && display != litehtml::display_inline_table)
            return 0;
        return MeasuringBounds::ofLength(*this->get_document(), this->m_css_border_spacing_y, this->m_font_size);
    }

protected:
    // What the element shows of its own besides its edges and a line (a
    // picture), at most.
    [[nodiscard]] virtual qint64 ownContentBound() const { return 0; }
};
