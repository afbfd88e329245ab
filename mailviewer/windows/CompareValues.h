#pragma once

#include <QCollator>
#include <QVariant>

// The order of two values of a message list column: -1 when a comes before
// b, 0 when they are equal, 1 when it comes after.  The kind of a decides:
// integers compare as 64-bit numbers, floating-point numbers and dates as
// such, texts by the user's locale (letter case counting), so that "a"
// comes before "B".  Values of any other kind are equal.  A b that cannot be
// taken as a's kind throws AppError(TypeMismatch).
int CompareValues(const QVariant &a, const QVariant &b);

// The order CompareValues gives texts, as a collator (for sort keys).
QCollator ListCollator();
