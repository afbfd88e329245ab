#include "MeasuringMargins.h"

#include "ElementFlow.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <unordered_map>

namespace MeasuringMargins {

namespace {

using litehtml::element;

enum class Place { Pending, MarginTop, MarginBottom, PaddingTop, PaddingBottom };

// Where a gap goes in the engine's layout; Pending until the first block
// after the gap's start comes.
struct Target
{
    element *box = nullptr;
    Place place = Place::Pending;
};

// Margins that meet with nothing between them: they collapse into one gap,
// the largest positive margin plus the most negative one.
struct Strut
{
    int positive = 0;
    int quirky = 0; // the positive margins the quirks mark
    int negative = 0;
    // At the start of a cell, where the marked margins do not count.
    bool cellStart = false;
    Target target;

    void add(int margin, bool markedQuirky)
    {
        if (markedQuirky && cellStart)
            return;
        if (margin < 0)
            negative = std::min(negative, margin);
        else if (markedQuirky)
            quirky = std::max(quirky, margin);
        else
            positive = std::max(positive, margin);
    }

    // At the end of a cell the marked margins do not count either.
    int gap(bool cellEnd) const { return (cellEnd ? positive : std::max(positive, quirky)) + negative; }
};

// What the pass gives a box: the margins of a block in the flow replace
// its own; paddings add to its own.
struct Spacing
{
    bool inFlow = false;
    int marginTop = 0;
    int marginBottom = 0;
    int paddingTop = 0;
    int paddingBottom = 0;
};

QString tagOf(const element &box)
{
    const char *tag = box.get_tagName();
    return tag ? QString::fromUtf8(tag).toLower() : QString();
}

// Whether the page's own style sets the margin a pattern matches.
bool pageSets(const element &box, const QRegularExpression &margin)
{
    const char *style = box.get_attr("style");
    return style && margin.match(QString::fromUtf8(style)).hasMatch();
}

// Quirks mode marks the default top margins of these blocks: a list or a
// heading that opens a page object's text has no gap above it in the box's
// cell, one after a paragraph of text has its usual gap...
bool quirkyTop(const element &box)
{
    static const QRegularExpression tags(
        QStringLiteral("^(p|ul|ol|dl|menu|dir|blockquote|h[1-6]|pre|xmp|listing|plaintext)$"));
    static const QRegularExpression margin(QStringLiteral("(^|;)\\s*margin(-top)?\\s*:"),
                                           QRegularExpression::CaseInsensitiveOption);
    return tags.match(tagOf(box)).hasMatch() && !pageSets(box, margin);
}

// ... and the default bottom margins of these: a paragraph that ends the
// text has no gap below it in the cell, a list that ends it keeps its gap.
bool quirkyBottom(const element &box)
{
    static const QRegularExpression tags(QStringLiteral("^(p|pre|xmp|listing|plaintext)$"));
    static const QRegularExpression margin(QStringLiteral("(^|;)\\s*margin(-bottom)?\\s*:"),
                                           QRegularExpression::CaseInsensitiveOption);
    return tags.match(tagOf(box)).hasMatch() && !pageSets(box, margin);
}

bool outOfFlow(const element::ptr &box)
{
    const litehtml::element_position position = box->get_element_position();
    return box->get_float() != litehtml::float_none || position == litehtml::element_position_absolute
           || position == litehtml::element_position_fixed;
}

bool isTable(const element::ptr &box)
{
    return box->get_display() == litehtml::display_table || box->get_display() == litehtml::display_inline_table;
}

bool isCell(const element::ptr &box)
{
    return box->get_display() == litehtml::display_table_cell;
}

bool isBlockLevel(const element::ptr &box)
{
    return !box->is_break() && !ElementFlow::flowsInline(box);
}

// A box whose content's margins stay inside it: a table, a cell, an
// inline block, a float, a positioned box, a block that clips or is a
// formatting root of its own.
bool keepsContentMargins(const element::ptr &box)
{
    switch (box->get_display()) {
    case litehtml::display_inline_block:
    case litehtml::display_inline_table:
    case litehtml::display_table:
    case litehtml::display_table_cell:
    case litehtml::display_table_caption:
        return true;
    default:
        break;
    }
    return outOfFlow(box) || box->get_overflow() != litehtml::overflow_visible || ElementFlow::isFormattingRoot(*box);
}

bool keepsBlanks(const element::ptr &text)
{
    switch (text->get_white_space()) {
    case litehtml::white_space_pre:
    case litehtml::white_space_pre_line:
    case litehtml::white_space_pre_wrap:
        return true;
    default:
        return false;
    }
}

// Whether inline content puts a line into its block: text, a line break,
// a picture, a field or an inline block.
bool makesLines(const element::ptr &box)
{
    if (box->get_display() == litehtml::display_none || outOfFlow(box))
        return false;
    if (box->is_break())
        return true;
    if (ElementFlow::isText(box))
        return !box->is_white_space() || keepsBlanks(box);
    if (box->get_display() != litehtml::display_inline)
        return true;
    for (size_t i = 0; i < box->get_children_count(); ++i)
        if (makesLines(box->get_child(int(i))))
            return true;
    return false;
}

// An inline element that holds a block: the block stands in the flow of
// the element's block.
bool holdsBlocks(const element::ptr &box)
{
    if (box->get_display() != litehtml::display_inline)
        return false;
    for (size_t i = 0; i < box->get_children_count(); ++i) {
        const element::ptr child = box->get_child(int(i));
        if (child->get_display() == litehtml::display_none || outOfFlow(child))
            continue;
        if (isBlockLevel(child) || holdsBlocks(child))
            return true;
    }
    return false;
}

class Pass
{
public:
    // The content of a box that keeps its content's margins.
    void contents(const element::ptr &box, bool cell)
    {
        if (isTable(box)) {
            tableContents(box);
            return;
        }
        Strut strut;
        strut.cellStart = cell;
        strut.target = {box.get(), Place::PaddingTop};
        flow(box, strut);
        end(box, strut.gap(cell));
    }

