/*
 * Replaces the characters that would end or change a value in its surroundings. Where contexts
 * nest, apply the innermost escape first: the string literal, then the address, then the
 * attribute, because the browser undoes the outermost first.
 */
#include "ScriptEscaping.h"

QString EscapeJsString(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        switch (c.unicode()) {
        case u'\\': escaped += QStringLiteral("\\\\"); break;
        case u'\'': escaped += QStringLiteral("\\'"); break;
        case u'"': escaped += QStringLiteral("\\\""); break;
        case u'\r': escaped += QStringLiteral("\\r"); break;
        case u'\n': escaped += QStringLiteral("\\n"); break;
        // Only a slash right behind "<" gets a backslash, so "a/b" stays as it is.
        case u'/':
            escaped += i > 0 && value.at(i - 1) == u'<' ? QStringLiteral("\\/") : QStringLiteral("/");
            break;
        default: escaped += c;
        }
    }
    return escaped;
}

QString EscapeHtmlAttribute(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        // Escaping "&" as well keeps a value that already looks like an entity from being decoded
        // into something else.
        case u'&': escaped += QStringLiteral("&amp;"); break;
        case u'"': escaped += QStringLiteral("&quot;"); break;
        case u'<': escaped += QStringLiteral("&lt;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

QString EscapeJavascriptUrl(const QString &code)
{
    QString escaped = code;
    return escaped.replace(QLatin1Char('%'), QStringLiteral("%25"));
}
