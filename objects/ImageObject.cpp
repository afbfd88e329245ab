/*
 * Turns the user's picture into a file under the site's image folder and an img tag, and copies,
 * saves and loads the settings behind it. A build loads the picture onto a surface of the render
 * host; if nothing has to change, the source file is copied, otherwise the surface is turned,
 * cropped, shrunk, filtered and bordered in that order and then saved. Either way the tag and the
 * height become the object's built content. A failed load, copy or save ends in a warning and
 * empty content, while other AppErrors travel up to the base's Build_HTML.
 */
#include "ImageObject.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "ErrorLog.h"
#include "HtmlRoutines.h"
#include "ImageSurface.h"
#include "ImageSurfaceScope.h"
#include "Numeric.h"
#include "Page.h"
#include "PathRoutines.h"
#include "ProjectFileCollector.h"
#include "ProjectString.h"
#include "RenderHost.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The formats a page shows as they are; any other picture is made a JPEG.
const QStringList WebPictureExtensions{QStringLiteral("jpg"), QStringLiteral("gif"), QStringLiteral("png")};
const QString ProcessedExtension = QStringLiteral("jpg");

// The ranges of the filter values the editor's sliders offer.  A soften
// level of 0 stands for "never set" in a new object and is kept.
constexpr qint16 MaxLightChange = 100;
constexpr qint16 MaxColourShift = 255;
constexpr qint16 MaxSoftenLevel = 10;

qint16 readClamped(ByteReader &file, qint16 lowest, qint16 highest)
{
    // std::clamp returns a reference, possibly to the temporary that holds the number read;
    // returning by value copies it in time. With the range 1 to 99, a stored 0 becomes 1 and 120
    // becomes 99.
    return std::clamp(file.readInt16(), lowest, highest);
}

} // namespace

ImageObject::ImageObject()
    : PageObjectBase(TypeCode)
{
}

void ImageObject::Create_Filter(ImageSurface &surface, const ImageFilterSettings &filters)
{
    // The namespace has to be named: a plain Create_Filter would find this member and call itself.
    ImageFilter::Create_Filter(surface, filters);
}

void ImageObject::Create_Border(ImageSurface &surface, ImageSurface &cache, qint16 width, qint16 height,
                                const ImageBorderSettings &border)
{
    ImageBorder::Create_Border(surface, cache, width, height, border);
}

// One setting that asks for work is enough to give up the copy. A 400 x 300 GIF with no settings
// is copied into a box 400 or 500 wide, but processed for a box 399 wide. The test for a rotation
// is "not 0", so a negative one also leads to processing, though Process turns nothing for it.
bool ImageObject::CopiedUnchanged(int width, int height, qint16 objectWidth) const
{
    // A crop counts only when one was chosen: with none (a width or height
    // of 0) the picture needs no work of its own.
    const bool cropped = m_cropW != 0 && m_cropH != 0 && (m_cropW < width || m_cropH < height);
    const ImageFilterSettings &f = m_filters;
    // Only the switches count, not the values: brightness switched on at 0 still makes the picture
    // a JPEG. A new filter needs its switch here, or a picture with that filter alone would be
    // copied without it.
    const bool filtered = f.Flt_Sepia || f.Flt_Sharpen || f.Flt_RChk || f.Flt_ContrastChk || f.Flt_BrightnessChk
                          || f.Flt_BlackWhite || f.Flt_SoftenChk || f.Flt_BChk || f.Flt_GChk;
    return !cropped && width <= objectWidth && WebPictureExtensions.contains(GetFileExt(m_fileName))
           && m_border.BorderType <= 0 && m_rotate == 0 && !m_mirror && !m_flip && !filtered;
}

// The whole name is put in lower case, keys and extension alike. Page key "Home", object key
// "1_00" and source "Cat.GIF" give "home_1_00.gif" for a copy and "home_1_00.jpg" for a processed
// picture; without a page the name starts with the underscore.
QString ImageObject::OutputName(bool processed) const
{
    const QString pageKey = Page() ? Page()->Key() : QString();
    const QString extension = processed ? ProcessedExtension : GetFileExt(m_fileName);
    return (pageKey + QLatin1Char('_') + Key() + QLatin1Char('.') + extension).toLower();
}

