#pragma once

#include "ColorValues.h"
#include "Font.h"

#include <QString>
#include <QtGlobal>

class ByteReader;
class ByteWriter;

// The style of the drop-down levels that open from the main menu.  The pages'
// script draws them in the browser from the level lines of "settings.js";
// unless the user made the style his own (Custom), it takes the chosen model's
// "Level Menu" defaults.
class MenuLevelStyle
{
public:
    // Every field, the font as a copy of its own.
    void CopyProperties(const MenuLevelStyle &source);

    bool Custom() const { return m_custom; }
    void setCustom(bool custom) { m_custom = custom; }
    qint16 BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(qint16 width) { m_borderWidth = width; }
    Colour BorderColor() const { return m_borderColor; }
    void setBorderColor(Colour colour) { m_borderColor = colour; }
    Colour BackColor() const { return m_backColor; }
    void setBackColor(Colour colour) { m_backColor = colour; }
    Colour BackOverColor() const { return m_backOverColor; }
    void setBackOverColor(Colour colour) { m_backOverColor = colour; }
    Colour FontColor() const { return m_fontColor; }
    void setFontColor(Colour colour) { m_fontColor = colour; }
    Colour FontOverColor() const { return m_fontOverColor; }
    void setFontOverColor(Colour colour) { m_fontOverColor = colour; }
    // The owned entry font, changed in place.
    ::Font &Font() { return m_font; }
    const ::Font &Font() const { return m_font; }
    // Setting a font takes only its name.
    void setFont(const ::Font &font) { m_font.name = font.name; }
    // Opacity of a level in percent.
    qint16 Alpha() const { return m_alpha; }
    void setAlpha(qint16 alpha) { m_alpha = alpha; }
    // Width of a level in pixels.
    qint16 Width() const { return m_width; }
    void setWidth(qint16 width) { m_width = width; }

    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);
    // The previous layout: no Width (it keeps its value) and a dropped string
    // before Alpha.
    void GetFromFile_v3(ByteReader &file);

    // The seventeen level lines of "settings.js", each ending with CR LF.
    QString GetJSCode(qint32 eMenuType) const;
    // The model's defaults from section "Level Menu" of file ("" for none).
    void LoadSettings(const QString &sFileName);

private:
    void readSharedFields(ByteReader &file);

    bool m_custom = false;
    qint16 m_borderWidth = 1;
    Colour m_borderColor = 0;
    Colour m_backColor = 0xFFFFFF;
    Colour m_backOverColor = 0;
    Colour m_fontColor = 0;
    Colour m_fontOverColor = 0xFFFFFF;
    ::Font m_font{QStringLiteral("Arial"), 8};
    qint16 m_alpha = 85;
    qint16 m_width = 120;
};
