#include "LinkStyle.h"

#include "BuildContext.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "ProjectString.h"
#include "SiteAddress.h"
#include "StringRoutines.h"

QString LinkStyle::Build_CSS(BuildContext &context, const QString &sheetFolder) const
{
    const QString decoration = QStringLiteral("text-decoration:")
                               + (m_underline ? QStringLiteral("underline") : QStringLiteral("none"))
                               + QStringLiteral("; ");
    const QString look = decoration + pointerText(context, sheetFolder);
    QString hover = QStringLiteral("{color:") + ColorToHTML(m_overColor) + QStringLiteral("; ") + look;
    if (m_overBackColor != NoColor)
        hover += QStringLiteral("background:") + ColorToHTML(m_overBackColor);
    hover += QStringLiteral("}");

    return QStringLiteral("a.QxLink:link") + CRLF
           + QStringLiteral("{color:") + ColorToHTML(m_activeColor) + QStringLiteral("; ") + look
           + QStringLiteral("}") + CRLF
           + QStringLiteral("a.QxLink:visited") + CRLF
           + QStringLiteral("{color:") + ColorToHTML(m_visitedColor) + QStringLiteral("; ") + look
           + QStringLiteral("}") + CRLF
           + QStringLiteral("a.QxLink:hover") + CRLF + hover + CRLF;
}

// The cursor declaration.  A file left out, or whose copy failed, is named
// nowhere: the site does not hold it (the build report tells why), and
// links keep the browser's own pointer.  A pointer from a file needs a
// keyword after it, else the whole declaration is invalid and browsers keep
// their own pointer; the hand is a link's own.
QString LinkStyle::pointerText(BuildContext &context, const QString &sheetFolder) const
{
    if (m_icon.isEmpty())
        return {};
    const BuildContext::Copy copy = context.copyPictureIntoSite(
        m_icon, QStringLiteral("images"), BuildContext::WarningKind::Cursor, BuildContext::PictureUse::Pointer);
    if (copy.error)
        return {};
    return QStringLiteral("cursor:url('") + SiteAddress::From(sheetFolder, copy.relative)
           + QStringLiteral("'), pointer; ");
}

void LinkStyle::ClaimWebNames(BuildContext &context) const
{
    if (!m_icon.isEmpty())
        context.webNameFor(m_icon);
}

void LinkStyle::CopyProperties(const LinkStyle &source)
{
    *this = source;
}

void LinkStyle::PutInFile(ByteWriter &file) const
{
    file.writeUInt32(m_activeColor);
    file.writeUInt32(m_visitedColor);
    file.writeUInt32(m_overColor);
    file.writeUInt32(m_overBackColor);
    file.writeBool16(m_underline);
    PutString(file, m_icon);
}

void LinkStyle::GetFromFile(ByteReader &file)
{
    m_activeColor = file.readUInt32();
    m_visitedColor = file.readUInt32();
    m_overColor = file.readUInt32();
    m_overBackColor = file.readUInt32();
    m_underline = file.readBool16();
    GetString(file, m_icon);
}

void LinkStyle::GetFromFile_v3(ByteReader &file)
{
    m_activeColor = file.readUInt32();
    m_visitedColor = file.readUInt32();
    m_overColor = file.readUInt32();
    m_overBackColor = file.readUInt32();
    if (file.readInt16() == 0)
        m_overBackColor = NoColor;
    m_underline = file.readBool16();
}