bool ImageObject::BuildContent(BuildContext &context)
{
    if (m_fileName.isEmpty()) {
        // The present height is handed back in, so only the markup is emptied.
        SetBuiltContent(QString(), Height_Content());
        return false;
    }
    // Both this call and PageRenderHost throw InvalidCall for an object without a page, before a
    // surface is taken.
    const qint16 objectWidth = ObjectWidth();
    RenderHost &host = PageRenderHost();
    const ImageSurfaceScope scope(host.ippImage, ImageSurfaceScope::EmptySurface);
    ImageSurface &surface = scope.surface();
    // A failed load is reported by the return value; the AppError is built from the surface's code
    // just for its text and is not thrown.
    if (!context.loadPicture(surface, m_fileName))
        return Fail(context, ErrorText(AppError(surface.FXError())));

    const int loadedWidth = surface.PictureWidth();
    const int loadedHeight = surface.PictureHeight();
    // A photo its orientation tag turns is written upright, never copied.
    if (CopiedUnchanged(loadedWidth, loadedHeight, objectWidth) && !surface.LoadedTurned()) {
        // A file copied as it is must be a picture all through: a JPEG whose
        // data fail would show the visitor a broken picture.
        try {
            // Called for the error it may throw; the picture it returns is not used.
            surface.image();
        } catch (const AppError &e) {
            return Fail(context, ErrorText(e));
        }
        const QString relative = ImagesFolder + QLatin1Char('/') + OutputName(false);
        if (const std::optional<QString> error = context.tryCopyAs(m_fileName, relative))
            return Fail(context, *error);
        SetBuiltContent(ImageTag(context, relative, loadedWidth, loadedHeight), Numeric::toInt16(loadedHeight));
        return true;
    }

    const QSize size = Process(surface, host, objectWidth);
    const QString relative = ImagesFolder + QLatin1Char('/') + OutputName(true);
    const QString path = context.outputPath(relative);
    if (path.isEmpty())
        return Fail(context, ErrorText(AppError(AppError::BadFileName)));
    // A failed save shows in FXError, so the code has to be looked at before the tag is built.
    // Fail adds a warning but writes no log line itself, hence the WriteLog here.
    surface.SaveImage(path, m_jpgFactor);
    if (surface.FXError() != ImageSurface::NoError) {
        const QString error = QString::number(surface.FXError()) + QStringLiteral(": Image Save error");
        WriteLog(QStringLiteral("ImageObject.Build_HTML: ") + path + QStringLiteral(" - ") + error);
        return Fail(context, error);
    }
    SetBuiltContent(ImageTag(context, relative, size.width(), size.height()), size.height());
    return true;
}

// Expects the loaded picture on surface and changes it in place. The size returned is the one the
// tag must state, since the saved file has it.
QSize ImageObject::Process(ImageSurface &surface, RenderHost &host, qint16 objectWidth) const
{
    if (m_rotate > 0)
        surface.RotateImage(m_rotate);
    if (m_mirror)
        surface.MirrorImage();
    if (m_flip)
        surface.FlipImage();
    // The crop refers to the picture as turned, mirrored and flipped.
    if ((m_cropW < surface.PictureWidth() || m_cropH < surface.PictureHeight()) && m_cropW != 0 && m_cropH != 0)
        surface.CropImage(m_cropX, m_cropY, m_cropW, m_cropH);
    // Read back from the surface because a turn or a crop may have changed the size: a quarter
    // turn makes 800 x 600 into 600 x 800, and it is the new width that must fit the box.
    const int width = surface.PictureWidth();
    const int height = surface.PictureHeight();
    if (width > objectWidth) {
        // Only ever shrunk; the height's fraction is dropped, yet a sliver
        // of a picture keeps one line.
        const int fitted = static_cast<int>(double(height) / double(width) * double(objectWidth));
        // For a box 500 wide, 1200 x 800 becomes 500 x 333, and 2000 x 3 comes to 0.75, which is
        // cut to 0 and raised to 1.
        surface.ResizeImage(objectWidth, std::max(fitted, 1));
    }
    const qint16 finalWidth = Numeric::toInt16(surface.PictureWidth());
    const qint16 finalHeight = Numeric::toInt16(surface.PictureHeight());
    // The filters come before the border, so they leave the border's own colours alone; both come
    // after the scaling, so border widths are pixels of the finished picture.
    Create_Filter(surface, m_filters);
    const ImageSurfaceScope cache(host.ippCache, ImageSurfaceScope::EmptySurface);
    Create_Border(surface, cache.surface(), finalWidth, finalHeight, m_border);
    return {finalWidth, finalHeight};
}

