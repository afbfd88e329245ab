#pragma once

#include "ColorValues.h"
#include "Font.h"

#include <QString>
#include <QtGlobal>

class BuildContext;
class ByteReader;
class ByteWriter;
class PageObject;
class RenderHost;

// The box a page object is framed in on the generated page: an optional
// border and background, an optional title row (text, or a 3-D button
// picture of the title) and an optional description above or below the
// content, which sits aligned in its cell.  Every page object owns one.
class BoxStyle
{
public:
    BoxStyle();

    // The title picture must be rendered again at the next build.
    bool ReBuildTitleImage() const { return m_reBuildTitleImage; }
    void setReBuildTitleImage(bool reBuild) { m_reBuildTitleImage = reBuild; }
    // Background of the description and content cells; NoColor for none.
    Colour BackColor() const { return m_backColor; }
    void setBackColor(Colour colour) { m_backColor = colour; }
    // Also the transparent colour of the title picture.
    Colour BorderColor() const { return m_borderColor; }
    void setBorderColor(Colour colour) { m_borderColor = colour; }
    // 0 (no border) to 5 pixels.
    qint16 BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(qint16 width) { m_borderWidth = width; }
    // HAlignName and VAlignName codes of the content in its cell.
    qint16 AlignHorizontal() const { return m_alignHorizontal; }
    void setAlignHorizontal(qint16 align) { m_alignHorizontal = align; }
    qint16 AlignVertical() const { return m_alignVertical; }
    void setAlignVertical(qint16 align) { m_alignVertical = align; }

    // The box's table around object's HTMLCode for a content width of
    // contentWidth pixels (the page's object width less GetWidth).  A title
    // picture is measured and, when due, rendered on renderHost into
    // "images" of the build of context.
    QString Build_HTML(const PageObject &object, qint16 contentWidth, RenderHost &renderHost, BuildContext &context);
    // The width the frame adds: 0 for a plain box, else 10.
    qint16 GetWidth() const;
    // The height the frame adds around content of that width, measured on
    // renderHost.
    qint16 GetHeight(qint16 width, RenderHost &renderHost) const;

    // Empty: no title row.  Written into the page as typed.
    const QString &Title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    // The owned font, changed in place by the editors.
    ::Font &TitleFont() { return m_titleFont; }
    const ::Font &TitleFont() const { return m_titleFont; }
    // Copies only the font's name.
    void setTitleFont(const ::Font &font) { m_titleFont.name = font.name; }
    Colour TitleBackColor() const { return m_titleBackColor; }
    void setTitleBackColor(Colour colour) { m_titleBackColor = colour; }
    Colour TitleForeColor() const { return m_titleForeColor; }
    void setTitleForeColor(Colour colour) { m_titleForeColor = colour; }
    qint16 TitleAlign() const { return m_titleAlign; }
    void setTitleAlign(qint16 align) { m_titleAlign = align; }
    bool TitleAsImage() const { return m_titleAsImage; }
    void setTitleAsImage(bool asImage) { m_titleAsImage = asImage; }
    // The 3-D button codes of the title picture.
    qint16 TitleShape() const { return m_titleShape; }
    void setTitleShape(qint16 shape) { m_titleShape = shape; }
    qint16 TitleStyle() const { return m_titleStyle; }
    void setTitleStyle(qint16 style) { m_titleStyle = style; }
    qint16 TitleBorder() const { return m_titleBorder; }
    void setTitleBorder(qint16 border) { m_titleBorder = border; }
    qint16 TitleLight() const { return m_titleLight; }
    void setTitleLight(qint16 light) { m_titleLight = light; }
    // Empty: no description row.  Written into the page as typed.
    const QString &Description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    ::Font &DescriptionFont() { return m_descriptionFont; }
    const ::Font &DescriptionFont() const { return m_descriptionFont; }
    // Copies only the font's name.
    void setDescriptionFont(const ::Font &font) { m_descriptionFont.name = font.name; }
    Colour DescriptionColor() const { return m_descriptionColor; }
    void setDescriptionColor(Colour colour) { m_descriptionColor = colour; }
    // Position + 2 x alignment: Mod 2 is 0 above, 1 below the content; \ 2 is
    // the HAlignName code of the text.
    qint16 DescriptionAlign() const { return m_descriptionAlign; }
    void setDescriptionAlign(qint16 align) { m_descriptionAlign = align; }

    // The box's record inside its object's record.
    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);
    // The previous layout's shorter record (the alignments stood in the
    // object's own head); the fields it lacks keep their values.
    void GetFromFile_v3(ByteReader &file);

    // Every field, ReBuildTitleImage included; the fonts into this box's own.
    void CopyProperties(const BoxStyle &source);

    // The widest border the editor offers.
    static constexpr qint16 MaxBorderWidth = 5;

private:
    bool isPlain() const;
    bool titleIsPicture() const;
    qint16 measureText(const QString &text, const ::Font &font, qint16 width, RenderHost &renderHost) const;
    void renderTitlePicture(const PageObject &object, qint16 contentWidth, qint16 titleHeight,
                            RenderHost &renderHost, BuildContext &context);
    QString titleRow(const PageObject &object, qint16 contentWidth, RenderHost &renderHost, BuildContext &context);
    QString descriptionRow(qint16 width, const QString &sides, RenderHost &renderHost) const;
    QString contentRow(const PageObject &object, const QString &sides) const;
    QString borderValue() const;
    // The left, right and (for the box's last row) bottom borders that the
    // cells under a title picture draw; empty in every other case.
    QString sideBorders(bool bottom) const;

    Colour m_backColor = NoColor;
    Colour m_borderColor = RGBColour(198, 198, 198);
    qint16 m_borderWidth = 0;
    QString m_title;
    ::Font m_titleFont;
    Colour m_titleBackColor = 0;
    Colour m_titleForeColor = 0xFFFFFF;
    qint16 m_titleAlign = 0;
    bool m_titleAsImage = false;
    qint16 m_titleShape = 0;
    qint16 m_titleStyle = 0;
    qint16 m_titleBorder = 0;
    qint16 m_titleLight = 0;
    QString m_description;
    ::Font m_descriptionFont;
    Colour m_descriptionColor = 0;
    qint16 m_descriptionAlign = 1;
    qint16 m_alignHorizontal = 1;
    qint16 m_alignVertical = 0;
    bool m_reBuildTitleImage = true;
};
