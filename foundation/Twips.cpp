/*
 * Converts twips to whole pixels, with every overload resting on the rounding of the first.
 */
#include "Twips.h"

#include "Numeric.h"

int TwipsToPixel(int twips)
{
    return static_cast<int>(Numeric::roundHalfEven(twips / double(TwipsPerPixel)));
}

QPoint TwipsToPixel(const QPoint &twips)
{
    return {TwipsToPixel(twips.x()), TwipsToPixel(twips.y())};
}

QSize TwipsToPixel(const QSize &twips)
{
    return {TwipsToPixel(twips.width()), TwipsToPixel(twips.height())};
}

// At x 20 and width 20 the edges 20 and 40 become 1 and 3, so the width is 2, though 20 twips
// alone give 1.
QRect TwipsToPixels(const QRect &twips)
{
    const int left = TwipsToPixel(twips.x());
    const int top = TwipsToPixel(twips.y());
    const int right = TwipsToPixel(twips.x() + twips.width());
    const int bottom = TwipsToPixel(twips.y() + twips.height());
    return QRect(left, top, right - left, bottom - top);
}
