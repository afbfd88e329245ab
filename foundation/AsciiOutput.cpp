/*
 * Copies ASCII unchanged and rewrites every other character outside PHP blocks as an escape its
 * surroundings can decode. GeneratedFileAsAscii picks the conversion by file extension.
 * PhpPageAsAscii cuts out the PHP blocks and passes the stretches between them to HtmlAsAscii,
 * which in turn finds script and style elements and converts their content in its own context. All
 * escapes are made in appendEscaped, which may move the caller's index onto the second half of a
 * surrogate pair, so the loops still step on by one afterwards.
 */
#include "AsciiOutput.h"

#include "PathRoutines.h"

namespace {

constexpr char16_t FirstNonAscii = 0x80;

enum class Context { Html, Script, Style };

// The code point at i, moving i past a surrogate pair.
char32_t codePointAt(const QString &text, qsizetype &i)
{
    const QChar c = text.at(i);
    // The index is left on the low surrogate, not beyond it. A surrogate without its partner, also
    // at the text's end, is returned as its own value.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(++i));
    return c.unicode();
}

// The width is a minimum, filled with zeros: 0xE9 gives "00E9" for width 4 and "E9" for width 0.
QString hex(uint value, int width)
{
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

void appendEscaped(QString &out, const QString &text, qsizetype &i, Context context)
{
    const QChar c = text.at(i);
    if (context == Context::Script) {
        // A script reads a pair of surrogates as one character; each is a
        // \u escape of its own.
        out += QStringLiteral("\\u") + hex(c.unicode(), 4);
        return;
    }
    const char32_t code = codePointAt(text, i);
    // The blank ends the escape. Without it a following letter such as "a" would be read as one
    // more hex digit.
    if (context == Context::Style)
        out += QLatin1Char('\\') + hex(code, 0) + QLatin1Char(' ');
    else
        out += QStringLiteral("&#") + QString::number(quint32(code)) + QLatin1Char(';');
}

QString asAscii(const QString &text, Context context)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).unicode() < FirstNonAscii)
            out += text.at(i);
        else
            appendEscaped(out, text, i, context);
    }
    return out;
}

bool startsWithAt(const QString &text, qsizetype at, QLatin1StringView word)
{
    return QStringView(text).mid(at).startsWith(word, Qt::CaseInsensitive);
}

// The element whose content is raw text ("script", "style") that opens at
// at, if one does: its name, or "".
QLatin1StringView rawTextElementAt(const QString &text, qsizetype at)
{
    for (const QLatin1StringView name : {QLatin1StringView("<script"), QLatin1StringView("<style")}) {
        if (!startsWithAt(text, at, name))
            continue;
        // The character after the name decides, so that a longer name such as "<scripts" is not
        // taken for a script element. The name is returned without its "<", ready for closingTag.
        const qsizetype after = at + name.size();
        if (after >= text.size())
            return {};
        const QChar next = text.at(after);
        if (next.isSpace() || next == u'>' || next == u'/')
            return name.sliced(1);
        return {};
    }
    return {};
}

// The position just past the ">" that ends the tag opening at at (quoted
// attribute values may hold ">"); the text's end when none does.
qsizetype tagEnd(const QString &text, qsizetype at)
{
    // Holds the quote that opened the current value, null outside one. The other kind of quote
    // inside it is plain text, and in <script title="a>b"> only the second ">" ends the tag.
    QChar quote;
    for (qsizetype i = at; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return text.size();
}

// Where "</name" begins at or after from; the text's end when it never does.
qsizetype closingTag(const QString &text, qsizetype from, QLatin1StringView name)
{
    // The position found is that of the "<", so the closing tag itself is left to the caller. An
    // element never closed takes in the rest of the text.
    const QString closing = QStringLiteral("</") + name;
    const qsizetype found = text.indexOf(closing, from, Qt::CaseInsensitive);
    return found < 0 ? text.size() : found;
}

} // namespace

QString HtmlAsAscii(const QString &html)
{
    QString out;
    out.reserve(html.size());
    qsizetype i = 0;
    while (i < html.size()) {
        if (html.at(i) == u'<') {
            const QLatin1StringView element = rawTextElementAt(html, i);
            if (!element.isEmpty()) {
                const qsizetype contentStart = tagEnd(html, i);
                const qsizetype contentEnd = closingTag(html, contentStart, element);
                // The opening tag is converted apart from the content, because its attributes
                // decode character references even on a script or style element.
                out += asAscii(html.mid(i, contentStart - i), Context::Html);
                out += asAscii(html.mid(contentStart, contentEnd - contentStart),
                               element == QLatin1StringView("script") ? Context::Script : Context::Style);
                // Goes on at the closing tag, which is copied as ordinary HTML; "</script" does
                // not match "<script", so it opens no new element. The index always advances,
                // since the content starts beyond the "<".
                i = contentEnd;
                continue;
            }
        }
        if (html.at(i).unicode() < FirstNonAscii)
            out += html.at(i);
        else
            appendEscaped(out, html, i, Context::Html);
        ++i;
    }
    return out;
}

QString PhpPageAsAscii(const QString &page)
{
    QString out;
    qsizetype i = 0;
    while (i < page.size()) {
        const qsizetype open = page.indexOf(QStringLiteral("<?"), i);
        const qsizetype htmlEnd = open < 0 ? page.size() : open;
        out += HtmlAsAscii(page.mid(i, htmlEnd - i));
        if (open < 0)
            break;
        // The search starts after the "<?", so that the question mark of "<?>" cannot serve as
        // both opening and closing. A block left open runs to the end of the page.
        const qsizetype close = page.indexOf(QStringLiteral("?>"), open + 2);
        const qsizetype phpEnd = close < 0 ? page.size() : close + 2;
        out += page.mid(open, phpEnd - open);
        i = phpEnd;
    }
    return out;
}

// Nothing is parsed, so characters in comments are escaped just like those in strings.
QString ScriptAsAscii(const QString &script)
{
    return asAscii(script, Context::Script);
}

QString StyleSheetAsAscii(const QString &css)
{
    return asAscii(css, Context::Style);
}

// The extension is compared without a dot. Text of another kind is returned as it is, with any
// non-ASCII characters it holds.
QString GeneratedFileAsAscii(const QString &fileName, const QString &text)
{
    const QString extension = GetFileExt(fileName);
    if (extension == QLatin1String("html") || extension == QLatin1String("htm"))
        return HtmlAsAscii(text);
    if (extension == QLatin1String("php"))
        return PhpPageAsAscii(text);
    if (extension == QLatin1String("js"))
        return ScriptAsAscii(text);
    if (extension == QLatin1String("css"))
        return StyleSheetAsAscii(text);
    return text;
}
