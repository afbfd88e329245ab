#include "TypedHtmlStyle.h"

#include "StringRoutines.h"

#include <QStringList>

namespace TypedHtmlStyle {

namespace {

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

} // namespace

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
// Preformatted text and code are drawn in the site's own monospaced face,
// at the size browsers give their own (13 pixels in a text of 16), so that
// every browser draws them alike; within each other they keep their size.
QString rules(const QString &lastChild)
{
    QStringList selectors;
    QString chain = QLatin1Char('.') + ClassName;
    for (int depth = 1; depth <= EndDepth; ++depth) {
        chain += QStringLiteral(" > ") + lastChild;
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
    return endsWithText + CRLF + bullets + CRLF + tables + CRLF + cellEdges + CRLF + code + CRLF;
}

} // namespace TypedHtmlStyle
