/*
 * Turns one media file into player markup for the page and keeps its settings in the project
 * record. The extension decides the course: it admits or refuses the file, and tells a sound,
 * whose height is fixed here, from a video, which keeps its fitted height. A build sizes the
 * player first, then copies the file, and writes markup only once the copy has succeeded, since
 * the markup needs the copy's relative path.
 */
#include "VideoObject.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "HtmlRoutines.h"
#include "PathRoutines.h"
#include "ProjectFileCollector.h"
#include "ProjectString.h"

#include <QStringList>

#include <algorithm>

namespace {

// Matching is case-sensitive, so entries stay in lower case and without a dot.
const QStringList SoundExtensions{QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("wma"),
                                  QStringLiteral("mid"), QStringLiteral("m4a"), QStringLiteral("ogg"),
                                  QStringLiteral("oga")};
const QStringList VideoExtensions{QStringLiteral("avi"), QStringLiteral("wmv"), QStringLiteral("mpg"),
                                  QStringLiteral("mp2"), QStringLiteral("mpa"), QStringLiteral("mov"),
                                  QStringLiteral("qt"),  QStringLiteral("mp4"), QStringLiteral("m4v"),
                                  QStringLiteral("webm"), QStringLiteral("ogv")};

} // namespace

VideoObject::VideoObject()
    : PageObjectBase(TypeCode)
{
}

bool VideoObject::IsSound(const QString &name)
{
    return SoundExtensions.contains(GetFileExt(name));
}

void VideoObject::CheckMediaFile(const QString &sourcePath)
{
    const QString webName = GetWebFileName(sourcePath);
    // Being in either list is enough; a name without an extension is in neither and is refused.
    if (!IsSound(webName) && !VideoExtensions.contains(GetFileExt(webName)))
        throw AppError(AppError::BadFileHeader);
}

bool VideoObject::BuildContent(BuildContext &context)
{
    if (m_fileName.isEmpty()) {
        SetBuiltContent(QString(), Height_Content());
        return false;
    }
    // For a sound only the fitted width survives: the height becomes 45 with the control bar and 0
    // without it, whatever m_height holds.
    Size size = FitToWidth(m_width, m_height, ObjectWidth());
    // The test is made on the name the file has in the site.
    if (IsSound(context.webNameFor(m_fileName)))
        size.height = m_showControls ? SoundBarHeight : 0;
    const BuildContext::Copy copy = CopySourceFile(context, m_fileName, ImagesFolder, &CheckMediaFile);
    if (copy.error) {
        SetFailedContent();
        return false;
    }
    SetBuiltContent(GetMediaHTML(copy.relative, size.width, size.height, m_doLoop, m_showControls), size.height);
    // The player is already set at this point, so an unplayable format adds a warning but the
    // build still returns True.
    if (!IsBrowserMedia(copy.relative))
        context.addWarning(BuildContext::WarningKind::NoBrowserPlays, m_fileName,
                           BuildContext::NoBrowserPlaysReason(false), ObjectName());
    return true;
}

void VideoObject::ClaimWebNames(BuildContext &context) const
{
    // Called for its effect on the context; the name returned is not needed here.
    if (!m_fileName.isEmpty())
        context.webNameFor(m_fileName);
}

void VideoObject::GroupFile(ProjectFileCollector &collector)
{
    m_fileName = collector.Collect(m_fileName);
}

void VideoObject::CopyOwnProperties(const PageObject &source)
{
    const auto &same = SourceOfKind<VideoObject>(source);
    m_doLoop = same.m_doLoop;
    m_showControls = same.m_showControls;
    m_fileName = same.m_fileName;
    m_width = same.m_width;
    m_height = same.m_height;
}

void VideoObject::PutOwnFields(ByteWriter &file) const
{
    // The fields carry no tags, so GetOwnFields must read them in exactly this order and width.
    file.writeBool16(m_doLoop);
    file.writeBool16(m_showControls);
    PutString(file, m_fileName);
    file.writeInt16(m_width);
    file.writeInt16(m_height);
}

void VideoObject::GetOwnFields(ByteReader &file)
{
    m_doLoop = file.readBool16();
    m_showControls = file.readBool16();
    GetString(file, m_fileName);
    // The setters do not check the range, so it is enforced here: a stored 0 becomes 1, and 1200
    // becomes 800.
    m_width = std::clamp(file.readInt16(), MinSize, MaxSize);
    m_height = std::clamp(file.readInt16(), MinSize, MaxSize);
}

void VideoObject::GetOwnFields_v3(ByteReader &file)
{
    GetOwnFields(file);
}