QString ImageObject::ImageTag(BuildContext &context, const QString &relative, int width, int height) const
{
    // The three values go into one arg call, which fills all places at once; with chained calls a
    // "%2" inside the path would be taken for a place to fill.
    QString tag = QStringLiteral("<img src=\"%1\" height=\"%2\" width=\"%3\" border=\"0\"")
                      .arg(relative, QString::number(height), QString::number(width));
    if (!m_description.isEmpty())
        tag += QStringLiteral(" alt=\"") + HTMLEncoded(m_description) + QLatin1Char('"');
    if (!m_galleryImg)
        tag += QStringLiteral(" galleryimg=\"no\"");
    tag += QLatin1Char('>');
    // The link supplies just the opening markup, so the closing tag is added here, and only when
    // there is an action.
    if (m_link.Action() != Link::None)
        tag = m_link.Build_HTML(context, *this) + tag + QStringLiteral("</a>");
    return tag;
}

// Gives False in every case, so that BuildContent can return the call itself. The warning names
// the user's source file, not the output path.
bool ImageObject::Fail(BuildContext &context, const QString &errorText)
{
    context.addWarning(BuildContext::WarningKind::ObjectFile, m_fileName, errorText, ObjectName());
    SetFailedContent();
    return false;
}

void ImageObject::ClaimWebNames(BuildContext &context) const
{
    m_link.ClaimWebNames(context);
}

void ImageObject::GroupFile(ProjectFileCollector &collector)
{
    m_fileName = collector.Collect(m_fileName);
    collector.Collect(m_link);
}

// The filters and the border are copied as whole structs, so a new member there comes along by
// itself; a new field of this class must be added here by hand.
void ImageObject::CopyOwnProperties(const PageObject &source)
{
    const auto &same = SourceOfKind<ImageObject>(source);
    m_link.CopyProperties(same.m_link);
    m_fileName = same.m_fileName;
    m_description = same.m_description;
    m_rotate = same.m_rotate;
    m_jpgFactor = same.m_jpgFactor;
    m_galleryImg = same.m_galleryImg;
    m_cropX = same.m_cropX;
    m_cropY = same.m_cropY;
    m_cropW = same.m_cropW;
    m_cropH = same.m_cropH;
    m_mirror = same.m_mirror;
    m_flip = same.m_flip;
    m_filters = same.m_filters;
    m_border = same.m_border;
}

