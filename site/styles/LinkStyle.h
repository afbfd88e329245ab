#pragma once

#include "ColorValues.h"

#include <QString>

class BuildContext;
class ByteReader;
class ByteWriter;

// The site-wide style of the links inside text and table objects (class
// "QxLink"): colours, underlining and an optional mouse-pointer file.
class LinkStyle
{
public:
    // The three rules, for a style sheet in sheetFolder (relative to the
    // output folder), which names the pointer from there.  Copies the
    // pointer file into "images" of the build of context.
    QString Build_CSS(BuildContext &context, const QString &sheetFolder) const;
    // Claims the web name of the pointer file that Build_CSS copies (see
    // PageObject::ClaimWebNames).
    void ClaimWebNames(BuildContext &context) const;
    void CopyProperties(const LinkStyle &source);

    Colour ActiveColor() const { return m_activeColor; }
    void setActiveColor(Colour colour) { m_activeColor = colour; }
    Colour VisitedColor() const { return m_visitedColor; }
    void setVisitedColor(Colour colour) { m_visitedColor = colour; }
    Colour OverColor() const { return m_overColor; }
    void setOverColor(Colour colour) { m_overColor = colour; }
    // NoColor: no background under the mouse.
    Colour OverBackColor() const { return m_overBackColor; }
    void setOverBackColor(Colour colour) { m_overBackColor = colour; }
    bool Underline() const { return m_underline; }
    void setUnderline(bool underline) { m_underline = underline; }
    // Full path of a cursor file; "" for the browser's own pointer.
    const QString &Icon() const { return m_icon; }
    void setIcon(const QString &icon) { m_icon = icon; }

    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);
    // The previous layout: four colours, a hover-background flag (0 drops the
    // stored hover background) and the underline; it has no pointer.
    void GetFromFile_v3(ByteReader &file);

private:
    QString pointerText(BuildContext &context, const QString &sheetFolder) const;

    Colour m_activeColor = RGBColour(0, 0, 255);
    Colour m_visitedColor = RGBColour(0xC0, 0, 0xC0);
    Colour m_overColor = RGBColour(0, 0, 255);
    Colour m_overBackColor = NoColor;
    bool m_underline = true;
    QString m_icon;
};
