#pragma once

#include <QString>

// A PHP single-quoted string literal of value: inside such a literal only a
// backslash and the quote itself mean something, so escaping those two makes
// any text (a user name with a quote, a "$", a line break) reach the script
// exactly as typed and never end the literal early.
QString PhpSingleQuoted(const QString &value);

// The statement every PHP file of the site runs before any output: PHP
// labels what it sends with its own default_charset (UTF-8 on ordinary
// hosting), which outweighs the pages' declaration of their Windows-1252.
QString PhpCharsetHeader();
