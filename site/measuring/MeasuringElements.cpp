#include "MeasuringElements.h"

#include "ElementFlow.h"
#include "IndexedRules.h"
#include "InlineShortcuts.h"
#include "InheritedStyle.h"
#include "MeasuredNumbers.h"
#include "MeasuringDocument.h"
#include "MeasuringMargins.h"
#include "MeasuringWork.h"
#include "ProductsClamped.h"
#include "TableLayouts.h"

#include <litehtml/el_anchor.h>
#include <litehtml/el_base.h>
#include <litehtml/el_body.h>
#include <litehtml/el_break.h>
#include <litehtml/el_div.h>
#include <litehtml/el_font.h>
#include <litehtml/el_image.h>
#include <litehtml/el_link.h>
#include <litehtml/el_para.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_text.h>
#include <litehtml/el_title.h>
#include <litehtml/el_tr.h>

#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The sizes in pixels of <font size="1"> to <font size="7">.
constexpr int FontTagSizes[7] = {10, 13, 16, 18, 24, 32, 48};
constexpr int DefaultFontTagSize = 3;
// A text field is as wide as 20 characters of its font; each character
// counts 0.634 of the font size, as the browser's dialog font has it.
constexpr int DefaultFieldCharacters = 20;
constexpr double FieldCharacterWidth = 0.634;
// A text area of 2 rows and 20 columns, with room for its scroll bar.
constexpr int DefaultAreaRows = 2;
constexpr int DefaultAreaColumns = 20;
constexpr int ScrollBarWidth = 15;
// A list field holds its widest choice and its arrow.
constexpr int ListArrowWidth = 24;
// A list field gives its text a pixel more than its line above and below.
// A list that shows its choices in rows (sized 2 or more, or taking several
// choices: 4 rows unless sized) gives each row two pixels more above and
// below in Firefox, which draws them taller than Chromium.
constexpr int ListTextRoom = 2;
constexpr int ListRowRoom = 4;
constexpr int DefaultListRows = 4;
// How far super- and subscripts move: the parent's font size divided by these.
constexpr int SuperscriptRise = 3;
constexpr int SubscriptDrop = 5;
// Chromium draws the sign of a picture that cannot be read this wide.
constexpr int ChromiumMissingSign = 16;
// Check boxes and option buttons are drawn 13 pixels square.
constexpr int CheckSize = 13;

