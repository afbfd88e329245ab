/*
 * Turns the main menu's button settings into a style rule and script variables, and stores them in
 * the project file. Build_CSS writes either a bare fixed-height box for image buttons or a fully
 * styled text button, whose border depends on the menu type and margin. SetOneShape works apart
 * from any instance: it looks up tables of shape numbers to decide which corners an end button
 * keeps rounded. LoadSettings overwrites part of the style from a model's file unless the style is
 * marked custom.
 */
#include "MenuButtonStyle.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "FontRecord.h"
#include "HtmlRoutines.h"
#include "ModelSettings.h"
#include "Numeric.h"
#include "StringRoutines.h"
#include "StyleText.h"

#include <vector>

namespace {

const QString Section = QStringLiteral("Main Menu");
constexpr int CellWidth = 120;

QString px(int value)
{
    return QString::number(value) + QStringLiteral("px");
}

bool isOneOf(qint16 shape, const std::vector<qint16> &shapes)
{
    for (qint16 s : shapes) {
        if (s == shape)
            return true;
    }
    return false;
}

// The corner set a first or last button takes for its shape, keyed by the
// shapes that round or cut the corners on its free side.
struct CornerSetRule
{
    qint32 cornerSet;
    std::vector<qint16> shapes;
};

// For one end of one menu kind: the shapes that round only the side joining
// the neighbour (their factor becomes the smallest) and the new corner sets.
struct EndRule
{
    std::vector<qint16> smallestFactorShapes;
    std::vector<CornerSetRule> cornerSets;
};

// Vertical menus have their free side at the top of the first button and at the bottom of the
// last, hence corner sets 2, 5 and 6 here and 4, 7 and 8 below. The tables hold vectors and are
// filled during static initialisation, so no other file's static initialiser may call SetOneShape.
const EndRule VerticalFirst{{3, 7, 9, 12, 16, 18}, {{2, {1, 2, 10, 11}}, {5, {4, 6, 13, 15}}, {6, {5, 8, 14, 17}}}};
const EndRule VerticalLast{{2, 6, 8, 11, 15, 17}, {{4, {1, 3, 10, 12}}, {8, {4, 7, 13, 16}}, {7, {5, 9, 14, 18}}}};
const EndRule HorizontalFirst{{5, 8, 9, 14, 17, 18},
                              {{1, {1, 4, 10, 13}}, {5, {2, 6, 11, 15}}, {8, {3, 7, 12, 16}}, {3, {5, 14}}}};
const EndRule HorizontalLast{{4, 6, 7, 13, 15, 16}, {{3, {1, 5, 10, 14}}, {6, {2, 8, 11, 17}}, {7, {3, 9, 12, 18}}}};

constexpr qint16 SmallestCornerFactor = 10;

// Sets the factor first, then takes the first corner set that lists the shape. For the first
// button of a vertical menu with corner 60, shape 2 keeps factor 60 and gets set 2, the top
// corners. Shape 3 gets factor 10 and is in no set, so cornerSet stays as the caller passed it; a
// shape number in none of the lists keeps both its corner and that set.
void applyEndRule(const EndRule &rule, ButtonCorners &corners, qint16 shape, qint16 corner)
{
    corners.cornerFactor = isOneOf(shape, rule.smallestFactorShapes) ? SmallestCornerFactor : corner;
    for (const CornerSetRule &set : rule.cornerSets) {
        if (isOneOf(shape, set.shapes)) {
            corners.cornerSet = set.cornerSet;
            return;
        }
    }
}

} // namespace

qint16 MenuButtonStyle::MARGIN() const
{
    // The project file holds 32 bits, so a margin read from it may not fit the 16 bits used here.
    return Numeric::clampToInt16(m_margin);
}

