/*
 * Narrows numbers by three policies: toInt16() throws, clampToInt16() stops at the nearer bound,
 * and the saturated functions stop at the top.
 */
#include "Numeric.h"

#include "AppError.h"

#include <QtNumeric>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Numeric {

double roundHalfEven(double value)
{
    // Without this, NaN would pass toInt16()'s range check, as both comparisons are false for it,
    // and reach an undefined cast.
    if (std::isnan(value))
        return 0;
    // nearbyint follows the current rounding mode, which is to-nearest-even.
    return std::nearbyint(value);
}

qint16 toInt16(double value)
{
    const double r = roundHalfEven(value);
    // Tested after rounding: 32767.4 fits as 32767, while 32767.5 goes to 32768 and throws.
    if (r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max())
        throw AppError(AppError::Overflow);
    return static_cast<qint16>(r);
}

qint16 clampToInt16(qint64 value)
{
    return static_cast<qint16>(std::clamp<qint64>(value, std::numeric_limits<qint16>::min(),
                                                  std::numeric_limits<qint16>::max()));
}

qint64 saturatedSum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    return qAddOverflow(a, b, &sum) ? std::numeric_limits<qint64>::max() : sum;
}

qint64 saturatedProduct(qint64 a, qint64 b)
{
    qint64 product = 0;
    return qMulOverflow(a, b, &product) ? std::numeric_limits<qint64>::max() : product;
}

} // namespace Numeric
