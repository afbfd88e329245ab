#pragma once

#include <QString>

// Steps through a style sheet's text as a browser's reader does, past
// comments, strings and escapes, for the rewrites of typed HTML's rules.
namespace CssScanning {

// Past the comment or the string that starts at at (a string ends at its
// quote or at the end of its line), or at itself; never past to.
[[nodiscard]] qsizetype pastCommentOrString(const QString &css, qsizetype at, qsizetype to);

// Where the first of stops stands outside brackets, strings, comments and
// escapes, from at on; to when none does.
[[nodiscard]] qsizetype nextStop(const QString &css, qsizetype at, qsizetype to, QLatin1StringView stops);

} // namespace CssScanning
