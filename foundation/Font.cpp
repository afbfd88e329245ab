/*
 * Turns a stored font into one Qt can draw with.
 */
#include "Font.h"

QFont Font::toQFont() const
{
    QFont font(name);
    font.setPointSizeF(size > 0 ? size : 8.25);
    // Bold beats weight: a bold font with weight 400 gets 700.
    font.setWeight(bold ? QFont::Bold : static_cast<QFont::Weight>(qBound(100, weight, 900)));
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikethrough);
    return font;
}

void CopyFont(const Font &source, Font &target)
{
    target = source;
}
