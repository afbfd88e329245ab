/*
 * Converts between a rotation option and its stored angle, and works out how wide a turned picture
 * becomes.
 */
#include "RotationChoice.h"

#include <cmath>

namespace {

constexpr qint16 QuarterClockwise = 270;
constexpr qint16 QuarterCounterClockwise = 90;
constexpr double Pi = 3.14159265358979;
constexpr double HalfTurnDegrees = 180;

} // namespace

namespace RotationChoice {

qint16 AngleOf(Option option, int freeAngle)
{
    switch (option) {
    case Clockwise90: return QuarterClockwise;
    case Clockwise270: return QuarterCounterClockwise;
    case FreeAngle: return static_cast<qint16>(freeAngle);
    case NoRotation: break;
    }
    return 0;
}

// 360 is not folded into 0: it comes back as a free angle.
Choice FromStored(qint16 rotate)
{
    switch (rotate) {
    case 0: return {NoRotation, 0};
    case QuarterClockwise: return {Clockwise90, 0};
    case QuarterCounterClockwise: return {Clockwise270, 0};
    default: return {FreeAngle, rotate};
    }
}

// For 400 x 300 at 30 degrees: 346.4 + 150 = 496.4; at 90 degrees the cosine is almost 0 and the
// width becomes about 300, the old height.
float RotatedWidth(int width, int height, int angle)
{
    const float radians = static_cast<float>(angle * Pi / HalfTurnDegrees);
    return static_cast<float>(std::abs(width * std::cos(double(radians))) +
                              std::abs(height * std::sin(double(radians))));
}

} // namespace RotationChoice