// The record carries no field names: the order and width of these writes are the format, and
// GetOwnFields must read them in step. Switches take 16 bits like the numbers.
void ImageObject::PutOwnFields(ByteWriter &file) const
{
    m_link.PutInFile(file);
    PutString(file, m_fileName);
    PutString(file, m_description);
    file.writeInt16(m_rotate);
    file.writeInt16(m_jpgFactor);
    file.writeBool16(m_galleryImg);
    file.writeInt16(m_cropX);
    file.writeInt16(m_cropY);
    file.writeInt16(m_cropW);
    file.writeInt16(m_cropH);
    file.writeBool16(m_mirror);
    file.writeBool16(m_flip);
    const ImageFilterSettings &f = m_filters;
    file.writeBool16(f.Flt_BrightnessChk);
    file.writeInt16(f.Flt_BrightnessVal);
    file.writeBool16(f.Flt_ContrastChk);
    file.writeInt16(f.Flt_ContrastVal);
    file.writeBool16(f.Flt_RChk);
    file.writeInt16(f.Flt_RVal);
    file.writeBool16(f.Flt_GChk);
    file.writeInt16(f.Flt_GVal);
    file.writeBool16(f.Flt_BChk);
    file.writeInt16(f.Flt_BValue);
    file.writeBool16(f.Flt_SoftenChk);
    file.writeInt16(f.Flt_SoftenVal);
    file.writeBool16(f.Flt_BlackWhite);
    file.writeBool16(f.Flt_Sepia);
    file.writeBool16(f.Flt_Sharpen);
    file.writeInt16(m_border.BorderType);
    file.writeInt16(m_border.BorderWidth);
    file.writeInt16(m_border.BorderInWidth);
    file.writeUInt32(m_border.BorderColor);
}

void ImageObject::GetOwnFields(ByteReader &file)
{
    m_link.GetFromFile(file);
    GetString(file, m_fileName);
    GetString(file, m_description);
    m_rotate = readClamped(file, 0, MaxRotate);
    m_jpgFactor = readClamped(file, MinJpgFactor, MaxJpgFactor);
    m_galleryImg = file.readBool16();
    // The upper limit is the type's own, so only negative numbers change. A stored crop width of
    // -5 becomes 0, which means no crop.
    m_cropX = readClamped(file, 0, std::numeric_limits<qint16>::max());
    m_cropY = readClamped(file, 0, std::numeric_limits<qint16>::max());
    m_cropW = readClamped(file, 0, std::numeric_limits<qint16>::max());
    m_cropH = readClamped(file, 0, std::numeric_limits<qint16>::max());
    m_mirror = file.readBool16();
    m_flip = file.readBool16();
    ImageFilterSettings &f = m_filters;
    f.Flt_BrightnessChk = file.readBool16();
    f.Flt_BrightnessVal = readClamped(file, -MaxLightChange, MaxLightChange);
    f.Flt_ContrastChk = file.readBool16();
    f.Flt_ContrastVal = readClamped(file, -MaxLightChange, MaxLightChange);
    f.Flt_RChk = file.readBool16();
    f.Flt_RVal = readClamped(file, -MaxColourShift, MaxColourShift);
    f.Flt_GChk = file.readBool16();
    f.Flt_GVal = readClamped(file, -MaxColourShift, MaxColourShift);
    f.Flt_BChk = file.readBool16();
    f.Flt_BValue = readClamped(file, -MaxColourShift, MaxColourShift);
    f.Flt_SoftenChk = file.readBool16();
    f.Flt_SoftenVal = readClamped(file, 0, MaxSoftenLevel);
    f.Flt_BlackWhite = file.readBool16();
    f.Flt_Sepia = file.readBool16();
    f.Flt_Sharpen = file.readBool16();
    // Any style number outside the list draws no border; it is kept as read.
    m_border.BorderType = file.readInt16();
    m_border.BorderWidth = readClamped(file, MinBorderWidth, MaxBorderWidth);
    m_border.BorderInWidth = readClamped(file, 0, MaxBorderInWidth);
    m_border.BorderColor = file.readUInt32();
}

// Rotation, crop, mirroring, filters, border and GalleryImg are not in this layout and keep what
// the object holds, in a new object the defaults.
void ImageObject::GetOwnFields_v3(ByteReader &file)
{
    m_link.GetFromFile(file);
    GetString(file, m_fileName);
    GetString(file, m_description);
    m_jpgFactor = readClamped(file, MinJpgFactor, MaxJpgFactor);
    // Two settings of that layout that nothing uses any more.
    file.readInt16();
    file.readInt32();
}
