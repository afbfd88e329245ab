#pragma once

#include <QString>

// Escaping of values by the context the generated page puts them in.  Links,
// menus and every other piece of generated script share these, so that a
// value typed by the user reaches the script exactly as typed.

// For a value between quotes of a JavaScript string literal (either quote):
// backslash, both quotes, carriage return and line feed are escaped, and "</"
// becomes "<\/" so that the value can never close an enclosing script block.
QString EscapeJsString(const QString &value);

// For a value inside a double-quoted HTML attribute: "&", the double quote
// and "<" become entities.  The browser decodes them before the value is used
// (also before a handler or a "javascript:" address runs).
QString EscapeHtmlAttribute(const QString &value);

// For script written after "javascript:" in an address: browsers
// percent-decode such an address before running it, so "%" becomes "%25" and
// the script receives its text unchanged.
QString EscapeJavascriptUrl(const QString &code);
