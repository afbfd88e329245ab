/*
 * Writes the style rules of the title bar and the path bar, and stores, reads and copies their
 * settings. Build_CSS() handles each bar by its own flag, font and colour, and the lower of the
 * bars shown carries the gap below. PutInFile() and GetFromFile() share one field order and have
 * to be changed together. The alignment is stored and copied but takes no part in the rules built
 * here.
 */
#include "TitleBarStyle.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "FontRecord.h"
#include "StyleText.h"

namespace {

// Sets the numeric weight together with the bold flag, 700 or 400, so that the two agree.
Font arialFont(double size, bool bold, bool italic)
{
    Font font;
    font.name = QStringLiteral("Arial");
    font.size = size;
    font.bold = bold;
    font.italic = italic;
    font.weight = bold ? 700 : 400;
    return font;
}

} // namespace

// A new style starts with a bold 10-point title and an italic 7-point path.
TitleBarStyle::TitleBarStyle()
    : m_font(arialFont(10, true, false))
    , m_pathFont(arialFont(7, false, true))
{
}

QString TitleBarStyle::Build_CSS() const
{
    QString css;
    if (m_visible) {
        css += QStringLiteral("#qxTitle\r\n{font: ") + CssFontShorthand(m_font) + QStringLiteral("; color:")
               + ColorToHTML(m_color) + QStringLiteral("; ");
        // Without the path bar the title bar keeps the gap below the bars.
        if (!m_pathVisible)
            css += QStringLiteral("; margin-bottom: 5px");
        css += QStringLiteral("}\r\n");
    }
    if (m_pathVisible) {
        css += QStringLiteral("#qxPathTitle\r\n{font: ") + CssFontShorthand(m_pathFont) + QStringLiteral("; color:")
               + ColorToHTML(m_pathColor) + QStringLiteral("; margin-bottom: 5px}\r\n");
    }
    return css;
}

void TitleBarStyle::CopyProperties(const TitleBarStyle &source)
{
    m_color = source.m_color;
    m_pathColor = source.m_pathColor;
    m_visible = source.m_visible;
    m_pathVisible = source.m_pathVisible;
    CopyFont(source.m_font, m_font);
    CopyFont(source.m_pathFont, m_pathFont);
    m_align = source.m_align;
}

void TitleBarStyle::PutInFile(ByteWriter &file) const
{
    file.writeUInt32(m_color);
    file.writeUInt32(m_pathColor);
    file.writeBool16(m_visible);
    file.writeBool16(m_pathVisible);
    PutFontRecord(file, m_font);
    PutFontRecord(file, m_pathFont);
    file.writeInt16(m_align);
}

void TitleBarStyle::GetFromFile(ByteReader &file)
{
    m_color = file.readUInt32();
    m_pathColor = file.readUInt32();
    m_visible = file.readBool16();
    m_pathVisible = file.readBool16();
    GetFontRecord(file, m_font);
    GetFontRecord(file, m_pathFont);
    m_align = file.readInt16();
}
