#pragma once

#include <QtGlobal>

// Conversions of fractions to the stored integer widths: to the nearest
// integer, a half going to the even neighbour (186.5 -> 186, 37.5 -> 38).
namespace Numeric {

// Nearest integer, halves to even; NaN gives 0.
double roundHalfEven(double value);

// roundHalfEven into 16 bits; throws AppError(Overflow) when it does not fit.
qint16 toInt16(double value);

// Clamps a wide value into 16 bits (where markup holds the number, not the file).
qint16 clampToInt16(qint64 value);

// Sums and products of non-negative counts that stop at the largest 64-bit
// value instead of overflowing: what a file claims of itself may be absurd.
qint64 saturatedSum(qint64 a, qint64 b);
qint64 saturatedProduct(qint64 a, qint64 b);

// Whether a wide value fits the 16-bit field it will be stored in.
constexpr bool fitsInt16(qint64 value) { return value >= -32768 && value <= 32767; }

} // namespace Numeric
