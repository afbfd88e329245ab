/*
 * Quotes text for PHP in one pass, a backslash going before each backslash or quote: it's becomes
 * 'it\'s'.
 */
#include "PhpLiteral.h"

QString PhpSingleQuoted(const QString &value)
{
    QString literal;
    literal.reserve(value.size() + 2);
    literal += QLatin1Char('\'');
    for (const QChar ch : value) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('\''))
            literal += QLatin1Char('\\');
        literal += ch;
    }
    literal += QLatin1Char('\'');
    return literal;
}
