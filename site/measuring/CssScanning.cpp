/*
 * Finds delimiters in a range of CSS text, with nextStop asking pastCommentOrString at each
 * position before it weighs escapes, brackets or stops.
 */
#include "CssScanning.h"

namespace CssScanning {

qsizetype pastCommentOrString(const QString &css, qsizetype at, qsizetype to)
{
    const QChar c = css[at];
    if (c == QLatin1Char('/') && at + 1 < to && css[at + 1] == QLatin1Char('*')) {
        const qsizetype end = css.indexOf(QLatin1String("*/"), at + 2);
        return end < 0 || end + 2 > to ? to : end + 2;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        for (qsizetype i = at + 1; i < to; ++i) {
            // An escaped quote or line end does not end the string.
            if (css[i] == QLatin1Char('\\'))
                ++i;
            else if (css[i] == c || css[i] == QLatin1Char('\n'))
                return i + 1;
        }
        return to;
    }
    return at;
}

qsizetype nextStop(const QString &css, qsizetype at, qsizetype to, QLatin1StringView stops)
{
    int depth = 0;
    while (at < to) {
        const qsizetype past = pastCommentOrString(css, at, to);
        if (past != at) {
            at = past;
            continue;
        }
        const QChar c = css[at];
        if (c == QLatin1Char('\\')) {
            // This may overshoot to; the loop then ends and to is returned.
            at += 2;
            continue;
        }
        // Both bracket kinds share one depth: with ";" as the stop, "a(;);b" gives 4. An unmatched
        // closing bracket can itself be a stop.
        if (c == QLatin1Char('(') || c == QLatin1Char('['))
            ++depth;
        else if ((c == QLatin1Char(')') || c == QLatin1Char(']')) && depth > 0)
            --depth;
        else if (depth == 0 && stops.contains(c))
            return at;
        ++at;
    }
    return to;
}

} // namespace CssScanning
