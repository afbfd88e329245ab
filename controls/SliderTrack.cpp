/*
 * Maps a value to a thumb pixel and back by the same proportion; inputs beyond either range are
 * extrapolated, not clamped.
 */
#include "SliderTrack.h"

#include "Numeric.h"

int SliderTrack::thumbX(int value, int minimum, int maximum) const
{
    // An empty range would divide by zero.
    if (maximum == minimum)
        return left;
    const double share = double(value - minimum) / (maximum - minimum);
    return static_cast<int>(Numeric::roundHalfEven(share * (right - left) + left));
}

int SliderTrack::valueAt(double x, int minimum, int maximum) const
{
    if (right == left)
        return minimum;
    const double share = (x - left) / (right - left);
    return static_cast<int>(Numeric::roundHalfEven(share * (maximum - minimum) + minimum));
}
