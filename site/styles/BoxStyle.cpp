#include "BoxStyle.h"

#include "AppError.h"
#include "BuildContext.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "FontRecord.h"
#include "HtmlRoutines.h"
#include "Numeric.h"
#include "PageObject.h"
#include "ProjectString.h"
#include "ScriptEscaping.h"
#include "StyleText.h"
#include "Page.h"
#include "Site.h"
#include "RenderHost.h"
#include "StringRoutines.h"
#include "TypedHtmlStyle.h"

#include <algorithm>

namespace {


::Font boxFont()
{
    ::Font font;
    font.name = QStringLiteral("Tahoma");
    font.size = 8;
    return font;
}

// The style of the block that holds a title or description text in font,
// in a cell whose content is width pixels wide.  The block fills the cell
// exactly, its 5 pixels of padding a side included, so that the text's own
// alignment places it in the cell (a browser aligns a block's lines, never an
// inline box's), in quirks and in standards mode alike.  A plain text's
// lines are as high as the measurer lays them out; markup in the text may set
// a larger font, whose lines must grow with it.
QString textStyle(const QString &text, const ::Font &font, qint16 width, RenderHost &renderHost)
{
    const QString fontStyle = QStringLiteral("font:") + CssFontShorthand(font);
    QString style = QStringLiteral("padding:0px 5px; width:") + QString::number(std::max(0, width - 10))
                    + QStringLiteral("px; overflow:hidden; ") + fontStyle;
    if (!text.contains(QLatin1Char('<')))
        style += QStringLiteral("; line-height:") + QString::number(renderHost.GetLineHeight(fontStyle))
                 + QStringLiteral("px");
    return style;
}

// A title or description row's text: the block of textStyle in colour,
// aligned as align (an HAlignName code).
QString textBlock(const QString &text, const ::Font &font, Colour colour, qint16 align, qint16 width,
                  RenderHost &renderHost)
{
    return QStringLiteral("<div style=\"") + textStyle(text, font, width, renderHost) + QStringLiteral("; color:")
           + ColorToHTML(colour) + QStringLiteral("; text-align:") + HAlignName(align) + QStringLiteral("\">") + text
           + QStringLiteral("</div>");
}

QString colourAttribute(Colour colour)
{
    return colour == NoColor ? QString() : QStringLiteral(" bgcolor=\"") + ColorToHTML(colour) + QLatin1Char('"');
}

QString pageKeyOf(const PageObject &object)
{
    return object.Page() ? object.Page()->Key() : QString();
}

// The title picture's name in the site, "/"-separated.
QString titlePictureName(const PageObject &object)
{
    return QStringLiteral("images/") + pageKeyOf(object) + QLatin1Char('_') + object.Key()
           + QStringLiteral("_tbg.gif");
}

bool siteMakesTestBuild(const PageObject &object)
{
    const Site *site = object.Page() ? object.Page()->Site() : nullptr;
    return site && site->BuildTest();
}

} // namespace

BoxStyle::BoxStyle()
    : m_titleFont(boxFont())
    , m_descriptionFont(boxFont())
{
}

bool BoxStyle::isPlain() const
{
    return m_title.isEmpty() && m_backColor == NoColor && m_borderWidth == 0;
}

bool BoxStyle::titleIsPicture() const
{
    return !m_title.isEmpty() && m_titleAsImage;
}

qint16 BoxStyle::GetWidth() const
{
    return isPlain() ? 0 : 10;
}

qint16 BoxStyle::measureText(const QString &text, const ::Font &font, qint16 width, RenderHost &renderHost) const
{
    return Numeric::toInt16(renderHost.GetDivSize(textStyle(text, font, width, renderHost), text, true));
}

qint16 BoxStyle::GetHeight(qint16 width, RenderHost &renderHost) const
{
    qint32 height = GetWidth();
    if (!m_title.isEmpty())
        height += measureText(m_title, m_titleFont, width, renderHost) + 10;
    if (!m_description.isEmpty())
        height += measureText(m_description, m_descriptionFont, width, renderHost) + 10;
    return Numeric::toInt16(height);
}

