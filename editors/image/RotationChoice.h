#pragma once

#include <QtGlobal>

// The image editor's four rotation options and the angle each hands to the
// imaging surface, which is also the angle the image object stores in
// Rotate.  The surface turns counter-clockwise, so "90 gradi" (a quarter
// clockwise, as the user sees it) hands over 270 and "270 gradi" 90.
namespace RotationChoice {

// The options in their order on the panel [optRotate(0) .. optRotate(3)].
enum Option : int {
    NoRotation = 0, // "Nessuna"
    Clockwise90 = 1, // "90 gradi"
    Clockwise270 = 2, // "270 gradi"
    FreeAngle = 3,   // "Libera": the angle typed in its box
};

// The range and the arrows' step of the free angle's box.
constexpr int MinFreeAngle = 0;
constexpr int MaxFreeAngle = 360;
constexpr int FreeAngleStep = 15;

// The angle the option hands to the surface and stores.
qint16 AngleOf(Option option, int freeAngle);

// What reopens a stored angle: 0, 270 and 90 select their options (so a
// free angle of 90 reopens as "270 gradi"); any other angle is a free one.
struct Choice
{
    Option option = NoRotation;
    int freeAngle = 0; // meaningful for FreeAngle only

    bool operator==(const Choice &) const = default;
};
Choice FromStored(qint16 rotate);

// |W cos a| + |H sin a| for a width x height picture turned by angle
// degrees, in single precision as the editor's scale factor has always
// been worked out: the width of the turned picture in its own pixels.
float RotatedWidth(int width, int height, int angle);

} // namespace RotationChoice
