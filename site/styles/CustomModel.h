#pragma once

#include "ColorValues.h"
#include "Font.h"

#include <QString>
#include <QtGlobal>

class ByteReader;
class ByteWriter;

// The user's own page model: the backgrounds, fonts and sizes of five areas
// of the page (site background, top bar, menu, content, footer).  It only
// holds and stores them; the build reads them when the site uses the custom
// model.  An area shows its image when its type is 0 and the image is set,
// its colour otherwise.
class CustomModel
{
public:
    // The two kinds of area background.
    enum BackgroundType : qint16 { ImageBackground = 0, ColorBackground = 1 };

    qint16 BodyType() const { return m_bodyType; }
    void setBodyType(qint16 type) { m_bodyType = type; }
    const QString &BodyImage() const { return m_bodyImage; }
    void setBodyImage(const QString &image) { m_bodyImage = image; }
    Colour BodyColor() const { return m_bodyColor; }
    void setBodyColor(Colour colour) { m_bodyColor = colour; }
    bool BodyShadow() const { return m_bodyShadow; }
    void setBodyShadow(bool shadow) { m_bodyShadow = shadow; }
    Colour BodyShadowColor() const { return m_bodyShadowColor; }
    void setBodyShadowColor(Colour colour) { m_bodyShadowColor = colour; }

    qint16 TopType() const { return m_topType; }
    void setTopType(qint16 type) { m_topType = type; }
    // A Flash movie ("swf") fills the whole bar in place of the site title.
    const QString &TopImage() const { return m_topImage; }
    void setTopImage(const QString &image) { m_topImage = image; }
    Colour TopColor() const { return m_topColor; }
    void setTopColor(Colour colour) { m_topColor = colour; }
    // The owned title font, changed in place; setting a font takes only its name.
    ::Font &TopFont() { return m_topFont; }
    const ::Font &TopFont() const { return m_topFont; }
    void setTopFont(const ::Font &font) { m_topFont.name = font.name; }
    Colour TopFontColor() const { return m_topFontColor; }
    void setTopFontColor(Colour colour) { m_topFontColor = colour; }
    qint16 TopHeight() const { return m_topHeight; }
    void setTopHeight(qint16 height) { m_topHeight = height; }
    // The width of the whole page layout; the content widths derive from it.
    qint16 TopWidth() const { return m_topWidth; }
    void setTopWidth(qint16 width) { m_topWidth = width; }

    // The menu area's background kind (not the site's menu orientation).
    qint16 MenuType() const { return m_menuType; }
    void setMenuType(qint16 type) { m_menuType = type; }
    const QString &MenuImage() const { return m_menuImage; }
    void setMenuImage(const QString &image) { m_menuImage = image; }
    Colour MenuColor() const { return m_menuColor; }
    void setMenuColor(Colour colour) { m_menuColor = colour; }

    qint16 MainType() const { return m_mainType; }
    void setMainType(qint16 type) { m_mainType = type; }
    const QString &MainImage() const { return m_mainImage; }
    void setMainImage(const QString &image) { m_mainImage = image; }
    Colour MainColor() const { return m_mainColor; }
    void setMainColor(Colour colour) { m_mainColor = colour; }

    qint16 BottomType() const { return m_bottomType; }
    void setBottomType(qint16 type) { m_bottomType = type; }
    const QString &BottomImage() const { return m_bottomImage; }
    void setBottomImage(const QString &image) { m_bottomImage = image; }
    Colour BottomColor() const { return m_bottomColor; }
    void setBottomColor(Colour colour) { m_bottomColor = colour; }
    // The owned footer font, changed in place; setting a font takes only its name.
    ::Font &BottomFont() { return m_bottomFont; }
    const ::Font &BottomFont() const { return m_bottomFont; }
    void setBottomFont(const ::Font &font) { m_bottomFont.name = font.name; }
    Colour BottomFontColor() const { return m_bottomFontColor; }
    void setBottomFontColor(Colour colour) { m_bottomFontColor = colour; }
    qint16 BottomHeight() const { return m_bottomHeight; }
    void setBottomHeight(qint16 height) { m_bottomHeight = height; }

    void GetFromFile(ByteReader &file);
    // The previous layout: no TopWidth (it keeps its value), and a font and a
    // colour after the content area that are read and dropped.
    void GetFromFile_v3(ByteReader &file);
    void PutInFile(ByteWriter &file) const;

private:
    void readBodyAndTop(ByteReader &file);
    void readMenuAndMain(ByteReader &file);
    void readBottom(ByteReader &file);

    qint16 m_bodyType = ImageBackground;
    QString m_bodyImage;
    Colour m_bodyColor = 0xFFFFFF;
    bool m_bodyShadow = false;
    Colour m_bodyShadowColor = 0;
    qint16 m_topType = ImageBackground;
    QString m_topImage;
    Colour m_topColor = 0xC0C0C0;
    ::Font m_topFont{QStringLiteral("Tahoma"), 16};
    Colour m_topFontColor = 0;
    qint16 m_topHeight = 100;
    qint16 m_topWidth = 776;
    qint16 m_menuType = ImageBackground;
    QString m_menuImage;
    Colour m_menuColor = 0xC0C0C0;
    qint16 m_mainType = ImageBackground;
    QString m_mainImage;
    Colour m_mainColor = 0xFFFFFF;
    qint16 m_bottomType = ImageBackground;
    QString m_bottomImage;
    Colour m_bottomColor = 0xC0C0C0;
    ::Font m_bottomFont{QStringLiteral("Tahoma"), 8};
    Colour m_bottomFontColor = 0;
    qint16 m_bottomHeight = 20;
};
