/*
 * Keeps a slide show's slides and settings, sizes its picture area, names its output and stores,
 * loads and copies it. The page and full-screen sizes both come from the stored width, height and
 * border through scaled, which keeps the proportions. The output names derive from the page's and
 * the object's keys, and the code that empties or deletes folders checks those names first.
 * Writing and reading share one field order, so PutOwnFields and GetSettings have to change
 * together.
 */
#include "SlideShowObject.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "FileRoutines.h"
#include "Link.h"
#include "Numeric.h"
#include "Page.h"
#include "ProjectFileCollector.h"
#include "SafePath.h"
#include "SiteAddress.h"
#include "StringRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

const QString FullScreenPrefix = QStringLiteral("ss_");

// p / q x value, the quotient in single precision, rounded half to even
// into 16 bits.
qint16 scaled(qint16 p, qint16 q, qint32 value)
{
    // A zero q would divide by zero, and a size of 0 or below has no proportions to keep.
    if (p <= 0 || q <= 0)
        throw AppError(AppError::InvalidCall);
    // Both the quotient and the product stay in single precision and are widened only for the
    // rounding; working in double could tip a value lying close to a half the other way.
    const float ratio = float(p) / float(q);
    return Numeric::toInt16(Numeric::roundHalfEven(double(ratio * float(value))));
}

// A value out of range is moved to the nearer bound instead of failing the load: with bounds 0 and
// 65, a stored 200 becomes 65.
qint16 readClamped(ByteReader &file, qint16 lowest, qint16 highest)
{
    return std::clamp(file.readInt16(), lowest, highest);
}

} // namespace

SlideShowObject::SlideShowObject()
    : PageObjectBase(TypeCode)
{
}

SlideShowObject::Area SlideShowObject::PictureArea(qint16 objectWidth) const
{
    // A band wider than the frame leaves a picture area of one pixel, never
    // a negative size in the page.
    const qint32 frame = 2 * qint32(m_borderWidth) + FrameBorders;
    // In a box narrower than the show, the picture's width comes first and its height follows from
    // the proportions. At 640 x 480 with a band of 5, frame is 14; a box of 414 gives width 400
    // and height 300.
    if (objectWidth < m_width) {
        const qint16 width = Numeric::toInt16(std::max<qint32>(1, objectWidth - frame));
        return {width, std::max<qint16>(1, scaled(m_height, m_width, width))};
    }
    // Nothing is divided on this path, so scaled's check has to be made here outright.
    if (m_width <= 0 || m_height <= 0)
        throw AppError(AppError::InvalidCall);
    // With room enough, the frame is taken off both sizes: 640 x 480 with a band of 5 gives 626 x
    // 466.
    return {Numeric::toInt16(std::max<qint32>(1, m_width - frame)),
            Numeric::toInt16(std::max<qint32>(1, m_height - frame))};
}

SlideShowObject::Area SlideShowObject::FullScreenArea() const
{
    const qint32 frame = 2 * qint32(m_borderWidth) + FrameBorders;
    // The full screen width is tried first. At 640 x 480 with a band of 5 that is 786, whose
    // height of 589.5 rounds to 590.
    qint16 width = Numeric::toInt16(FullScreenWidth - frame);
    qint16 height = scaled(m_height, m_width, width);
    // The bar's room is kept also for a show that plays by itself.
    const qint16 highest = Numeric::toInt16(FullScreenHeight - frame - ControlBarHeight);
    // Too high for the screen, the height is cut to the limit and the width recomputed from it, so
    // the proportions hold: 590 exceeds 600 - 14 - 25 = 561, which gives 748 x 561.
    if (height > highest) {
        height = highest;
        width = scaled(m_width, m_height, height);
    }
    return {width, height};
}

QString SlideShowObject::Folder() const
{
    // An object on no page has an empty page key, so its folder name starts with the underscore.
    return (Page() ? Page()->Key() : QString()) + QLatin1Char('_') + Key();
}

QString SlideShowObject::FullScreenFolder() const
{
    return FullScreenPrefix + Folder();
}

QString SlideShowObject::FullScreenPage() const
{
    return Link::SlideShowPage(Page() ? Page()->Key() : QString(), Key());
}

bool SlideShowObject::PrepareFolder(BuildContext &context, const QString &folder)
{
    // The folder is emptied: it must be one folder of the show's own,
    // whatever keys a damaged project holds.
    const QString path = SafePath::isPlainName(folder) ? context.outputPath(folder) : QString();
    // An empty path stands for a refused name as well as for one outputPath gives no path for;
    // both stop here, before anything is created or emptied.
    if (path.isEmpty())
        throw AppError(AppError::BadFileName);
    // An empty text means the folder is there. A failure is only a warning, and false tells the
    // caller not to write into it.
    if (const QString failure = CreatePathFailure(path); !failure.isEmpty()) {
        context.addNotice(SiteNotice::Kind::Warning, failure);
        return false;
    }
    EmptyFolder(path, false);
    return true;
}

void SlideShowObject::RemoveFullScreenShow(BuildContext &context) const
{
    // What an earlier build with the full-screen show left behind.
    if (!SafePath::isPlainName(FullScreenFolder()))
        return;
    const QString folder = context.outputPath(FullScreenFolder());
    const QFileInfo folderInfo(folder);
    // isDir follows symbolic links, so the link test is needed: without it a recursive removal
    // could delete the contents of the folder a link points to.
    if (!folder.isEmpty() && folderInfo.isDir() && !folderInfo.isSymLink())
        QDir(folder).removeRecursively();
    const QString page = context.outputPath(FullScreenPage());
    if (!page.isEmpty() && QFileInfo(page).isFile())
        QFile::remove(page);
}

