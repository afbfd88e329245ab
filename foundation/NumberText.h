#pragma once

#include <QString>
#include <QtGlobal>

// Numbers as the user reads and types them: shown with the Italian locale,
// read from the start of a typed text.

// The number a typed text starts with: leading blanks skipped, an optional
// sign, digits, an optional decimal part after "," (the Italian separator) or
// ".", and an optional exponent; 0 when the text does not start with a number.
double LeadingNumber(const QString &text);

// A whole number in an edit box or a label: Italian locale, no grouping
// ("1024", "-12").
QString FormatNumber(qint64 value);
// A quantity with thousands grouped the Italian way ("1.234.567").
QString FormatGroupedNumber(qint64 value);
