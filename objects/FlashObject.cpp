/*
 * Turns a page's Flash movie into site content and handles its place in the project file. A build
 * checks and copies the movie first, then writes markup that points at the copy, and finally adds
 * a warning that browsers no longer play it. The same file name and size pass through copying,
 * grouping, saving and loading, so a new stored property has to be added to each of the matching
 * methods.
 */
#include "FlashObject.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "FileRoutines.h"
#include "PluginAddresses.h"
#include "ProjectFileCollector.h"
#include "ProjectString.h"
#include "StringRoutines.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

// An uncompressed, a zlib-compressed and an LZMA-compressed movie.
constexpr qint64 SignatureLength = 3;
// Each entry must be exactly SignatureLength bytes long, because the check below compares whole
// byte arrays; one of another length would never match.
const std::array<QByteArray, 3> FlashSignatures{QByteArray("FWS"), QByteArray("CWS"), QByteArray("ZWS")};

} // namespace

FlashObject::FlashObject()
    : PageObjectBase(TypeCode)
{
}

void FlashObject::CheckFlashFile(const QString &sourcePath)
{
    // Just the start is needed, whatever the size of the movie. A start of fewer than three bytes
    // equals no entry and is refused too.
    const QByteArray signature = ReadFileStart(sourcePath, SignatureLength);
    if (std::find(FlashSignatures.cbegin(), FlashSignatures.cend(), signature) == FlashSignatures.cend())
        throw AppError(AppError::BadFileHeader);
}

bool FlashObject::BuildContent(BuildContext &context)
{
    // No file chosen is not treated as an error: the markup becomes empty, the present content
    // height is handed back unchanged, and no warning is added.
    if (m_fileName.isEmpty()) {
        SetBuiltContent(QString(), Height_Content());
        return false;
    }
    const Size size = FitToWidth(m_width, m_height, ObjectWidth());
    // The signature check is handed to the copy step, so a file that is no movie and a failed copy
    // both arrive as copy.error and end in the same error box.
    const BuildContext::Copy copy = CopySourceFile(context, m_fileName, ImagesFolder, &CheckFlashFile);
    if (copy.error) {
        SetFailedContent();
        return false;
    }
    // Uses the path of the copy, not m_fileName, which names a place on the user's machine. The
    // fitted height is also the content height, so markup and layout agree.
    SetBuiltContent(PlayerHTML(copy.relative, size.width, size.height, NamePrefix()), size.height);
    // The markup stays for the few who still have a player; the author
    // learns that current browsers show nothing of it.
    context.addWarning(BuildContext::WarningKind::NoBrowserPlays, m_fileName, BuildContext::NoBrowserPlaysReason(true),
                       ObjectName());
    return true;
}

QString FlashObject::PlayerHTML(const QString &movie, qint16 width, qint16 height, const QString &namePrefix)
{
    const QString w = QString::number(width);
    const QString h = QString::number(height);
    // The player's element name; the "movie" parameter below is the
    // player's own and stays as it is.
    const QString name = namePrefix + QStringLiteral("movie");
    // The values go into each template through a single arg call, which replaces all its places in
    // one pass; chained calls could mistake a "%1" inside a movie path for a place to fill. The
    // object's id and the embed's name get the same value, so a prefix "a_" gives "a_movie" in
    // both.
    const QStringList lines{
        QStringLiteral("<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"%1#version=6,0,0,0\" "
                       "width = \"%2\" height = \"%3\" id=\"%4\" align=\"absmiddle\">")
            .arg(QLatin1String(PluginAddresses::FlashCodebase), w, h, name),
        QStringLiteral("<param name=\"menu\" value=\"false\">"),
        QStringLiteral("<param name=\"movie\" value=\"%1\">").arg(movie),
        QStringLiteral("<param name=\"quality\" value=\"high\">"),
        QStringLiteral("<param name=\"wmode\" value=\"opaque\">"),
        QStringLiteral("<embed type=\"application/x-shockwave-flash\" pluginspage=\"%1\" width = \"%2\" "
                       "height = \"%3\" src=\"%4\" quality=\"high\" swLiveConnect=\"true\" "
                       "allowScriptAccess=\"samedomain\" name=\"%5\" align=\"absmiddle\" menu=\"false\">")
            .arg(QLatin1String(PluginAddresses::FlashPluginsPage), w, h, movie, name),
        QStringLiteral("</embed>"),
        QStringLiteral("</object>"),
    };
    return lines.join(CRLF);
}

void FlashObject::ClaimWebNames(BuildContext &context) const
{
    // An object without a movie claims no name.
    if (!m_fileName.isEmpty())
        context.webNameFor(m_fileName);
}

void FlashObject::GroupFile(ProjectFileCollector &collector)
{
    // From here on the object refers to the path the collector returned, so later builds and saves
    // use that one.
    m_fileName = collector.Collect(m_fileName);
}

void FlashObject::CopyOwnProperties(const PageObject &source)
{
    const auto &same = SourceOfKind<FlashObject>(source);
    m_fileName = same.m_fileName;
    m_width = same.m_width;
    m_height = same.m_height;
}

void FlashObject::PutOwnFields(ByteWriter &file) const
{
    // The order and widths here must match GetOwnFields, which reads the fields back by position.
    PutString(file, m_fileName);
    file.writeInt16(m_width);
    file.writeInt16(m_height);
}

void FlashObject::GetOwnFields(ByteReader &file)
{
    GetString(file, m_fileName);
    // Sizes are limited on reading, so a stored 0 becomes 1 and a stored 2000 becomes 800; the
    // setters and PutOwnFields pass values on as they are.
    m_width = std::clamp(file.readInt16(), MinSize, MaxSize);
    m_height = std::clamp(file.readInt16(), MinSize, MaxSize);
}

void FlashObject::GetOwnFields_v3(ByteReader &file)
{
    GetOwnFields(file);
}
