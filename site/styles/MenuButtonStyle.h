#pragma once

#include "ColorValues.h"
#include "Font.h"

#include <QString>
#include <QtGlobal>

class ByteReader;
class ByteWriter;

// The two settings of a drawn 3-D menu button that joining the buttons into
// one shape changes: the rounding factor and the set of corners it applies to
// (0 all, 1 left, 2 top, 3 right, 4 bottom, 5 top left, 6 top right,
// 7 bottom right, 8 bottom left).
struct ButtonCorners
{
    qint16 cornerFactor = 100;
    qint32 cornerSet = 0;
};

// The style of the main menu's buttons: the "mainMenu" rule of the style
// sheet, the main-menu variables of "settings.js" and the settings of the
// button images.  Unless the user made it his own (Custom), it takes the
// chosen model's "Main Menu" defaults.
class MenuButtonStyle
{
public:
    // The "mainMenu" rule for the site's menu type (0 vertical, 1 horizontal).
    QString Build_CSS(qint32 eMenuType) const;
    // Every field, the font as a copy of its own.
    void CopyProperties(const MenuButtonStyle &source);

    // The user's own settings are on; LoadSettings then changes nothing.
    bool Custom() const { return m_custom; }
    void setCustom(bool custom) { m_custom = custom; }
    // Room beside each button in pixels (stored in 32 bits).
    qint16 MARGIN() const;
    void setMARGIN(qint16 margin) { m_margin = margin; }
    qint16 BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(qint16 width) { m_borderWidth = width; }
    Colour BorderColor() const { return m_borderColor; }
    void setBorderColor(Colour colour) { m_borderColor = colour; }
    Colour BackColor() const { return m_backColor; }
    void setBackColor(Colour colour) { m_backColor = colour; }
    Colour BackOverColor() const { return m_backOverColor; }
    void setBackOverColor(Colour colour) { m_backOverColor = colour; }
    bool SwapColor() const { return m_swapColor; }
    void setSwapColor(bool swap) { m_swapColor = swap; }
    Colour FontColor() const { return m_fontColor; }
    void setFontColor(Colour colour) { m_fontColor = colour; }
    Colour FontOverColor() const { return m_fontOverColor; }
    void setFontOverColor(Colour colour) { m_fontOverColor = colour; }
    // The outside of an image button, transparent in the GIF.
    Colour TransparentColor() const { return m_transparentColor; }
    void setTransparentColor(Colour colour) { m_transparentColor = colour; }
    // The owned caption font, changed in place.
    ::Font &Font() { return m_font; }
    const ::Font &Font() const { return m_font; }
    // Setting a font takes only its name.
    void setFont(const ::Font &font) { m_font.name = font.name; }
    // 0 left, 1 center, 2 right, 3 justify.
    qint16 Align() const { return m_align; }
    void setAlign(qint16 align) { m_align = align; }
    qint16 FontStyle() const { return m_fontStyle; }
    void setFontStyle(qint16 style) { m_fontStyle = style; }
    bool AntiAlias() const { return m_antiAlias; }
    void setAntiAlias(bool antiAlias) { m_antiAlias = antiAlias; }
    // The buttons are drawn as images instead of styled text.
    bool BackAsImage() const { return m_backAsImage; }
    void setBackAsImage(bool asImage) { m_backAsImage = asImage; }

    // Shapes the corners of button currentItem of maxItems (from 1) so that the
    // buttons of the menu together form one shape.
    static void SetOneShape(ButtonCorners &corners, qint16 iShape, qint16 iCorner, qint32 meMenuType,
                            qint16 iCurItem, qint16 iMaxItems);

    qint16 Shape() const { return m_shape; }
    void setShape(qint16 shape) { m_shape = shape; }
    qint16 Style() const { return m_style; }
    void setStyle(qint16 style) { m_style = style; }
    qint16 Border() const { return m_border; }
    void setBorder(qint16 border) { m_border = border; }
    qint16 Light() const { return m_light; }
    void setLight(qint16 light) { m_light = light; }
    bool OneShape() const { return m_oneShape; }
    void setOneShape(bool oneShape) { m_oneShape = oneShape; }
    qint16 Corner() const { return m_corner; }
    void setCorner(qint16 corner) { m_corner = corner; }
    qint16 Gradient() const { return m_gradient; }
    void setGradient(qint16 gradient) { m_gradient = gradient; }
    qint16 Height() const { return m_height; }
    void setHeight(qint16 height) { m_height = height; }
    // The button images must be drawn again in the next test build; not saved.
    bool ReBuildBackImages() const { return m_reBuildBackImages; }
    void setReBuildBackImages(bool reBuild) { m_reBuildBackImages = reBuild; }
    // What the images in an output folder were last drawn for (the menu
    // build's own record: folder, menu type, names and captions); not saved,
    // not copied.
    const QString &ImagesDrawnFor() const { return m_imagesDrawnFor; }
    void setImagesDrawnFor(const QString &drawnFor) { m_imagesDrawnFor = drawnFor; }

    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);

    // The four main-menu lines of "settings.js", without a final line break.
    QString GetJSCode() const;
    // The model's defaults from section "Main Menu" of file ("" for none).
    void LoadSettings(const QString &sFileName);

private:
    QString borderRule(qint32 eMenuType) const;

    bool m_custom = false;
    qint32 m_margin = 0;
    qint16 m_borderWidth = 0;
    Colour m_borderColor = 0;
    Colour m_backColor = 0xFFFFFFFFu;
    Colour m_backOverColor = 0xFFFFFFFFu;
    bool m_swapColor = false;
    Colour m_fontColor = 0;
    Colour m_fontOverColor = 0;
    Colour m_transparentColor = RGBColour(178, 178, 184);
    ::Font m_font{QStringLiteral("Arial"), 8};
    qint16 m_align = 0;
    qint16 m_fontStyle = 0;
    bool m_antiAlias = false;
    bool m_backAsImage = false;
    qint16 m_shape = 0;
    qint16 m_style = 0;
    qint16 m_border = 0;
    qint16 m_light = 0;
    bool m_oneShape = false;
    qint16 m_corner = 100;
    qint16 m_gradient = 1;
    qint16 m_height = 0;
    bool m_reBuildBackImages = true;
    QString m_imagesDrawnFor;
};