QString MenuButtonStyle::Build_CSS(qint32 eMenuType) const
{
    // Only a horizontal menu takes the margin out of the button's width: a margin of 10 gives
    // 110px, while a vertical menu stays at 120px.
    const int width = eMenuType == 1 ? CellWidth - MARGIN() : CellWidth;
    QString body;
    // An image button gets no padding, colours, font or border from this rule; overflow:hidden
    // cuts off what is taller than the stored height.
    if (m_backAsImage) {
        body = QStringLiteral(" height:") + px(m_height) + QStringLiteral("; overflow:hidden; ");
    } else {
        // Without a background colour the button shows what lies under it;
        // an empty declaration would only be dropped by the browser.
        body = QStringLiteral("padding:3px; ");
        if (m_backColor != NoColor)
            body += QStringLiteral("background-color: ") + ColorToHTML(m_backColor) + QLatin1Char(';');
        body += QStringLiteral("font:") + CssFontShorthand(m_font) + QStringLiteral("; color:")
               + ColorToHTML(m_fontColor) + QStringLiteral("; text-align:") + HAlignName(m_align)
               + QStringLiteral("; ");
        // A width of zero or less writes no border declaration at all.
        if (m_borderWidth > 0)
            body += borderRule(eMenuType);
    }
    return QStringLiteral(".mainMenu") + CRLF + QStringLiteral("{position: relative; cursor:hand; width:")
           + px(width) + QLatin1Char(';') + body + QLatin1Char('}') + CRLF;
}

QString MenuButtonStyle::borderRule(qint32 eMenuType) const
{
    const QString b = px(m_borderWidth);
    const QString colour = ColorToHTML(m_borderColor);
    // Buttons that touch share their borders: each leaves out the side towards
    // the next one, and the menu build closes the last.  A menu of another
    // type has no entries; it gets the plain full border.
    QString widths;
    // CSS lists the widths as top, right, bottom, left. With a width of 1 and no margin, a
    // horizontal menu gives "1px 0px 1px 1px", open on the right, and a vertical one "1px 1px 0px
    // 1px", open at the bottom. A positive margin separates the buttons, so each then gets its
    // full border.
    if (MARGIN() <= 0 && eMenuType == 1)
        widths = b + QStringLiteral(" 0px ") + b + QLatin1Char(' ') + b;
    else if (MARGIN() <= 0 && eMenuType == 0)
        widths = b + QLatin1Char(' ') + b + QStringLiteral(" 0px ") + b;
    else
        return QStringLiteral("border: ") + b + QStringLiteral(" solid ") + colour + QLatin1Char(';');
    return QStringLiteral("border-width: ") + widths + QStringLiteral(";border-style: solid; border-color: ")
           + colour + QLatin1Char(';');
}

void MenuButtonStyle::CopyProperties(const MenuButtonStyle &source)
{
    *this = source;
}

void MenuButtonStyle::SetOneShape(ButtonCorners &corners, qint16 iShape, qint16 iCorner, qint32 meMenuType,
                                qint16 iCurItem, qint16 iMaxItems)
{
    // A button between two others has no free end: it gets the smallest factor whatever its shape
    // and menu type, and its corner set is left alone. In a menu of five these are buttons 2 to 4.
    if (iCurItem > 1 && iCurItem < iMaxItems) {
        corners.cornerFactor = SmallestCornerFactor;
        return;
    }
    // For an end button of another menu type there is no table, so corners keeps the caller's
    // values.
    if (meMenuType != 0 && meMenuType != 1)
        return;
    const bool vertical = meMenuType == 0;
    if (iCurItem == 1)
        applyEndRule(vertical ? VerticalFirst : HorizontalFirst, corners, iShape, iCorner);
    else if (iCurItem == iMaxItems)
        applyEndRule(vertical ? VerticalLast : HorizontalLast, corners, iShape, iCorner);
}

