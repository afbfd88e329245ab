#include "TypedHtmlStyle.h"

#include "CssScanning.h"
#include "StringRoutines.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace TypedHtmlStyle {

namespace {

using CssScanning::nextStop;
using CssScanning::pastCommentOrString;

// What keeps its bottom margin at the end of the text.  What stands in a
// line (a picture, a field, an embedded object) is placed in the line by
// its margins, which are no gap below the text.  A form keeps the margin
// below it as room for its fields: they are drawn in the visitor's own
// field font, which other browsers and systems draw a few pixels taller
// than the measurer does (the measurer stands a division for a form).
const QString KeepsItsMargin = QStringLiteral(
    ":not(img):not(input):not(select):not(textarea):not(button):not(object):not(embed):not(iframe):not(applet)"
    ":not(form):not([data-form])");

// Preformatted text.
const QString Preformatted = QStringLiteral(":where(pre, xmp, listing, plaintext)");

// What browsers draw in their own monospaced face.
const QString Monospaced = QStringLiteral(":where(pre, xmp, listing, plaintext, code, kbd, samp, tt)");

// Past the blanks and comments from at on.
qsizetype pastBlanks(const QString &css, qsizetype at, qsizetype to)
{
    while (at < to) {
        if (css[at].isSpace())
            ++at;
        else if (css[at] == QLatin1Char('/') && pastCommentOrString(css, at, to) != at)
            at = pastCommentOrString(css, at, to);
        else
            break;
    }
    return std::min(at, to);
}

// Where the element a selector picks may be given one more condition: at
// its end, before a pseudo-element.
qsizetype subjectEnd(const QString &selector)
{
    static const QRegularExpression pseudoElement(
        QStringLiteral("::|:(?:before|after|first-line|first-letter)\\b"), QRegularExpression::CaseInsensitiveOption);
    qsizetype compound = 0;
    for (qsizetype at = 0; at < selector.size();) {
        const qsizetype stop = nextStop(selector, at, selector.size(), QLatin1StringView(" >+~\t\r\n"));
        if (stop >= selector.size())
            break;
        compound = stop + 1;
        at = stop + 1;
    }
    const QRegularExpressionMatch found = pseudoElement.match(selector, compound);
    return found.hasMatch() ? found.capturedStart() : selector.size();
}

// A selector list whose selectors each pick only elements outside typed
// text; a condition of no weight, so that the rules keep their order.
QString selectorsOutside(const QString &list)
{
    static const QString outside = QStringLiteral(":where(:not(.") + ClassName + QStringLiteral(" *))");
    QStringList selectors;
    for (qsizetype at = 0; at <= list.size();) {
        const qsizetype comma = nextStop(list, at, list.size(), QLatin1StringView(","));
        QString selector = list.mid(at, comma - at);
        const QString trimmed = selector.trimmed();
        if (!trimmed.isEmpty()) {
            const qsizetype lead = selector.indexOf(trimmed);
            selector.insert(lead + subjectEnd(trimmed), outside);
        }
        selectors << selector;
        at = comma + 1;
    }
    return selectors.join(QLatin1Char(','));
}

// The rules from from on up to the "}" that ends their block, or the end.
qsizetype rulesOutside(const QString &css, qsizetype from, QString &out)
{
    qsizetype at = from;
    for (;;) {
        const qsizetype start = pastBlanks(css, at, css.size());
        out += QStringView(css).mid(at, start - at);
        at = start;
        if (at >= css.size())
            return at;
        if (css[at] == QLatin1Char('}')) {
            out += css[at];
            return at + 1;
        }
        const qsizetype open = nextStop(css, at, css.size(), QLatin1StringView(";{}"));
        if (open >= css.size() || css[open] != QLatin1Char('{')) {
            out += QStringView(css).mid(at, open - at);
            at = open;
            if (at < css.size() && css[at] == QLatin1Char(';'))
                out += css[at++];
            continue;
        }
        const QString prelude = css.mid(at, open - at);
        if (prelude.startsWith(QLatin1Char('@'))) {
            out += prelude + QLatin1Char('{');
            static const QRegularExpression group(QStringLiteral("^@(media|supports)\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
            if (group.match(prelude).hasMatch()) {
                at = rulesOutside(css, open + 1, out);
                continue;
            }
        } else {
            out += selectorsOutside(prelude) + QLatin1Char('{');
        }
        // The block as it stands, to its "}".
        qsizetype end = open + 1;
        for (int depth = 1; end < css.size() && depth > 0;) {
            const qsizetype stop = nextStop(css, end, css.size(), QLatin1StringView("{}"));
            if (stop >= css.size()) {
                end = stop;
                break;
            }
            depth += css[stop] == QLatin1Char('{') ? 1 : -1;
            end = stop + 1;
        }
        out += QStringView(css).mid(open + 1, end - open - 1);
        at = end;
    }
}

} // namespace

QString outsideTypedText(const QString &css)
{
    QString out;
    out.reserve(css.size() * 2);
    for (qsizetype at = 0; at < css.size();) {
        at = rulesOutside(css, at, out);
        // A "}" that closes nothing stays.
    }
    return out;
}

QString frameClasses(bool typed)
{
    return QStringLiteral("class=\"") + FrameClassName
           + (typed ? QLatin1Char(' ') + TypedFrameClassName : QString()) + QLatin1Char('"');
}

// The box of a text ends where its text ends.  The bottom margin of the
// block that ends it would be an empty band under the text, and so would
// the margins that meet it there: those of the blocks it ends (a list
// ending a division, a paragraph ending a quotation).  Margins between
// blocks stay; a margin the author sets in a style attribute outweighs the
// rule.
// Firefox draws a list's bullets in a font of its own, which makes every
// bulleted line a fraction of a pixel taller than the measurer's: they
// take the item's font, as in the other browsers.
// A page without a doctype gives a table the normal line height of its
// font, which each browser rounds its own way (Firefox's rows come out a
// fraction of a pixel taller, row after row): a typed table takes the line
// height of the text around it, a number every browser lays out alike.
// An author's rule for tables outweighs it, as it comes later.
// Firefox keeps the margins of preformatted text at the top and the end of
// a table cell, which other browsers drop there as they drop a paragraph's:
// no browser keeps them.
// A box's own table, which the box gives its height, takes no margin from a
// typed rule for tables: a margin would push it, and the text's last lines
// with it, out of the box.  Nor does it become a block that
// scrolls (a converter's rule for wide tables): a browser that draws
// scroll bars would narrow the text by one, and lengthen it, where it
// comes out a pixel taller than the box.  It keeps the box's width,
// whatever its text holds: a table laid out by its content would widen to
// the text's longest line, every paragraph would wrap there, and the box
// would hide the rest.
// Preformatted text and code are drawn in the site's own monospaced face,
// at the size browsers give their own (13 pixels in a text of 16), so that
// every browser draws them alike; within each other they keep their size.
QString rules()
{
    QStringList selectors;
    QString chain = QLatin1Char('.') + ClassName;
    for (int depth = 1; depth <= EndDepth; ++depth) {
        chain += QStringLiteral(" > :last-child");
        selectors << chain + KeepsItsMargin;
    }
    const QString endsWithText = selectors.join(QLatin1Char(',') + CRLF) + CRLF + QStringLiteral("{margin-bottom: 0}");
    const QString bullets = QLatin1Char('.') + ClassName + QStringLiteral(" li::marker") + CRLF
                            + QStringLiteral("{font-family: inherit}");
    const QString tables = QStringLiteral(":where(.") + ClassName + QStringLiteral(") table") + CRLF
                           + QStringLiteral("{line-height: inherit}");
    const QString monospaced = QStringLiteral(":where(.") + ClassName + QStringLiteral(") ") + Monospaced;
    const QString code = monospaced + CRLF + QStringLiteral("{font-family: \"") + MonospacedFamily
                         + QStringLiteral("\"; font-size: 0.8125em}") + CRLF
                         + monospaced + QLatin1Char(' ') + Monospaced + CRLF + QStringLiteral("{font-size: inherit}");
    const QString inCell = QStringLiteral(":where(.") + ClassName + QStringLiteral(") :where(td, th) > ") + Preformatted;
    const QString cellEdges = inCell + QStringLiteral(":first-child") + CRLF + QStringLiteral("{margin-top: 0}") + CRLF
                              + inCell + QStringLiteral(":last-child") + CRLF + QStringLiteral("{margin-bottom: 0}");
    const QString frame = QLatin1Char('.') + FrameClassName + CRLF
                          + QStringLiteral("{margin: 0 !important; display: table !important; overflow: visible !important; "
                                           "width: 100% !important}")
                          + CRLF + QLatin1Char('.') + TypedFrameClassName + CRLF
                          + QStringLiteral("{table-layout: fixed !important}");
    return endsWithText + CRLF + bullets + CRLF + tables + CRLF + frame + CRLF + cellEdges + CRLF + code + CRLF;
}

} // namespace TypedHtmlStyle
