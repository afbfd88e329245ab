/*
 * Converts a duration between half seconds and the text of its box.
 */
#include "TransitionDuration.h"

#include "NumberText.h"
#include "Numeric.h"

#include <algorithm>
#include <cmath>

namespace TransitionDuration {

QString Format(int halfSeconds)
{
    // The sign is kept apart because -5 / 10 is 0 and would lose it: -1 gives "-0,5".
    const int tenths = halfSeconds * 5;
    const QString sign = tenths < 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(std::abs(tenths) / 10) + QLatin1Char(',') + QString::number(std::abs(tenths) % 10);
}

int Parse(const QString &text)
{
    const double seconds = LeadingNumber(text);
    if (!std::isfinite(seconds))
        return seconds > 0 ? MaxHalfSeconds : MinHalfSeconds;
    // Clamped before the cast, so that a huge number still fits an int.
    const double halves = Numeric::roundHalfEven(std::clamp(seconds * 2, -1.0, MaxHalfSeconds + 1.0));
    return std::clamp(static_cast<int>(halves), MinHalfSeconds, MaxHalfSeconds);
}

} // namespace TransitionDuration