// The record carries no field names or tags, so the order and width of each write must match
// GetFromFile exactly; a field added or moved on one side alone shifts everything read after it.
void MenuButtonStyle::PutInFile(ByteWriter &file) const
{
    file.writeBool16(m_custom);
    // The margin is written as stored, not through MARGIN(), so a value beyond 16 bits survives
    // loading and saving.
    file.writeInt32(m_margin);
    file.writeInt16(m_borderWidth);
    file.writeUInt32(m_borderColor);
    file.writeUInt32(m_backColor);
    file.writeUInt32(m_backOverColor);
    file.writeBool16(m_swapColor);
    file.writeUInt32(m_fontColor);
    file.writeUInt32(m_fontOverColor);
    file.writeUInt32(m_transparentColor);
    PutFontRecord(file, m_font);
    file.writeInt16(m_align);
    file.writeInt16(m_fontStyle);
    file.writeBool16(m_antiAlias);
    file.writeBool16(m_backAsImage);
    file.writeInt16(m_shape);
    file.writeInt16(m_style);
    file.writeInt16(m_border);
    file.writeInt16(m_light);
    file.writeBool16(m_oneShape);
    file.writeInt16(m_corner);
    file.writeInt16(m_gradient);
    file.writeInt16(m_height);
}

void MenuButtonStyle::GetFromFile(ByteReader &file)
{
    m_custom = file.readBool16();
    m_margin = file.readInt32();
    m_borderWidth = file.readInt16();
    m_borderColor = file.readUInt32();
    m_backColor = file.readUInt32();
    m_backOverColor = file.readUInt32();
    m_swapColor = file.readBool16();
    m_fontColor = file.readUInt32();
    m_fontOverColor = file.readUInt32();
    m_transparentColor = file.readUInt32();
    GetFontRecord(file, m_font);
    m_align = file.readInt16();
    m_fontStyle = file.readInt16();
    m_antiAlias = file.readBool16();
    m_backAsImage = file.readBool16();
    m_shape = file.readInt16();
    m_style = file.readInt16();
    m_border = file.readInt16();
    m_light = file.readInt16();
    m_oneShape = file.readBool16();
    m_corner = file.readInt16();
    m_gradient = file.readInt16();
    m_height = file.readInt16();
}

// Unlike Build_CSS, this neither looks at BackAsImage nor tests for NoColor: all four assignments
// are written, each with whatever ColorToHTML returns between the quotes.
QString MenuButtonStyle::GetJSCode() const
{
    return QStringLiteral("mainFntCol = \"") + ColorToHTML(m_fontColor) + QStringLiteral("\";") + CRLF
           + QStringLiteral("mainFntOverCol = \"") + ColorToHTML(m_fontOverColor) + QStringLiteral("\";") + CRLF
           + QStringLiteral("mainBackCol = \"") + ColorToHTML(m_backColor) + QStringLiteral("\";") + CRLF
           + QStringLiteral("mainOverCol = \"") + ColorToHTML(m_backOverColor) + QStringLiteral("\";");
}

// Resets only the fields assigned below; shape, corner, gradient, height, transparent colour and
// the other image settings keep their values when the model changes.
void MenuButtonStyle::LoadSettings(const QString &sFileName)
{
    if (m_custom)
        return;
    m_margin = 0;
    m_borderWidth = ReadIniWholeNumber(Section, QStringLiteral("BorWid"), QStringLiteral("0"), 2, sFileName);
    m_borderColor = ReadIniColour(Section, QStringLiteral("BorCol"), QStringLiteral("#000000"), 7, sFileName);
    m_backColor = ReadIniColour(Section, QStringLiteral("BackCol"), QString(), 7, sFileName);
    m_backOverColor = ReadIniColour(Section, QStringLiteral("BackOverCol"), QString(), 7, sFileName);
    m_fontColor = ReadIniColour(Section, QStringLiteral("FntCol"), QStringLiteral("#000000"), 7, sFileName);
    m_fontOverColor = ReadIniColour(Section, QStringLiteral("FntOverCol"), QStringLiteral("#000000"), 7, sFileName);
    ReadIniFont(Section, sFileName, m_font);
    // These two must follow ReadIniFont, so that the caption starts upright and not bold whatever
    // the model's font entry set.
    m_font.italic = false;
    m_font.bold = false;
    m_align = 0;
    // Goes back to styled text, so Build_CSS uses the colours, font and border just loaded, which
    // its image branch ignores.
    m_backAsImage = false;
}
