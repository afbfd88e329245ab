#pragma once

// Where the value slider's thumb stands on its track and which value a
// point of the track means: the track runs from left to right, the tip of
// the thumb on line y.  Both conversions round to the nearest whole number,
// halves to even.
struct SliderTrack
{
    int left = 0;
    int right = 0;
    int y = 0;

    int thumbX(int value, int minimum, int maximum) const;
    int valueAt(double x, int minimum, int maximum) const;
};
