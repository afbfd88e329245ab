#pragma once

#include <QString>

// A PHP single-quoted string literal of value: inside such a literal only a
// backslash and the quote itself mean something, so escaping those two makes
// any text (a user name with a quote, a "$", a line break) reach the script
// exactly as typed and never end the literal early.
QString PhpSingleQuoted(const QString &value);