QString SlideShowObject::FullScreenPageText(const QString &show)
{
    // The scripts are loaded in the head, so their functions exist by the time the first picture's
    // onLoad calls them. The show goes in as it is, being markup already.
    const QStringList lines{
        QStringLiteral("<html><head>"),
        // The site's scroll bars, for a window smaller than the show.
        QStringLiteral("   ") + SiteAddress::StyleSheetLink(QString()),
        QStringLiteral("   <script language=\"JavaScript\" src=\"res/settings.js\"></script>"),
        QStringLiteral("   <script language=\"JavaScript\" src=\"res/arrays.js\"></script>"),
        QStringLiteral("   <script language=\"JavaScript\" src=\"res/engine.js\"></script>"),
        QStringLiteral("</head><body leftmargin=\"0\" topmargin=\"0\" bgcolor=\"#000000\" scroll=\"No\">"),
        QStringLiteral("<table align=\"center\" valign=\"middle\" width=\"100%\" height=\"100%\" border=\"0\" "
                       "cellpadding=\"0\" cellspacing=\"0\" bgcolor=\"#000000\"><tr><td>"),
        show,
        QStringLiteral("</td></tr></table></body></html>"),
    };
    return lines.join(CRLF);
}

void SlideShowObject::ClaimWebNames(BuildContext &context) const
{
    for (const std::unique_ptr<SlideItem> &slide : m_slides)
        slide->ClaimWebNames(context);
}

QStringList SlideShowObject::NamedPageKeys() const
{
    // One entry for each slide, in slide order; repeated keys are kept.
    QStringList keys;
    for (const std::unique_ptr<SlideItem> &slide : m_slides)
        keys.append(slide->Link().NamedPageKey());
    return keys;
}

void SlideShowObject::GroupFile(ProjectFileCollector &collector)
{
    for (const std::unique_ptr<SlideItem> &slide : m_slides)
        slide->GroupFile(collector);
}

void SlideShowObject::CopyOwnProperties(const PageObject &source)
{
    const auto &same = SourceOfKind<SlideShowObject>(source);
    // The copies are gathered apart and moved in at the end, so a copy that throws leaves this
    // show's slides as they were. The move destroys the old slides, and pointers to them with it.
    Slides slides;
    slides.reserve(same.m_slides.size());
    for (const std::unique_ptr<SlideItem> &slide : same.m_slides) {
        auto copy = std::make_unique<SlideItem>();
        copy->CopyProperties(*slide);
        slides.push_back(std::move(copy));
    }
    m_slides = std::move(slides);
    m_borderWidth = same.m_borderWidth;
    m_backColor = same.m_backColor;
    m_foreColor = same.m_foreColor;
    m_width = same.m_width;
    m_height = same.m_height;
    m_effect = same.m_effect;
    m_autoDelay = same.m_autoDelay;
    m_enableFullScreen = same.m_enableFullScreen;
    m_autoStart = same.m_autoStart;
}

void SlideShowObject::PutOwnFields(ByteWriter &file) const
{
    // The count is 16-bit and goes before the records, since the reader relies on it alone to know
    // where the slides end and the settings begin.
    file.writeInt16(Numeric::toInt16(qint64(m_slides.size())));
    for (const std::unique_ptr<SlideItem> &slide : m_slides)
        slide->PutInFile(file);
    file.writeInt16(m_borderWidth);
    file.writeUInt32(m_backColor);
    file.writeUInt32(m_foreColor);
    file.writeInt16(m_width);
    file.writeInt16(m_height);
    file.writeInt16(m_effect);
    file.writeInt16(m_autoDelay);
    file.writeBool16(m_enableFullScreen);
    file.writeBool16(m_autoStart);
}

void SlideShowObject::GetOwnFields(ByteReader &file)
{
    const qint16 count = file.readInt16();
    // A count of 0 is a valid show without slides; only a negative one marks the file as damaged.
    if (count < 0)
        throw AppError(AppError::BadFileHeader);
    for (qint16 i = 0; i < count; ++i) {
        auto slide = std::make_unique<SlideItem>();
        slide->GetFromFile(file);
        // Slides are added behind those already held, so reading expects a new object.
        m_slides.push_back(std::move(slide));
    }
    GetSettings(file);
}

void SlideShowObject::GetOwnFields_v3(ByteReader &file)
{
    const qint16 count = file.readInt16();
    if (count < 0)
        throw AppError(AppError::BadFileHeader);
    for (qint16 i = 0; i < count; ++i) {
        auto slide = std::make_unique<SlideItem>();
        // Only the slide records differ in this layout; the settings after them are read the same
        // way.
        slide->GetFromFile_v3(file);
        m_slides.push_back(std::move(slide));
    }
    GetSettings(file);
}

void SlideShowObject::GetSettings(ByteReader &file)
{
    m_borderWidth = readClamped(file, 0, MaxBorderWidth);
    m_backColor = file.readUInt32();
    m_foreColor = file.readUInt32();
    // The lower bound keeps both sizes above 0, which scaled and PictureArea require; the setters
    // make no such check.
    m_width = readClamped(file, MinSize, MaxWidth);
    m_height = readClamped(file, MinSize, MaxHeight);
    // Any other number names no transition; it is kept as read.
    m_effect = file.readInt16();
    m_autoDelay = readClamped(file, MinAutoDelay, MaxAutoDelay);
    m_enableFullScreen = file.readBool16();
    m_autoStart = file.readBool16();
}
