#pragma once

#include "ColorValues.h"

#include <QString>

class ByteReader;
class ByteWriter;

// The colours of the browser's scroll bars for the whole site, or, while
// Default is False, the browser's own.
class ScrollbarStyle
{
public:
    // The "body" rule for "main.css"; "" while Default is False.
    QString Build_CSS() const;
    void CopyProperties(const ScrollbarStyle &source);

    bool Default() const { return m_default; }
    void setDefault(bool applied) { m_default = applied; }
    Colour Face() const { return m_face; }
    void setFace(Colour colour) { m_face = colour; }
    Colour Arrow() const { return m_arrow; }
    void setArrow(Colour colour) { m_arrow = colour; }
    Colour Track() const { return m_track; }
    void setTrack(Colour colour) { m_track = colour; }
    Colour Shadow() const { return m_shadow; }
    void setShadow(Colour colour) { m_shadow = colour; }
    Colour HighLight() const { return m_highLight; }
    void setHighLight(Colour colour) { m_highLight = colour; }
    Colour Light3d() const { return m_light3d; }
    void setLight3d(Colour colour) { m_light3d = colour; }
    Colour DarkShadow() const { return m_darkShadow; }
    void setDarkShadow(Colour colour) { m_darkShadow = colour; }

    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);

private:
    bool m_default = false;
    Colour m_face = 0xC0C0C0;
    Colour m_arrow = 0;
    Colour m_track = 0xE0E0E0;
    Colour m_shadow = 0x808080;
    Colour m_highLight = 0xFFFFFF;
    Colour m_light3d = 0xE0E0E0;
    Colour m_darkShadow = 0;
};