QString BoxStyle::borderValue() const
{
    return QString::number(m_borderWidth) + QStringLiteral("px solid ") + ColorToHTML(m_borderColor);
}

QString BoxStyle::sideBorders(bool bottom) const
{
    if (!titleIsPicture() || m_borderWidth <= 0)
        return QString();
    const QString border = borderValue();
    QString sides = QStringLiteral(" style=\"border-left: ") + border + QStringLiteral("; border-right: ") + border
                    + QLatin1Char(';');
    if (bottom)
        sides += QStringLiteral(" border-bottom: ") + border;
    return sides + QLatin1Char('"');
}

QString BoxStyle::descriptionRow(qint16 width, const QString &sides, RenderHost &renderHost) const
{
    return QStringLiteral("<tr><td") + colourAttribute(m_backColor) + sides + QLatin1Char('>')
           + textBlock(m_description, m_descriptionFont, m_descriptionColor, m_descriptionAlign / 2, width, renderHost)
           + QStringLiteral("</td></tr>") + CRLF;
}

void BoxStyle::renderTitlePicture(const PageObject &object, qint16 contentWidth, qint16 titleHeight,
                                     RenderHost &renderHost, BuildContext &context)
{
    const QString path = context.outputPath(titlePictureName(object));
    if (path.isEmpty())
        throw AppError(AppError::BadFileName, titlePictureName(object));
    // Exactly as wide as the box and 5 pixels taller than the title's text.
    renderHost.btnButton.resize(contentWidth + 10, titleHeight + 5);
    RenderHost::Button3D_Set(renderHost.btnButton, m_borderColor, m_titleBackColor, m_titleBackColor, false,
                           m_titleShape, m_titleStyle, m_titleBorder, m_titleLight, 85, 1, m_title, &m_titleFont,
                           m_titleForeColor, m_titleForeColor, m_titleAlign, 0, true);
    qint32 state = 0;
    renderHost.Button3D_Save(path, state);
    m_reBuildTitleImage = false;
}

QString BoxStyle::titleRow(const PageObject &object, qint16 contentWidth, RenderHost &renderHost,
                           BuildContext &context)
{
    if (!titleIsPicture())
        return QStringLiteral("<tr><td") + colourAttribute(m_titleBackColor) + QLatin1Char('>')
               + textBlock(m_title, m_titleFont, m_titleForeColor, m_titleAlign, contentWidth, renderHost)
               + QStringLiteral("</td></tr>") + CRLF;
    const qint16 titleHeight = measureText(m_title, m_titleFont, contentWidth, renderHost);
    // A test build keeps an unchanged picture from an earlier build.
    if (!siteMakesTestBuild(object) || m_reBuildTitleImage)
        renderTitlePicture(object, contentWidth, titleHeight, renderHost, context);
    else
        context.noteWritten(titlePictureName(object));
    return QStringLiteral("<tr><td height=\"") + QString::number(titleHeight + 5) + QStringLiteral("\" background=\"")
           + EscapeHtmlAttribute(titlePictureName(object)) + QStringLiteral("\"></td></tr>") + CRLF;
}

QString BoxStyle::contentRow(const PageObject &object, const QString &sides) const
{
    // A text object aligns its own paragraphs.
    const QString align = object.ObjType() == ObjKind::Text
                              ? QString()
                              : QStringLiteral(" align=\"") + HAlignName(m_alignHorizontal) + QLatin1Char('"');
    return QStringLiteral("<tr><td height=\"100%\"") + colourAttribute(m_backColor) + QStringLiteral(" valign=\"")
           + VAlignName(m_alignVertical) + QLatin1Char('"') + align + sides + QLatin1Char('>') + CRLF + CRLF
           + object.HTMLCode() + QStringLiteral("</td></tr>");
}