    void apply() const
    {
        for (const auto &[box, spacing] : m_spacing) {
            auto *block = dynamic_cast<Block *>(box);
            if (!block)
                continue;
            if (spacing.inFlow)
                block->setMargins(spacing.marginTop, spacing.marginBottom);
            block->addPaddings(spacing.paddingTop, spacing.paddingBottom);
        }
    }

private:
    // The cells and the caption of a table, each keeping its content's
    // margins; a cell follows the quirks.
    void tableContents(const element::ptr &box)
    {
        for (size_t i = 0; i < box->get_children_count(); ++i) {
            const element::ptr child = box->get_child(int(i));
            if (child->get_display() == litehtml::display_none)
                continue;
            if (isCell(child) || child->get_display() == litehtml::display_table_caption)
                contents(child, isCell(child));
            else
                tableContents(child);
        }
    }

    // The in-flow children of parent, the margins before them in strut.
    void flow(const element::ptr &parent, Strut &strut)
    {
        for (size_t i = 0; i < parent->get_children_count(); ++i) {
            const element::ptr child = parent->get_child(int(i));
            if (child->get_display() == litehtml::display_none)
                continue;
            if (outOfFlow(child)) {
                contents(child, false);
            } else if (isBlockLevel(child)) {
                block(child, strut);
            } else if (holdsBlocks(child)) {
                flow(child, strut);
            } else {
                if (makesLines(child))
                    settle(strut);
                inlineBoxes(child);
            }
        }
    }

    // The boxes inside inline content that keep their content's margins.
    void inlineBoxes(const element::ptr &box)
    {
        if (box->get_display() == litehtml::display_none || ElementFlow::isText(box))
            return;
        if (keepsContentMargins(box)) {
            contents(box, false);
            return;
        }
        for (size_t i = 0; i < box->get_children_count(); ++i)
            inlineBoxes(box->get_child(int(i)));
    }

    void block(const element::ptr &box, Strut &strut)
    {
        const auto *styled = dynamic_cast<const Block *>(box.get());
        if (!styled) {
            // One of the engine's own, which keeps what the engine gives it.
            settle(strut);
            return;
        }
        const Edges edges = styled->edges();
        m_spacing[box.get()].inFlow = true;
        if (strut.target.place == Place::Pending)
            strut.target = {box.get(), Place::MarginTop};
        strut.add(edges.marginTop, quirkyTop(*box));
        if (keepsContentMargins(box)) {
            settle(strut);
            contents(box, isCell(box));
        } else {
            // Margins meet those of its first and last children where no
            // border or padding stands between them.
            const bool closedTop = edges.paddingTop > 0 || edges.borderTop > 0;
            if (closedTop) {
                settle(strut);
                strut.target = {box.get(), Place::PaddingTop};
            }
            const int settledBefore = m_settled;
            flow(box, strut);
            // An empty block lets the margins before it meet those after it.
            const bool collapsesThrough = !closedTop && m_settled == settledBefore;
            if (collapsesThrough && !closesBottom(edges)) {
                strut.add(edges.marginBottom, quirkyBottom(*box));
                return;
            }
            if (collapsesThrough)
                settle(strut);
            else if (closesBottom(edges))
                end(box, strut.gap(false));
            if (closesBottom(edges))
                strut = Strut();
        }
        strut.target = {box.get(), Place::MarginBottom};
        strut.add(edges.marginBottom, quirkyBottom(*box));
    }

    static bool closesBottom(const Edges &edges)
    {
        return edges.paddingBottom > 0 || edges.borderBottom > 0 || edges.ownHeight;
    }

    // Something that is no margin comes: the margins so far make a gap.
    void settle(Strut &strut)
    {
        const int gap = strut.gap(false);
        put(strut.target, gap);
        strut = Strut();
        ++m_settled;
    }

    // The gap at the end of a box that keeps its content's margins; a box of
    // a height of its own does not grow with it.
    void end(const element::ptr &box, int gap)
    {
        const auto *styled = dynamic_cast<const Block *>(box.get());
        if (styled && !styled->edges().ownHeight)
            put({box.get(), Place::PaddingBottom}, gap);
        ++m_settled;
    }

    void put(const Target &target, int gap)
    {
        if (gap == 0 || !target.box)
            return;
        Spacing &spacing = m_spacing[target.box];
        switch (target.place) {
        case Place::MarginTop: spacing.marginTop += gap; break;
        case Place::MarginBottom: spacing.marginBottom += gap; break;
        case Place::PaddingTop: spacing.paddingTop += gap; break;
        case Place::PaddingBottom: spacing.paddingBottom += gap; break;
        case Place::Pending: break;
        }
    }

    std::unordered_map<element *, Spacing> m_spacing;
    int m_settled = 0;
};

} // namespace

void resolve(const litehtml::element::ptr &block)
{
    Pass pass;
    pass.contents(block, true);
    pass.apply();
}

} // namespace MeasuringMargins
