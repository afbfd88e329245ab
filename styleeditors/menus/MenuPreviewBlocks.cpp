/*
 * Builds the HTML text for two menu previews, each as a style block for the page's head and a
 * table of five sample links for its body. The functions keep no state: each result comes from the
 * arguments and the caption text. The class names written by a head function are the ones its body
 * function puts on the links, so the two must change together.
 */
#include "MenuPreviewBlocks.h"

#include "ColorValues.h"
#include "MenuLevelStyle.h"
#include "PreviewPage.h"
#include "StringRoutines.h"
#include "StyleText.h"
#include "SubMenuStyle.h"
#include "UiTexts.h"

namespace MenuPreviewBlocks {

namespace {

constexpr int ItemCount = 5;
constexpr int PageText = 3022;

// Opens a table, a row and a cell that TableEnd closes, so a body must append both.
const QString TableStart =
    QStringLiteral("<table align=\"center\" border=\"0\" height=\"100%\"><tr><td valign=\"middle\">");
const QString TableEnd = QStringLiteral("</td></tr></table>");

// "italic " and "bold " as they apply, the whole point size, "pt " and the name.
QString fontValue(const Font &font)
{
    // The CSS font shorthand wants style and weight before the size, and the family last: a bold
    // italic font of 10 points gives "italic bold 10pt " and its name.
    QString text;
    if (font.italic)
        text += QStringLiteral("italic ");
    if (font.bold)
        text += QStringLiteral("bold ");
    return text + WholePoints(font) + QStringLiteral("pt ") + PreviewPage::CssFontName(font.name);
}

QString itemText(int n)
{
    return GetResText(PageText) + QLatin1Char(' ') + QString::number(n);
}

} // namespace

QString LevelHead(const MenuLevelStyle &style)
{
    const QString border = QString::number(style.BorderWidth());
    // The three border widths are top, sides and bottom. A width of 2 gives "2px 2px 0px": the
    // next item's top border closes each item. The hover rule changes colours only, so an item
    // keeps its size under the pointer.
    return QStringLiteral("<style type=\"text/css\">.levelMenu {font: ") + fontValue(style.Font())
           + QStringLiteral("; color:") + ColorToHTML(style.FontColor()) + QLatin1Char(';')
           + QStringLiteral("border-width: ") + border + QStringLiteral("px ") + border
           + QStringLiteral("px 0px ; border-style: solid; border-color: ") + ColorToHTML(style.BorderColor())
           + QLatin1Char(';') + QStringLiteral("width:") + QString::number(style.Width())
           + QStringLiteral("px; padding: 3px; text-decoration:none;") + QStringLiteral("background-color: ")
           + ColorToHTML(style.BackColor()) + QStringLiteral(";}") + CRLF + QStringLiteral(".levelMenu:hover {")
           + QStringLiteral("color: ") + ColorToHTML(style.FontOverColor()) + QLatin1Char(';')
           + QStringLiteral("background-color: ") + ColorToHTML(style.BackOverColor()) + QStringLiteral(";}") + CRLF
           + QStringLiteral("</style>") + CRLF;
}

QString LevelBody(const MenuLevelStyle &style)
{
    QString body = TableStart;
    for (int n = 1; n <= ItemCount; ++n) {
        body += QStringLiteral("<a href=\"#\" class=\"levelMenu\" ");
        // No item follows the last one, so an inline style, which overrides the class rule, gives
        // it the bottom border.
        if (n == ItemCount)
            body += QStringLiteral("style=\"border-bottom-width: ") + QString::number(style.BorderWidth())
                    + QStringLiteral("px\"");
        body += QStringLiteral("><div>") + itemText(n) + QStringLiteral("</div></a><br>") + CRLF;
    }
    return body + TableEnd;
}

QString SubHead(const SubMenuStyle &style)
{
    // The built site's own rules, so that the sample items are the column's
    // rows; only the font's name is escaped for its place in the page.
    SubMenuStyle shown = style;
    // The name is replaced in a local copy, so the caller's style keeps the unescaped one.
    shown.Font().name = PreviewPage::CssFontName(style.Font().name);
    return QStringLiteral("<style type=\"text/css\">") + CRLF + shown.Rules() + QStringLiteral("</style>") + CRLF;
}

QString SubBody(const QString &bulletSource)
{
    // As the built column writes its entries: one block each, no line breaks.
    QString body = TableStart;
    for (int n = 1; n <= ItemCount; ++n) {
        body += QStringLiteral("<a href=\"#\" class=\"subMenu\">");
        // An empty source writes no img element at all, rather than one with an empty address.
        if (!bulletSource.isEmpty())
            body += QStringLiteral("<img src=\"") + PreviewPage::AttributeText(bulletSource) + QStringLiteral("\" align=\"left\" border=\"0\">");
        body += itemText(n) + QStringLiteral("</a>") + CRLF;
    }
    return body + TableEnd;
}

} // namespace MenuPreviewBlocks
