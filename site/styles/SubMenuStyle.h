#pragma once

#include "ColorValues.h"
#include "Font.h"

#include <QString>
#include <QtGlobal>

class BuildContext;
class ByteReader;
class ByteWriter;

// The sub-menu column that pages can carry at their left: whether it is shown
// at all, and the look of its items.  Unless the user made the style his own
// (Custom), it takes the chosen model's "Sub Menu" defaults.
class SubMenuStyle
{
public:
    // The "subMenu" rules of the style sheet; "" when the column is off.  When
    // on, also copies the bullet and the separator picture into "images" of
    // the build of context.
    QString Build_CSS(BuildContext &context) const;
    // The rules alone, on or off and copying nothing: what the editor's
    // preview shows its sample items with.
    QString Rules() const;
    // Every field, the font as a copy of its own.
    void CopyProperties(const SubMenuStyle &source);

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool Custom() const { return m_custom; }
    void setCustom(bool custom) { m_custom = custom; }
    // The line under each item.
    qint16 LineWidth() const { return m_lineWidth; }
    void setLineWidth(qint16 width) { m_lineWidth = width; }
    Colour LineColor() const { return m_lineColor; }
    void setLineColor(Colour colour) { m_lineColor = colour; }
    // NoColor: no background.
    Colour BackColor() const { return m_backColor; }
    void setBackColor(Colour colour) { m_backColor = colour; }
    Colour BackOverColor() const { return m_backOverColor; }
    void setBackOverColor(Colour colour) { m_backOverColor = colour; }
    Colour FontColor() const { return m_fontColor; }
    void setFontColor(Colour colour) { m_fontColor = colour; }
    Colour FontOverColor() const { return m_fontOverColor; }
    void setFontOverColor(Colour colour) { m_fontOverColor = colour; }
    // The owned item font, changed in place.
    ::Font &Font() { return m_font; }
    const ::Font &Font() const { return m_font; }
    // Setting a font takes only its name.
    void setFont(const ::Font &font) { m_font.name = font.name; }
    // Full path of a picture shown before each item; "" for none.
    const QString &Bullet() const { return m_bullet; }
    void setBullet(const QString &bullet) { m_bullet = bullet; }
    // Whether the column shows the bullet in the build of context: one is
    // set and it can be read as a picture (read once in the build).  A bullet
    // that cannot is left out of the pages, and the build tells why
    // (Build_CSS).
    bool BulletShown(const BuildContext &context) const;

    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);

    // The model's defaults from section "Sub Menu" of file ("" for none).
    void LoadSettings(const QString &settingsFile);

private:
    QString itemRule() const;
    QString hoverRule() const;
    void copyPictures(BuildContext &context) const;

    bool m_enabled = false;
    bool m_custom = false;
    qint16 m_lineWidth = 1;
    Colour m_lineColor = 0xC0C0C0;
    Colour m_backColor = NoColor;
    Colour m_backOverColor = 0;
    Colour m_fontColor = 0;
    Colour m_fontOverColor = 0xFFFFFF;
    ::Font m_font{QStringLiteral("Arial"), 8};
    QString m_bullet;
};