QString BoxStyle::Build_HTML(const PageObject &object, qint16 contentWidth, RenderHost &renderHost,
                             BuildContext &context)
{
    // Under a title picture the picture is the top edge and the cells draw
    // the other three sides, so the table itself has no border.
    const QString tableStyle = m_borderWidth > 0 && !titleIsPicture()
                                   ? QStringLiteral("style=\"border: ") + borderValue() + QLatin1Char('"')
                                   : QString();
    const int padding = isPlain() ? 0 : 5 - m_borderWidth;
    QString html = QStringLiteral("<table ") + TypedHtmlStyle::frameClasses(object.HoldsTypedHtml())
                   + QStringLiteral(" border=\"0\" cellpadding=\"") + QString::number(padding)
                   + QStringLiteral("\" cellspacing=\"0\" width=\"100%\" height=\"100%\" ") + tableStyle
                   + QLatin1Char('>');
    if (!m_title.isEmpty())
        html += titleRow(object, contentWidth, renderHost, context);
    const bool hasDescription = !m_description.isEmpty();
    const bool descriptionAbove = hasDescription && m_descriptionAlign % 2 == 0;
    const bool descriptionBelow = hasDescription && m_descriptionAlign % 2 == 1;
    if (descriptionAbove)
        html += descriptionRow(contentWidth, sideBorders(false), renderHost);
    html += contentRow(object, sideBorders(!descriptionBelow));
    if (descriptionBelow)
        html += descriptionRow(contentWidth, sideBorders(true), renderHost);
    return html + QStringLiteral("</table>");
}

void BoxStyle::PutInFile(ByteWriter &file) const
{
    file.writeUInt32(m_backColor);
    file.writeUInt32(m_borderColor);
    file.writeInt16(m_borderWidth);
    PutString(file, m_title);
    PutFontRecord(file, m_titleFont);
    file.writeUInt32(m_titleBackColor);
    file.writeUInt32(m_titleForeColor);
    file.writeInt16(m_titleAlign);
    file.writeBool16(m_titleAsImage);
    file.writeInt16(m_titleShape);
    file.writeInt16(m_titleStyle);
    file.writeInt16(m_titleBorder);
    file.writeInt16(m_titleLight);
    PutString(file, m_description);
    PutFontRecord(file, m_descriptionFont);
    file.writeUInt32(m_descriptionColor);
    file.writeInt16(m_descriptionAlign);
    file.writeInt16(m_alignHorizontal);
    file.writeInt16(m_alignVertical);
}

void BoxStyle::GetFromFile(ByteReader &file)
{
    m_backColor = file.readUInt32();
    m_borderColor = file.readUInt32();
    // Border and padding share 5 pixels a side: a wider border would break
    // both the padding and the width the page layout reserves.
    m_borderWidth = std::clamp<qint16>(file.readInt16(), 0, MaxBorderWidth);
    GetString(file, m_title);
    GetFontRecord(file, m_titleFont);
    m_titleBackColor = file.readUInt32();
    m_titleForeColor = file.readUInt32();
    m_titleAlign = file.readInt16();
    m_titleAsImage = file.readBool16();
    m_titleShape = file.readInt16();
    m_titleStyle = file.readInt16();
    m_titleBorder = file.readInt16();
    m_titleLight = file.readInt16();
    GetString(file, m_description);
    GetFontRecord(file, m_descriptionFont);
    m_descriptionColor = file.readUInt32();
    m_descriptionAlign = file.readInt16();
    m_alignHorizontal = file.readInt16();
    m_alignVertical = file.readInt16();
}

void BoxStyle::GetFromFile_v3(ByteReader &file)
{
    const bool hasBackColor = file.readInt16() != 0;
    m_backColor = file.readUInt32();
    if (!hasBackColor)
        m_backColor = NoColor;
    m_borderColor = file.readUInt32();
    m_borderWidth = std::clamp<qint16>(file.readInt16(), 0, MaxBorderWidth);
    GetString(file, m_title);
    GetFontRecord(file, m_titleFont);
    const bool hasTitleBackColor = file.readInt16() != 0;
    m_titleBackColor = file.readUInt32();
    if (!hasTitleBackColor)
        m_titleBackColor = NoColor;
    m_titleForeColor = file.readUInt32();
    // The remainder keeps the sign of the value read, as the old reader had it.
    m_titleAlign = static_cast<qint16>(file.readInt16() % 3);
}

void BoxStyle::CopyProperties(const BoxStyle &source)
{
    *this = source;
}
