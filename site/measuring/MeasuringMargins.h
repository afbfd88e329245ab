#pragma once

#include <litehtml/litehtml.h>

// The vertical margins of a measured block as the visitors' browser
// collapses them, worked out before the layout engine lays the block out.
// The engine collapses a first child's margin with one parent only, never
// through an empty block, and knows no quirks: left to it, a list opening a
// text would count its margin twice or not at all.  The pass gives every
// gap between blocks to one place the engine counts exactly once (the
// margin of the block after the gap or before it, or the padding of the box
// that keeps it), and every other margin of a block in the flow becomes 0.
//
// The measured block stands, as every page object's content does, in a
// table cell of a page in quirks mode.  There the browser (Chromium's rule)
// drops the default margins that the quirks mark as such ("quirky": the top
// margin of a paragraph, list, heading, quotation or preformatted block; the
// bottom margin of a paragraph or preformatted block) where they meet the
// start of the cell, through any empty blocks and first children on the
// way, and where they meet its end; margins a page sets itself always count.
// The same holds in every table cell inside.  (Firefox drops them only for
// the cell's first and last child: a text whose typed markup opens blocks
// stands in a formatting root of its own, where both keep every margin.)
namespace MeasuringMargins {

// The vertical edges of a block's box as its styles give them, in pixels.
struct Edges
{
    int marginTop = 0;
    int marginBottom = 0;
    int paddingTop = 0;
    int paddingBottom = 0;
    int borderTop = 0;
    int borderBottom = 0;
    // A height or least height of its own: the box is never empty, and its
    // content's last margin never reaches below it.
    bool ownHeight = false;
};

// A block of the measured page whose box the pass reads and sets.
class Block
{
public:
    virtual ~Block() = default;
    [[nodiscard]] virtual Edges edges() const = 0;
    // Sets the box's vertical margins.
    virtual void setMargins(int top, int bottom) = 0;
    // Adds to the box's vertical paddings.
    virtual void addPaddings(int top, int bottom) = 0;
};

// Resolves the margins of everything in block, the measured block, and of
// block itself as the cell that holds it.  Styles must have been parsed.
void resolve(const litehtml::element::ptr &block);

} // namespace MeasuringMargins