QString attribute(const litehtml::element &element, const char *name)
{
    const char *value = element.get_attr(name);
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

std::string pixels(int value)
{
    return std::to_string(value) + "px";
}

// Re-applies the element's style attribute, with its font shorthands
// written out, after presentational attributes were turned into styles,
// so that the attribute keeps the upper hand.
void reapplyStyleAttribute(litehtml::html_tag &element, litehtml::style &style)
{
    if (const char *text = element.get_attr("style"))
        style.add(MeasuringElements::withFontLonghands(QString::fromUtf8(text)).toUtf8().constData(), nullptr,
                  &element);
}

bool hasFontShorthand(const litehtml::element &element)
{
    const char *text = element.get_attr("style");
    return text && std::strstr(text, "font") != nullptr;
}

// What a box's children hold, as the pictures among them ask it: whether
// any is a word, and which is the last that shows something (neither a
// blank nor a line break).  Found once for all of them: thousands of
// pictures in one paragraph would each look through all the others.
class ChildrenSummary
{
public:
    virtual ~ChildrenSummary() = default;

    [[nodiscard]] bool holdsWords(const litehtml::element &box) const
    {
        summarise(box);
        return m_holdsWords;
    }

    [[nodiscard]] const litehtml::element *lastShown(const litehtml::element &box) const
    {
        summarise(box);
        return m_lastShown;
    }

private:
    // The children are summed up again when their number changed.
    void summarise(const litehtml::element &box) const
    {
        const size_t count = box.get_children_count();
        if (m_summarised && m_count == count)
            return;
        m_holdsWords = false;
        m_lastShown = nullptr;
        MeasuringWork::charge(qint64(count));
        for (size_t i = 0; i < count; ++i) {
            const litehtml::element::ptr child = box.get_child(int(i));
            if (child->is_white_space() || child->is_break())
                continue;
            m_lastShown = child.get();
            m_holdsWords = m_holdsWords || ElementFlow::isText(child);
        }
        m_count = count;
        m_summarised = true;
    }

    mutable bool m_summarised = false;
    mutable size_t m_count = 0;
    mutable bool m_holdsWords = false;
    mutable const litehtml::element *m_lastShown = nullptr;
};

const litehtml::element *lastShownChild(const litehtml::element &box)
{
    if (const auto *summary = dynamic_cast<const ChildrenSummary *>(&box))
        return summary->lastShown(box);
    const litehtml::element *last = nullptr;
    for (size_t i = 0; i < box.get_children_count(); ++i) {
        const litehtml::element::ptr child = box.get_child(int(i));
        if (!child->is_white_space() && !child->is_break())
            last = child.get();
    }
    return last;
}

// Whether nothing but blanks and line breaks follows element, which shows
// something, in the page's body.
bool endsTheBody(const litehtml::element &element)
{
    const litehtml::element *at = &element;
    for (litehtml::element::ptr parent = at->parent(); parent && !at->is_body(); parent = parent->parent()) {
        if (lastShownChild(*parent) != at)
            return false;
        at = parent.get();
    }
    return true;
}

// Whether element holds words of its own: their line has the descent of
// its font anyway.
bool holdsWords(const litehtml::element &element)
{
    if (const auto *summary = dynamic_cast<const ChildrenSummary *>(&element))
        return summary->holdsWords(element);
    for (size_t i = 0; i < element.get_children_count(); ++i) {
        const litehtml::element::ptr child = element.get_child(int(i));
        if (ElementFlow::isText(child) && !child->is_white_space())
            return true;
    }
    return false;
}

// The bottom paddings of the blocks around element, in pixels.
int paddingsBelow(const litehtml::element &element)
{
    int paddings = 0;
    for (litehtml::element::ptr box = element.parent(); box && !box->is_body(); box = box->parent()) {
        if (const char *padding = box->get_style_property("padding-bottom", false))
            paddings += std::max(0, element.get_document()->cvt_units(padding, box->get_font_size()));
    }
    return paddings;
}

// Whether the lines of block keep its line height though they hold no text
// of its own, which quirks mode takes from other lines (QuirksLineHeight):
// a list item's in both browsers, a term's or a definition's in Firefox,
// the taller.
bool keepsLineHeight(const litehtml::element &block)
{
    const char *tag = block.get_tagName();
    return block.get_display() == litehtml::display_list_item
           || (tag && (std::strcmp(tag, "dt") == 0 || std::strcmp(tag, "dd") == 0));
}

// The block whose lines hold element.
litehtml::element::ptr blockOf(const litehtml::element &element)
{
    litehtml::element::ptr box = element.parent();
    while (box && box->get_display() == litehtml::display_inline)
        box = box->parent();
    return box;
}

// In quirks mode a line that holds no text is as high as the pictures on
// it, yet the inline element a picture stands in still reaches
// the descent of its font below the baseline, into the paddings below it,
// which Chromium counts in what a box needs when that line ends it: a
// picture on the baseline that ends the page keeps the room the paddings
// leave below it.
template <class Box>
void keepRoomOfInlineParent(Box &picture, litehtml::css_length &marginBottom, litehtml::vertical_align align)
{
    const litehtml::element::ptr parent = picture.parent();
    if (align != litehtml::va_baseline || picture.get_float() != litehtml::float_none || !parent
        || parent->get_display() != litehtml::display_inline || holdsWords(*parent) || !endsTheBody(picture))
        return;
    // A line that keeps its block's line height holds the descent already.
    if (const litehtml::element::ptr block = blockOf(picture); block && keepsLineHeight(*block))
        return;
    litehtml::font_metrics metrics;
    parent->get_font(&metrics);
    const int room = metrics.descent - paddingsBelow(picture);
    const int own = marginBottom.is_predefined() ? 0 : picture.get_document()->cvt_units(marginBottom, 0);
    if (room > own)
        marginBottom.set_value(float(room), litehtml::css_units_px);
}

// A box that may be laid out as a table (an element shown as one), which
// keeps what each request gave it in a layout (TableLayouts).
class LaidOutOnce
{
public:
    virtual ~LaidOutOnce() = default;
    // Lays the content out again for the latest request where it was last
    // laid out for another (true); the box stays where its surroundings put
    // it.
    virtual bool settle() = 0;
};

// Whether a picture's address names none: "" or "none".
bool isNoPicture(const char *address)
{
    const QString text = QString::fromUtf8(address).trimmed();
    return text.isEmpty() || text.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0;
}

// A box whose vertical margins and paddings the margin pass reads and sets
// (MeasuringMargins), in pixels.
template <class Base>
class FlowBox : public IndexedRules<ProductsClamped<Base>>,
                public MeasuringMargins::Block,
                public LaidOutOnce,
                public InheritedStyle,
                public ChildrenSummary,
                public InlineShortcuts::Passable,
                public InlineShortcuts::Taker,
                public ElementFlow::TypedDisplay
{
public:
    using IndexedRules<ProductsClamped<Base>>::IndexedRules;

    // The engine is given a display it knows (ElementFlow::engineDisplay):
    // it lays a box that lays out what it holds on its own (a block of its
    // own formatting, a flex or grid container) out as a block, or as an
    // inline block where it stands in a line.
    const litehtml::tchar_t *get_style_property(const litehtml::tchar_t *name, bool inherited,
                                                const litehtml::tchar_t *def = nullptr) const override
    {
        if (name && !inherited && std::strcmp(name, "display") == 0)
            return ElementFlow::engineDisplay(Base::get_style_property(name, false, def));
        if (!inherited || !name)
            return Base::get_style_property(name, inherited, def);
        const litehtml::tchar_t *value = inheritedValue(*this, name, def);
        // The engine reads "list-style: none" as a marker picture of no
        // address, which it would measure as a missing picture.
        if (value && std::strcmp(name, "list-style-image") == 0 && isNoPicture(value))
            return def;
        return value;
    }

    const char *typedDisplay() const override { return Base::get_style_property("display", false, nullptr); }

    void apply_stylesheet(const litehtml::css &stylesheet) override
    {
        stylesChanged();
        IndexedRules<ProductsClamped<Base>>::apply_stylesheet(stylesheet);
    }

    void add_style(const litehtml::tstring &style, const litehtml::tstring &baseurl) override
    {
        stylesChanged();
        Base::add_style(style, baseurl);
    }

    void refresh_styles() override
    {
        stylesChanged();
        Base::refresh_styles();
    }

    int render(int x, int y, int max_width, bool second_pass = false) override
    {
        const qint64 work = qint64(1 + this->m_children.size());
        TableLayouts::charge(work);
        // A measurement that has spent what it may lays nothing out more:
        // its text gets its bound height.
        if (!MeasuringWork::charge(MeasuringWork::BoxLaidOut * work))
            return 0;
        const litehtml::style_display display = this->get_display();
        if (display != litehtml::display_table && display != litehtml::display_inline_table)
            return Base::render(x, y, max_width, second_pass);
        if (!m_tableLayouts)
            m_tableLayouts = std::make_unique<TableLayouts>();
        const TableLayouts::Request request{max_width, second_pass};
        std::optional<TableLayouts::Laid> laid = m_tableLayouts->recall(request, x, y);
        if (!laid && (TableLayouts::spent() || !m_tableLayouts->mayLayOutAgain()))
            laid = m_tableLayouts->recallNarrower(request, x, y);
        if (laid) {
            this->calc_outlines(max_width);
            this->m_pos = laid->box;
            return laid->width;
        }
        return layOutTable(request, x, y);
    }

    bool settle() override
    {
        const std::optional<TableLayouts::Placed> again = m_tableLayouts ? m_tableLayouts->unsettled() : std::nullopt;
        if (!again)
            return false;
        const litehtml::position box = this->m_pos;
        const litehtml::margins margins = this->m_margins;
        layOutTable(again->request, again->x, again->y);
        this->m_pos = box;
        this->m_margins = margins;
        return true;
    }

    bool addsNothingInline() const override
    {
        return this->get_display() == litehtml::display_inline
               && this->m_el_position == litehtml::element_position_static && this->m_float == litehtml::float_none
               && isZero(this->m_css_margins.left) && isZero(this->m_css_margins.right)
               && isZero(this->m_css_padding.left) && isZero(this->m_css_padding.right)
               && isNone(this->m_css_borders.left) && isNone(this->m_css_borders.right)
               && this->m_css_width.is_predefined() && this->m_css_height.is_predefined();
    }

    void layOutIn(const litehtml::element::ptr &parent) override
    {
        this->keepStyleParent(this->parent());
        this->parent(parent);
    }

    MeasuringMargins::Edges edges() const override
    {
        MeasuringMargins::Edges edges;
        edges.marginTop = lengthOf(this->m_css_margins.top);
        edges.marginBottom = lengthOf(this->m_css_margins.bottom);
        edges.paddingTop = lengthOf(this->m_css_padding.top);
        edges.paddingBottom = lengthOf(this->m_css_padding.bottom);
        edges.borderTop = borderWidth(this->m_css_borders.top);
        edges.borderBottom = borderWidth(this->m_css_borders.bottom);
        edges.ownHeight = lengthOf(this->m_css_height) > 0 || lengthOf(this->m_css_min_height) > 0
                          || this->m_css_height.units() == litehtml::css_units_percentage;
        return edges;
    }

    void setMargins(int top, int bottom) override
    {
        this->m_css_margins.top.set_value(float(top), litehtml::css_units_px);
        this->m_css_margins.bottom.set_value(float(bottom), litehtml::css_units_px);
    }

    // A formatting root of its own holds the floats in it: its box grows
    // to their bottom, as every browser has it.  The engine knows only its
    // own roots (a cell, an inline block, a float, a box that clips).
    bool is_floats_holder() const override
    {
        if (!m_formattingRoot)
            m_formattingRoot = ElementFlow::isFormattingRoot(*this);
        return *m_formattingRoot || Base::is_floats_holder();
    }

    void addPaddings(int top, int bottom) override
    {
        if (top != 0)
            this->m_css_padding.top.set_value(float(lengthOf(this->m_css_padding.top) + top), litehtml::css_units_px);
        if (bottom != 0)
            this->m_css_padding.bottom.set_value(float(lengthOf(this->m_css_padding.bottom) + bottom),
                                                 litehtml::css_units_px);
    }

protected:
    // A length in pixels; 0 for "auto" and for a percentage.
    int lengthOf(litehtml::css_length length) const
    {
        if (length.is_predefined() || length.units() == litehtml::css_units_percentage)
            return 0;
        return this->get_document()->cvt_units(length, this->get_font_size());
    }

    // The vertical margins and paddings written in ems, in pixels with the
    // fraction rounded up, as the browser keeps the fraction (a heading's
    // margin of 0.67em is 21.44 pixels, which the engine makes 21): many of
    // them one under another never add up short.
    void roundUpVerticalEms()
    {
        roundUpEms("margin-top", this->m_css_margins.top);
        roundUpEms("margin-bottom", this->m_css_margins.bottom);
        roundUpEms("padding-top", this->m_css_padding.top);
        roundUpEms("padding-bottom", this->m_css_padding.bottom);
    }

    static bool isZero(const litehtml::css_length &length)
    {
        return !length.is_predefined() && length.val() == 0;
    }

    static bool isNone(const litehtml::css_border &border)
    {
        return border.style == litehtml::border_style_none || border.style == litehtml::border_style_hidden
               || isZero(border.width);
    }

    int borderWidth(const litehtml::css_border &border) const
    {
        if (border.style == litehtml::border_style_none || border.style == litehtml::border_style_hidden)
            return 0;
        return lengthOf(border.width);
    }

private:
    const litehtml::tchar_t *ownValue(const litehtml::tchar_t *name) const override
    {
        return this->m_style.get_property(name);
    }

    int layOutTable(TableLayouts::Request request, int x, int y)
    {
        const qint64 workBefore = TableLayouts::workLeft();
        const int width = Base::render(x, y, request.maxWidth, request.secondPass);
        m_tableLayouts->chargeLayout(workBefore - TableLayouts::workLeft());
        m_tableLayouts->keep(request, x, y, {this->m_pos, width});
        return width;
    }

    void roundUpEms(const char *name, litehtml::css_length &length) const
    {
        const char *value = Base::get_style_property(name, false, nullptr);
        if (!value || length.is_predefined())
            return;
        litehtml::css_length written;
        written.fromString(value, "", 0);
        if (written.is_predefined() || written.units() != litehtml::css_units_em)
            return;
        const double pixels = std::min(std::ceil(double(written.val()) * this->get_font_size() - EmRoundingSlack),
                                       double(MeasuredNumbers::MaxLength));
        if (pixels > lengthOf(length))
            length.set_value(float(pixels), litehtml::css_units_px);
    }

    // What a length in ems may be over a whole pixel and still be taken as
    // that pixel: the float it is written as.
    static constexpr double EmRoundingSlack = 0.01;

    std::unique_ptr<TableLayouts> m_tableLayouts;
    // Whether it lays out its content on its own, found when first asked.
    mutable std::optional<bool> m_formattingRoot;
};

// In quirks mode a line box takes the line height of the block that holds
// it only when the block's own text (not the text of an inline element in
// it) is on the line: a paragraph holding one <span> of small text is as
// high as that text, a picture alone on a line is as high as the picture.
// The engine always gives a line the block's line height and puts the
// block's font's descent below its baseline, so a block without text of
// its own gets neither.  (A block with some lines of its own text and
// some without keeps its line height on all of them.)  Some blocks keep
// their line height on every line (keepsLineHeight).
template <class Base>
class QuirksLineHeight : public FlowBox<Base>
{
public:
    using FlowBox<Base>::FlowBox;

    void parse_attributes() override
    {
        Base::parse_attributes();
        if (hasFontShorthand(*this))
            reapplyStyleAttribute(*this, this->m_style);
    }

    void parse_styles(bool isReparse) override
    {
        FlowBox<Base>::parse_styles(isReparse);
        this->roundUpVerticalEms();
        if (holdsLines() && !keepsLineHeight(*this) && !holdsTextOfItsOwn()) {
            this->m_line_height = 0;
            this->m_font_metrics = litehtml::font_metrics();
        }
    }

    // The engine does not raise or lower super- and subscripts: their text
    // sits as the browser puts it, a third (a fifth) of the parent's font
    // size and a pixel above (below) the baseline.
    int get_base_line() override
    {
        const int base = Base::get_base_line();
        const litehtml::element::ptr parent = this->parent();
        if (this->get_display() != litehtml::display_inline_block || !parent)
            return base;
        // The engine keeps font sizes in whole pixels (10pt, 13.33 pixels, is
        // 13 here) while the browser moves the script by a fraction of the
        // exact size: the shift is rounded up from the largest size the
        // whole one may stand for, so that a line is never measured short.
        const double exact = parent->get_font_size() + 1;
        if (this->m_vertical_align == litehtml::va_super)
            return base - int(std::ceil(exact / SuperscriptRise + 1));
        if (this->m_vertical_align == litehtml::va_sub)
            return base + int(std::ceil(exact / SubscriptDrop + 1));
        return base;
    }

private:
    bool holdsLines() const
    {
        switch (this->get_display()) {
        case litehtml::display_block:
        case litehtml::display_inline_block:
        case litehtml::display_list_item:
        case litehtml::display_table_cell:
        case litehtml::display_table_caption:
            return true;
        default:
            return false;
        }
    }

    // Words, or a blank between two inline elements (a blank at the start
    // or the end of a line collapses).
    bool holdsTextOfItsOwn() const
    {
        const litehtml::elements_vector &children = this->m_children;
        for (size_t i = 0; i < children.size(); ++i) {
            if (!ElementFlow::isText(children[i]))
                continue;
            if (!children[i]->is_white_space())
                return true;
            if (i > 0 && i + 1 < children.size() && ElementFlow::flowsInline(children[i - 1])
                && ElementFlow::flowsInline(children[i + 1]))
                return true;
        }
        return false;
    }
};

class FontTag final : public QuirksLineHeight<litehtml::el_font>
{
public:
    using QuirksLineHeight::QuirksLineHeight;

    void parse_attributes() override
    {
        el_font::parse_attributes();
        const int size = sizeOf(attribute(*this, "size"));
        if (size > 0)
            m_style.add_property("font-size", pixels(FontTagSizes[size - 1]).c_str(), nullptr, false, this);
        reapplyStyleAttribute(*this, m_style);
    }

private:
    // 1 to 7, or relative to 3 with a sign; 0 when there is no size.
    static int sizeOf(const QString &value)
    {
        if (value.isEmpty())
            return 0;
        bool ok = false;
        const bool relative = value.startsWith(QLatin1Char('+')) || value.startsWith(QLatin1Char('-'));
        int n = value.toInt(&ok);
        if (!ok)
            return 0;
        if (relative)
            n += DefaultFontTagSize;
        return std::clamp(n, 1, int(std::size(FontTagSizes)));
    }
};

class Picture final : public IndexedRules<ProductsClamped<litehtml::el_image>>
{
public:
    using IndexedRules::IndexedRules;

    void parse_attributes() override
    {
        el_image::parse_attributes();
        bool changed = false;
        bool ok = false;
        const int border = attribute(*this, "border").toInt(&ok);
        if (ok) {
            m_style.add_property("border-width", pixels(std::max(0, border)).c_str(), nullptr, false, this);
            m_style.add_property("border-style", border > 0 ? "solid" : "none", nullptr, false, this);
            changed = true;
        }
        const int hspace = attribute(*this, "hspace").toInt(&ok);
        if (ok) {
            m_style.add_property("margin-left", pixels(hspace).c_str(), nullptr, false, this);
            m_style.add_property("margin-right", pixels(hspace).c_str(), nullptr, false, this);
            changed = true;
        }
        const int vspace = attribute(*this, "vspace").toInt(&ok);
        if (ok) {
            m_style.add_property("margin-top", pixels(vspace).c_str(), nullptr, false, this);
            m_style.add_property("margin-bottom", pixels(vspace).c_str(), nullptr, false, this);
            changed = true;
        }
        // A picture aligned left or right floats there, the text beside it.
        const QString align = attribute(*this, "align").toLower();
        if (align == QLatin1String("left") || align == QLatin1String("right")) {
            m_style.add_property("float", align.toLatin1().constData(), nullptr, false, this);
            changed = true;
        }
        if (changed || hasFontShorthand(*this))
            reapplyStyleAttribute(*this, m_style);
    }

    void parse_styles(bool isReparse) override
    {
        IndexedRules::parse_styles(isReparse);
        showTextOfMissingPicture();
        keepRoomOfInlineParent(*this, m_css_margins.bottom, m_vertical_align);
        m_proportions = proportions();
    }

    // A picture whose height follows its width (its style leaves the
    // height out) is as high as its proportions give for the width it is
    // laid out at, within its largest width, rounded up as the browser's
    // fraction of a pixel takes room; the engine would round down.  One
    // whose file cannot be read (a picture of another site, which the
    // visitor's browser loads) has the proportions of its width and height
    // attributes, as the browser lays it out.
    int render(int x, int y, int max_width, bool second_pass) override
    {
        if (!m_proportions || !m_css_height.is_predefined())
            return IndexedRules::render(x, y, max_width, second_pass);
        const litehtml::css_length ownWidth = m_css_width;
        const litehtml::css_length ownHeight = m_css_height;
        if (m_css_width.is_predefined())
            m_css_width.set_value(float(m_proportions->width()), litehtml::css_units_px);
        m_css_height.set_value(0, litehtml::css_units_px);
        IndexedRules::render(x, y, max_width, second_pass);
        const double height = std::ceil(double(m_pos.width) * m_proportions->height() / m_proportions->width());
        m_css_height.set_value(float(std::min(height, double(MeasuredNumbers::MaxLength))), litehtml::css_units_px);
        const int width = IndexedRules::render(x, y, max_width, second_pass);
        m_css_width = ownWidth;
        m_css_height = ownHeight;
        return width;
    }

private:
    // The size whose proportions the picture keeps: its file's, or the one
    // its width and height attributes give a file that cannot be read.
    std::optional<QSize> proportions() const
    {
        const char *src = get_attr("src");
        const auto *facts = dynamic_cast<const MeasuringElements::ContainerFacts *>(get_document()->container());
        if (!src || !facts)
            return std::nullopt;
        if (facts->readsPicture(src)) {
            litehtml::size natural;
            get_document()->container()->get_image_size(src, "", natural);
            return natural.width > 0 && natural.height > 0 ? std::optional<QSize>(QSize(natural.width, natural.height))
                                                           : std::nullopt;
        }
        bool wide = false;
        bool high = false;
        const int width = attribute(*this, "width").toInt(&wide);
        const int height = attribute(*this, "height").toInt(&high);
        return wide && high && width > 0 && height > 0 ? std::optional<QSize>(QSize(width, height)) : std::nullopt;
    }

    std::optional<QSize> m_proportions;

    // An unsized picture that cannot be read and names its text shows the
    // text in its place, Chromium beside its sign, on a line of its font,
    // as high as the taller browser lays it out (where Firefox shows its
    // larger sign for one that names none).
    void showTextOfMissingPicture()
    {
        const char *text = get_attr("alt");
        const char *src = get_attr("src");
        const auto *facts = dynamic_cast<const MeasuringElements::ContainerFacts *>(get_document()->container());
        if (!text || !*text || !src || !facts || !m_css_width.is_predefined() || !m_css_height.is_predefined()
            || facts->readsPicture(src))
            return;
        const int width = ChromiumMissingSign + get_document()->container()->text_width(text, m_font);
        const double line = std::max(double(m_font_metrics.height), facts->firefoxLineHeight(m_font));
        m_css_width.set_value(float(width), litehtml::css_units_px);
        m_css_height.set_value(float(std::ceil(line)), litehtml::css_units_px);
    }
};

// The browser takes a height (width) attribute, a bare number in pixels,
// as the element's height (width); the engine ignores it.
void addSizeAttribute(litehtml::html_tag &element, litehtml::style &style, const char *name)
{
    const QString size = attribute(element, name);
    if (size.isEmpty())
        return;
    bool whole = false;
    const int value = size.toInt(&whole);
    const QString length = whole ? QString::fromStdString(pixels(std::max(0, value))) : size;
    style.add_property(name, length.toUtf8().constData(), nullptr, false, &element);
}

class Table final : public FlowBox<litehtml::el_table>
{
public:
    using FlowBox::FlowBox;

    void parse_attributes() override
    {
        el_table::parse_attributes();
        bool ok = false;
        const int spacing = attribute(*this, "cellspacing").toInt(&ok);
        if (ok)
            m_style.add_property("border-spacing", pixels(std::max(0, spacing)).c_str(), nullptr, false, this);
        const int border = borderOf(*this);
        if (border > 0) {
            m_style.add_property("border-width", pixels(border).c_str(), nullptr, false, this);
            m_style.add_property("border-style", "outset", nullptr, false, this);
        }
        addSizeAttribute(*this, m_style, "height");
        reapplyStyleAttribute(*this, m_style);
    }

    // The width of the table's border attribute; a bare "border" is 1.
    static int borderOf(const litehtml::element &table)
    {
        const char *value = table.get_attr("border");
        if (!value)
            return 0;
        if (!*value)
            return 1;
        bool ok = false;
        const int border = QString::fromUtf8(value).trimmed().toInt(&ok);
        return ok ? std::max(0, border) : 1;
    }
};

class Row final : public IndexedRules<ProductsClamped<litehtml::el_tr>>
{
public:
    using IndexedRules::IndexedRules;

    void parse_attributes() override
    {
        el_tr::parse_attributes();
        addSizeAttribute(*this, m_style, "height");
        reapplyStyleAttribute(*this, m_style);
    }
};

class Cell final : public QuirksLineHeight<litehtml::el_td>
{
public:
    using QuirksLineHeight::QuirksLineHeight;

    void parse_attributes() override
    {
        el_td::parse_attributes();
        litehtml::element::ptr table = parent();
        while (table && std::strcmp(table->get_tagName(), "table") != 0)
            table = table->parent();
        if (!table) {
            reapplyStyleAttribute(*this, m_style);
            return;
        }
        bool ok = false;
        const int padding = attribute(*table, "cellpadding").toInt(&ok);
        if (ok)
            m_style.add_property("padding", pixels(std::max(0, padding)).c_str(), nullptr, false, this);
        if (Table::borderOf(*table) > 0) {
            m_style.add_property("border-width", "1px", nullptr, false, this);
            m_style.add_property("border-style", "inset", nullptr, false, this);
        }
        reapplyStyleAttribute(*this, m_style);
    }

    // The browser takes a cell's height attribute as the least height of its
    // border box: a taller content makes the cell taller.  The engine would
    // take it as the exact height of its content box.
    void parse_styles(bool isReparse) override
    {
        QuirksLineHeight::parse_styles(isReparse);
        bool whole = false;
        const int height = attribute(*this, "height").toInt(&whole);
        if (!whole || !m_css_height.is_predefined())
            return;
        const int frame = lengthOf(m_css_padding.top) + lengthOf(m_css_padding.bottom)
                          + borderWidth(m_css_borders.top) + borderWidth(m_css_borders.bottom);
        m_css_min_height.set_value(float(std::max(0, height - frame)), litehtml::css_units_px);
    }
};

// A rule: as wide as its width attribute, and as high as its size, as
// the taller browser draws it: Firefox up to 1000 pixels, its frame
// around that; Chromium the size itself, frame included, up to the
// longest length.  A size of 0 or 1 is a rule without its bottom edge.
class Rule final : public QuirksLineHeight<litehtml::html_tag>
{
public:
    using QuirksLineHeight::QuirksLineHeight;

    void parse_attributes() override
    {
        html_tag::parse_attributes();
        addSizeAttribute(*this, m_style, "width");
        const char *size = get_attr("size");
        const std::optional<qint64> rows = size ? MeasuredNumbers::htmlInteger(size) : std::nullopt;
        if (rows && *rows > 1) {
            const qint64 height = *rows <= FirefoxLargestRule ? *rows : *rows - 2 * RuleEdge;
            m_style.add_property("height", pixels(MeasuredNumbers::clampedLength(height)).c_str(), nullptr, false, this);
        }
        reapplyStyleAttribute(*this, m_style);
    }

private:
    static constexpr qint64 FirefoxLargestRule = 1000;
    static constexpr qint64 RuleEdge = 1;
};

// A box sized by its width and height attributes or its style (else 300 x
// 150 pixels), which sits on the line's baseline with its bottom edge, and
// keeps the room below that line a picture keeps: an inline frame, a
// picture drawn in SVG.
class AttributeSizedBox : public FlowBox<litehtml::html_tag>
{
public:
    using FlowBox::FlowBox;

    void parse_attributes() override
    {
        html_tag::parse_attributes();
        addSizeAttribute(*this, m_style, "width");
        addSizeAttribute(*this, m_style, "height");
        addOwnAttributes();
        reapplyStyleAttribute(*this, m_style);
    }

    void parse_styles(bool isReparse) override
    {
        FlowBox::parse_styles(isReparse);
        keepRoomOfInlineParent(*this, m_css_margins.bottom, m_vertical_align);
    }

    int get_base_line() override { return 0; }

protected:
    // What other presentational attributes of the kind set, before the
    // style attribute, which overrides them.
    virtual void addOwnAttributes() {}
};

// An inline frame: the box of the page it shows.  What it holds stands in
// for the page where frames are not shown, and takes no room.
class Frame final : public AttributeSizedBox
{
public:
    using AttributeSizedBox::AttributeSizedBox;

    bool appendChild(const litehtml::element::ptr &) override { return false; }

protected:
    void addOwnAttributes() override
    {
        const QString frameBorder = attribute(*this, "frameborder").toLower();
        if (frameBorder == QLatin1String("0") || frameBorder == QLatin1String("no"))
            m_style.add_property("border-width", "0", nullptr, false, this);
    }
};

// A video or a canvas: a box of 300 x 150 pixels unless it is sized, until
// a video's film or a canvas's drawing comes.  What it holds stands in for
// it where it is not shown, and takes no room.
class MediaBox final : public AttributeSizedBox
{
public:
    using AttributeSizedBox::AttributeSizedBox;

    bool appendChild(const litehtml::element::ptr &) override { return false; }
};

// The proportions (width over height) of an SVG picture's viewBox: four
// numbers apart by blanks or a comma, the last two above 0; none when it
// is not so written, as browsers read it.
std::optional<double> viewBoxProportions(const QString &viewBox)
{
    static const QRegularExpression fourNumbers(QStringLiteral(
        "^[ \\t\\r\\n\\f]*(?:([-+]?(?:\\d+(?:\\.\\d+)?|\\.\\d+)(?:[eE][-+]?\\d+)?)"
        "(?:[ \\t\\r\\n\\f]*,[ \\t\\r\\n\\f]*|[ \\t\\r\\n\\f]+|[ \\t\\r\\n\\f]*$)){4}$"));
    static const QRegularExpression number(QStringLiteral("[-+]?(?:\\d+(?:\\.\\d+)?|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    if (!fourNumbers.match(viewBox).hasMatch() || viewBox.trimmed().endsWith(QLatin1Char(',')))
        return std::nullopt;
    std::vector<float> values;
    for (auto it = number.globalMatch(viewBox); it.hasNext();)
        values.push_back(it.next().captured().toFloat());
    if (values.size() != 4 || !std::isfinite(values[2]) || !std::isfinite(values[3]) || values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return double(values[2]) / double(values[3]);
}

// A picture drawn in SVG.  What it draws stands inside it and takes no
// room; its style sheets hold for the whole page, as in a browser.
class SvgPicture final : public AttributeSizedBox
{
public:
    using AttributeSizedBox::AttributeSizedBox;

    bool appendChild(const litehtml::element::ptr &element) override
    {
        const char *tag = element->get_tagName();
        return tag && std::strcmp(tag, "style") == 0 && html_tag::appendChild(element);
    }

    // Sized as browsers size it: by its attributes and style (a height in
    // percent left out); a side they leave out follows from the other at
    // the proportions of its viewBox, and without either the picture is as
    // wide as its container; without a viewBox, a side left out is 300
    // wide or 150 high.
    void parse_styles(bool isReparse) override
    {
        AttributeSizedBox::parse_styles(isReparse);
        // A typed text stands in a cell as high as its content: a height
        // in percent of it is left out, as browsers leave it out there.
        if (m_css_height.units() == litehtml::css_units_percentage)
            m_css_height.predef(0);
        const char *viewBox = get_attr("viewBox", get_attr("viewbox"));
        m_proportions = viewBox ? viewBoxProportions(QString::fromUtf8(viewBox)) : std::nullopt;
        const bool widthLeft = m_css_width.is_predefined();
        m_heightFromWidth = m_proportions && m_css_height.is_predefined();
        if (m_heightFromWidth && widthLeft)
            m_css_width.set_value(100, litehtml::css_units_percentage);
        else if (m_proportions && widthLeft)
            m_css_width.set_value(float(boundedSide(lengthOf(m_css_height) * *m_proportions)), litehtml::css_units_px);
        else if (widthLeft)
            m_css_width.set_value(DefaultWidth, litehtml::css_units_px);
        if (!m_heightFromWidth && m_css_height.is_predefined())
            m_css_height.set_value(DefaultHeight, litehtml::css_units_px);
    }

    int render(int x, int y, int max_width, bool second_pass) override
    {
        if (!m_heightFromWidth)
            return AttributeSizedBox::render(x, y, max_width, second_pass);
        // The width first, as its style and container give it.
        m_css_height.set_value(0, litehtml::css_units_px);
        AttributeSizedBox::render(x, y, max_width, second_pass);
        m_css_height.set_value(float(boundedSide(m_pos.width / *m_proportions)), litehtml::css_units_px);
        return AttributeSizedBox::render(x, y, max_width, second_pass);
    }

private:
    static constexpr float DefaultWidth = 300;
    static constexpr float DefaultHeight = 150;
    // A side worked out from proportions never cuts the picture, and stays
    // within the lengths a browser lays out.
    static double boundedSide(double length)
    {
        return std::min(std::ceil(length), double(MeasuredNumbers::MaxLength));
    }

    std::optional<double> m_proportions;
    bool m_heightFromWidth = false;
};

// A form field: a box of the browser's size for its kind, whose baseline
// is that of its text (a text area and the check boxes sit on their
// bottom edge).  Fields size their border box, as in quirks mode.
class FormField final : public FlowBox<litehtml::html_tag>
{
public:
    enum class Kind { TextLine, TextArea, List, Button, Check };

    FormField(const std::shared_ptr<litehtml::document> &doc, Kind kind)
        : FlowBox(doc)
        , m_kind(kind)
    {
    }

    void parse_attributes() override
    {
        html_tag::parse_attributes();
        if (hasFontShorthand(*this))
            reapplyStyleAttribute(*this, m_style);
    }

    bool appendChild(const litehtml::element::ptr &element) override
    {
        // A text area's text never changes its size; a list keeps its
        // (hidden) choices to size itself on them.
        return m_kind == Kind::List ? html_tag::appendChild(element) : false;
    }

    void parse_styles(bool isReparse) override
    {
        FlowBox::parse_styles(isReparse);
        const auto doc = get_document();
        const int horizontal = lengthOf(m_css_padding.left) + lengthOf(m_css_padding.right)
                               + borderWidth(m_css_borders.left) + borderWidth(m_css_borders.right);
        const int vertical = lengthOf(m_css_padding.top) + lengthOf(m_css_padding.bottom)
                             + borderWidth(m_css_borders.top) + borderWidth(m_css_borders.bottom);
        m_box_sizing = litehtml::box_sizing_content_box;
        // A height the page gives is that of the border box, as the browser
        // takes it for every field; else the field is as high as its kind.
        if (!m_css_height.is_predefined() && m_css_height.units() != litehtml::css_units_percentage) {
            const int outer = doc->cvt_units(m_css_height, m_font_size);
            m_css_height.set_value(float(std::max(0, outer - vertical)), litehtml::css_units_px);
        } else {
            m_css_height.set_value(float(contentHeight()), litehtml::css_units_px);
        }
        if (m_css_width.is_predefined() || m_css_width.units() == litehtml::css_units_percentage) {
            if (m_css_width.is_predefined())
                m_css_width.set_value(float(defaultContentWidth()), litehtml::css_units_px);
        } else {
            const int outer = doc->cvt_units(m_css_width, m_font_size);
            m_css_width.set_value(float(std::max(0, outer - horizontal)), litehtml::css_units_px);
        }
    }

    int get_base_line() override
    {
        if (m_kind == Kind::TextArea || (m_kind == Kind::List && listRows() > 0))
            return 0;
        if (m_kind == Kind::Check)
            return margin_bottom();
        const int text = m_font_metrics.ascent + m_font_metrics.descent;
        const int above = (m_line_height - text) / 2 + m_font_metrics.ascent;
        const int room = m_kind == Kind::List ? ListTextRoom / 2 : 0;
        return margin_bottom() + padding_bottom() + border_bottom() + room + (m_line_height - above);
    }

private:
    int numberAttribute(const char *name, int fallback) const
    {
        bool ok = false;
        const int n = attribute(*this, name).toInt(&ok);
        return ok && n > 0 ? n : fallback;
    }

    int textWidth(const std::string &text)
    {
        return get_document()->container()->text_width(text.c_str(), m_font);
    }

    // The rows a list shows its choices in; 0 for a list that opens from
    // its one line.
    int listRows() const
    {
        const int size = numberAttribute("size", 0);
        if (get_attr("multiple"))
            return size > 0 ? size : DefaultListRows;
        return size > 1 ? size : 0;
    }

    int contentHeight() const
    {
        switch (m_kind) {
        case Kind::TextArea:
            return MeasuredNumbers::clampedLength(qint64(m_line_height) * numberAttribute("rows", DefaultAreaRows));
        case Kind::Check:
            return CheckSize;
        case Kind::List: {
            const int rows = listRows();
            return rows == 0 ? m_line_height + ListTextRoom
                             : MeasuredNumbers::clampedLength(qint64(rows) * (m_line_height + ListTextRoom + ListRowRoom));
        }
        default:
            return m_line_height;
        }
    }

    int defaultContentWidth()
    {
        switch (m_kind) {
        case Kind::TextLine:
            return MeasuredNumbers::clampedLength(
                std::llround(numberAttribute("size", DefaultFieldCharacters) * FieldCharacterWidth * m_font_size));
        case Kind::TextArea:
            return MeasuredNumbers::clampedLength(qint64(numberAttribute("cols", DefaultAreaColumns)) * textWidth("0")
                                                  + ScrollBarWidth);
        case Kind::List: {
            int widest = 0;
            for (const auto &option : m_children) {
                litehtml::tstring text;
                option->get_text(text);
                widest = std::max(widest, textWidth(text));
            }
            return widest + ListArrowWidth;
        }
        case Kind::Button:
            return textWidth(caption());
        case Kind::Check:
            return CheckSize;
        }
        return 0;
    }

    std::string caption() const
    {
        if (const char *value = get_attr("value"))
            return value;
        const QString type = attribute(*this, "type").toLower();
        return type == QLatin1String("reset") ? "Reset" : type == QLatin1String("submit") ? "Submit" : "";
    }

    Kind m_kind;
};

std::shared_ptr<litehtml::element> inputOf(const litehtml::string_map &attributes,
                                           const std::shared_ptr<litehtml::document> &doc)
{
    const auto type = attributes.find("type");
    const QString kind = type == attributes.end() ? QString() : QString::fromUtf8(type->second.c_str()).trimmed().toLower();
    if (kind == QLatin1String("checkbox") || kind == QLatin1String("radio"))
        return std::make_shared<FormField>(doc, FormField::Kind::Check);
    if (kind == QLatin1String("submit") || kind == QLatin1String("reset") || kind == QLatin1String("button")
        || kind == QLatin1String("file"))
        return std::make_shared<FormField>(doc, FormField::Kind::Button);
    if (kind == QLatin1String("image"))
        return std::make_shared<Picture>(doc);
    return std::make_shared<FormField>(doc, FormField::Kind::TextLine);
}

} // namespace

namespace MeasuringElements {

std::shared_ptr<litehtml::element> create(const litehtml::tchar_t *tagName, const litehtml::string_map &attributes,
                                          const std::shared_ptr<litehtml::document> &doc)
{
    if (std::shared_ptr<litehtml::element> root = MeasuringDocument::takeRoot(tagName, doc))
        return root;
    const std::string tag = tagName ? tagName : "";
    if (tag == "div")
        return std::make_shared<QuirksLineHeight<litehtml::el_div>>(doc);
    if (tag == "p")
        return std::make_shared<QuirksLineHeight<litehtml::el_para>>(doc);
    if (tag == "body")
        return std::make_shared<QuirksLineHeight<litehtml::el_body>>(doc);
    if (tag == "a")
        return std::make_shared<QuirksLineHeight<litehtml::el_anchor>>(doc);
    if (tag == "td" || tag == "th")
        return std::make_shared<Cell>(doc);
    if (tag == "table")
        return std::make_shared<Table>(doc);
    if (tag == "tr")
        return std::make_shared<Row>(doc);
    if (tag == "img")
        return std::make_shared<Picture>(doc);
    if (tag == "font")
        return std::make_shared<FontTag>(doc);
    if (tag == "input")
        return inputOf(attributes, doc);
    if (tag == "textarea")
        return std::make_shared<FormField>(doc, FormField::Kind::TextArea);
    if (tag == "select")
        return std::make_shared<FormField>(doc, FormField::Kind::List);
    if (tag == "iframe")
        return std::make_shared<Frame>(doc);
    if (tag == "video" || tag == "canvas")
        return std::make_shared<MediaBox>(doc);
    if (tag == "hr")
        return std::make_shared<Rule>(doc);
    if (tag == "svg")
        return std::make_shared<SvgPicture>(doc);
    // The engine's own elements that hold no lines of text, those that take
    // style rules taking them through the sheet's index.
    if (tag == "br")
        return std::make_shared<IndexedRules<litehtml::el_break>>(doc);
    if (tag == "link")
        return std::make_shared<IndexedRules<litehtml::el_link>>(doc);
    if (tag == "title")
        return std::make_shared<IndexedRules<litehtml::el_title>>(doc);
    if (tag == "base")
        return std::make_shared<IndexedRules<litehtml::el_base>>(doc);
    static const char *const engineTags[] = {"style", "script", "html", "head"};
    for (const char *own : engineTags)
        if (tag == own)
            return nullptr;
    return std::make_shared<QuirksLineHeight<litehtml::html_tag>>(doc);
}

namespace {

// The elements of the document: its boxes and words.
qint64 elementsOf(litehtml::document &document)
{
    qint64 count = 0;
    std::vector<litehtml::element::ptr> pending{document.root()};
    while (!pending.empty()) {
        const litehtml::element::ptr element = pending.back();
        pending.pop_back();
        if (!element)
            continue;
        ++count;
        for (size_t i = 0; i < element->get_children_count(); ++i)
            pending.push_back(element->get_child(int(i)));
    }
    return count;
}

} // namespace

void layOut(litehtml::document &document, int width)
{
    TableLayouts::startLayout(elementsOf(document));
    document.render(width);
    // Outer tables first: laying one out again asks its inner tables anew.
    bool settled = false;
    std::vector<litehtml::element::ptr> pending{document.root()};
    while (!pending.empty()) {
        const litehtml::element::ptr element = pending.back();
        pending.pop_back();
        if (!element)
            continue;
        if (auto *box = dynamic_cast<LaidOutOnce *>(element.get()))
            settled = box->settle() || settled;
        for (size_t i = element->get_children_count(); i-- > 0;)
            pending.push_back(element->get_child(int(i)));
    }
    // What stands out of the flow is placed again in what was laid out again.
    if (settled)
        document.root()->render_positioned();
}

} // namespace MeasuringElements

namespace MeasuringElements {

namespace {

bool isFontPrefixKeyword(const QString &token)
{
    static const QRegularExpression keywords(
        QStringLiteral("^(normal|italic|oblique|small-caps|bold|bolder|lighter|[1-9]00)$"),
        QRegularExpression::CaseInsensitiveOption);
    return keywords.match(token).hasMatch();
}

// The longhands of one font shorthand value, or "" when it is no
// size-and-family shorthand (a system font name, say).
QString fontLonghands(const QString &value)
{
    static const QRegularExpression sizeToken(
        QStringLiteral("^((?:[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[a-z]+|%)?)|xx-small|x-small|small|medium|large|x-large|"
                       "xx-large|larger|smaller)(?:/(.+))?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bareNumber(QStringLiteral("^[-+]?(?:\\d+\\.?\\d*|\\.\\d+)$"));
    QString style = QStringLiteral("normal");
    QString variant = QStringLiteral("normal");
    QString weight = QStringLiteral("normal");
    int at = 0;
    const QString text = value.trimmed();
    while (at < text.size()) {
        int end = at;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        const QString token = text.mid(at, end - at);
        if (isFontPrefixKeyword(token)) {
            const QString lower = token.toLower();
            if (lower == QLatin1String("italic") || lower == QLatin1String("oblique"))
                style = lower;
            else if (lower == QLatin1String("small-caps"))
                variant = lower;
            else if (lower != QLatin1String("normal"))
                weight = lower;
            at = end;
            while (at < text.size() && text[at].isSpace())
                ++at;
            continue;
        }
        const QRegularExpressionMatch size = sizeToken.match(token);
        if (!size.hasMatch())
            return {};
        QString fontSize = size.captured(1);
        if (bareNumber.match(fontSize).hasMatch())
            fontSize += QStringLiteral("px");
        const QString lineHeight = size.captured(2).isEmpty() ? QStringLiteral("normal") : size.captured(2);
        QStringList families;
        for (QString family : text.mid(end).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            family = family.trimmed();
            if (family.isEmpty())
                continue;
            if (!family.startsWith(QLatin1Char('"')) && !family.startsWith(QLatin1Char('\'')) && family.contains(QLatin1Char(' ')))
                family = QLatin1Char('"') + family.simplified() + QLatin1Char('"');
            families << family;
        }
        if (families.isEmpty())
            return {};
        return QStringLiteral("font-style:%1; font-variant:%2; font-weight:%3; font-size:%4; line-height:%5; "
                              "font-family:%6")
            .arg(style, variant, weight, fontSize, lineHeight, families.join(QStringLiteral(", ")));
    }
    return {};
}

} // namespace

QString withFontLonghands(const QString &style)
{
    QStringList declarations;
    for (const QString &declaration : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int colon = declaration.indexOf(QLatin1Char(':'));
        if (colon > 0 && declaration.left(colon).trimmed().compare(QLatin1String("font"), Qt::CaseInsensitive) == 0) {
            const QString longhands = fontLonghands(declaration.mid(colon + 1));
            if (!longhands.isEmpty()) {
                declarations << longhands;
                continue;
            }
        }
        declarations << declaration.trimmed();
    }
    return declarations.join(QStringLiteral("; "));
}

} // namespace MeasuringElements
