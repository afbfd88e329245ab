/*
 * Produces PHP source text: a charset statement guarded against output already sent, and an
 * escaped string literal.
 */
#include "PhpLiteral.h"

QString PhpCharsetHeader()
{
    return QStringLiteral("if (!headers_sent()) header('Content-Type: text/html; charset=windows-1252');");
}

QString PhpSingleQuoted(const QString &value)
{
    QString literal;
    literal.reserve(value.size() + 2);
    literal += QLatin1Char('\'');
    for (const QChar ch : value) {
        // The text it's comes out as 'it\'s'.
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('\''))
            literal += QLatin1Char('\\');
        literal += ch;
    }
    literal += QLatin1Char('\'');
    return literal;
}
