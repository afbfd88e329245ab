/*
 * Holds the scroll-bar colours, writes them as CSS rules and stores them in a binary file. The
 * m_default flag decides whether Build_CSS gives any rules, but the colours are saved and loaded
 * whatever it says.
 */
#include "ScrollbarStyle.h"

#include "ByteReader.h"
#include "ByteWriter.h"

namespace {

QString colourLine(const char *property, Colour colour)
{
    // The property text must bring its own colon, since only the colour, the semicolon and the
    // line end are added.
    return QLatin1String(property) + ColorToHTML(colour) + QStringLiteral(";\r\n");
}

} // namespace

QString ScrollbarStyle::Build_CSS() const
{
    // True means that the site's colours are written; false gives no rules and leaves the bars to
    // the browser.
    if (!m_default)
        return {};
    // Only face and track also reach the standard property; the other five colours appear in the
    // body rule alone.
    return QStringLiteral("body {\r\n")
           + colourLine("scrollbar-face-color:", m_face)
           + colourLine("scrollbar-arrow-color:", m_arrow)
           + colourLine("scrollbar-track-color:", m_track)
           + colourLine("scrollbar-shadow-color:", m_shadow)
           + colourLine("scrollbar-highlight-color:", m_highLight)
           + colourLine("scrollbar-3dlight-color:", m_light3d)
           + colourLine("scrollbar-darkshadow-Color:", m_darkShadow)
           + QStringLiteral("}\r\n")
           // The standard property, on the root element whose scroll bars
           // are the page's: the thumb takes the face's colour.
           + QStringLiteral("html {\r\n")
           + QStringLiteral("scrollbar-color:") + ColorToHTML(m_face) + QLatin1Char(' ') + ColorToHTML(m_track)
           + QStringLiteral(";\r\n}\r\n");
}

void ScrollbarStyle::CopyProperties(const ScrollbarStyle &source)
{
    *this = source;
}

void ScrollbarStyle::PutInFile(ByteWriter &file) const
{
    // The flag and the seven colours have no tags in the file, so GetFromFile must read them in
    // this same order.
    file.writeBool16(m_default);
    file.writeUInt32(m_face);
    file.writeUInt32(m_arrow);
    file.writeUInt32(m_track);
    file.writeUInt32(m_shadow);
    file.writeUInt32(m_highLight);
    file.writeUInt32(m_light3d);
    file.writeUInt32(m_darkShadow);
}

void ScrollbarStyle::GetFromFile(ByteReader &file)
{
    m_default = file.readBool16();
    m_face = file.readUInt32();
    m_arrow = file.readUInt32();
    m_track = file.readUInt32();
    m_shadow = file.readUInt32();
    m_highLight = file.readUInt32();
    m_light3d = file.readUInt32();
    m_darkShadow = file.readUInt32();
}
