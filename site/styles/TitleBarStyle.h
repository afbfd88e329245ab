#pragma once

#include "ColorValues.h"
#include "Font.h"

#include <QString>
#include <QtGlobal>

class ByteReader;
class ByteWriter;

// The title bar ("qxTitle") and the path bar ("qxPathTitle") above the page
// objects of every page but the home page: whether each is shown, their
// fonts and colours and their common alignment.
class TitleBarStyle
{
public:
    TitleBarStyle();

    // The rules for "main.css"; "" when neither bar is shown.
    QString Build_CSS() const;
    // Copies every field; the fonts are copied into this object's own fonts.
    void CopyProperties(const TitleBarStyle &source);

    Colour Color() const { return m_color; }
    void setColor(Colour colour) { m_color = colour; }
    Colour PathColor() const { return m_pathColor; }
    void setPathColor(Colour colour) { m_pathColor = colour; }
    bool Visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool PathVisible() const { return m_pathVisible; }
    void setPathVisible(bool visible) { m_pathVisible = visible; }
    // The owned fonts, which editors change in place; setting one copies only
    // the given font's name.  (The type is spelt ::Font because the members
    // bear its name.)
    ::Font &Font() { return m_font; }
    const ::Font &Font() const { return m_font; }
    void setFont(const ::Font &font) { m_font.name = font.name; }
    ::Font &PathFont() { return m_pathFont; }
    const ::Font &PathFont() const { return m_pathFont; }
    void setPathFont(const ::Font &font) { m_pathFont.name = font.name; }
    // 0 left, 1 center, 2 right, 3 justify, for both bars.
    qint16 Align() const { return m_align; }
    void setAlign(qint16 align) { m_align = align; }

    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);

private:
    Colour m_color = 0;
    Colour m_pathColor = 0x808080;
    bool m_visible = true;
    bool m_pathVisible = false;
    ::Font m_font;
    ::Font m_pathFont;
    qint16 m_align = 0;
};
