#include "GalleryBuilder.h"

#include "AppError.h"
#include "ColorValues.h"
#include "ErrorLog.h"
#include "FileRoutines.h"
#include "GalleryObject.h"
#include "HtmlRoutines.h"
#include "ImageSurface.h"
#include "ImageSurfaceScope.h"
#include "Numeric.h"
#include "Page.h"
#include "PathRoutines.h"
#include "PictureRoutines.h"
#include "RenderHost.h"
#include "SiteAddress.h"
#include "Site.h"
#include "StringRoutines.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString LogLabel = QStringLiteral("ImageBrowser_Build_HTML: ");
const QString JpegExtension = QStringLiteral("jpg");
const QString ThumbnailPrefix = QStringLiteral("p_");
const QString PopUpPrefix = QStringLiteral("pop_");

// Room a title keeps free above it in its cell, and a description in its
// pop-up window, for the picture.
constexpr qint32 TitlePictureRoom = 50;
constexpr qint32 DescriptionPictureRoom = 140;
// The pop-up window's margins around its picture area: 10 pixels each side,
// 40 pixels in all from top to bottom, the description starting 20 pixels
// above the lower edge.
constexpr qint32 PopUpSideMargins = 20;
constexpr qint32 PopUpHeightMargins = 40;
constexpr qint32 PopUpDescriptionOffset = 20;
// The thumbnail's 1-pixel border on both sides.
constexpr qint32 ThumbnailBorders = 2;
// The rendered background: its outer colour and the look settings the
// cells' frame takes.
constexpr Colour BackgroundOuterColour = RGBColour(178, 178, 184);
constexpr qint16 BackgroundLight = 0;
constexpr qint16 BackgroundCorner = 30;
constexpr qint16 BackgroundGradient = 1;
constexpr Colour BackgroundCaptionColour = 0xFFFFFF;
constexpr Colour WhiteColour = 0xFFFFFF;

QString line(const QString &text)
{
    return text + CRLF;
}

QString number(qint64 value)
{
    return QString::number(value);
}

// The font of the titles and descriptions.
const QString TextFont = QStringLiteral("font:8pt Arial");

// The style the titles and descriptions are measured in.
QString measuringStyle(qint32 width)
{
    return QStringLiteral("width:") + number(width) + QStringLiteral("; overflow:hidden; ") + TextFont;
}

// Fits a picture into a box, never enlarging it and never below one pixel
// (a cell narrower than its margins still gets a thumbnail).
FitRect fitted(const ImageSurface &image, qint32 boxWidth, qint32 boxHeight)
{
    FitRect fit;
    FitPicture(image.PictureWidth(), image.PictureHeight(), Numeric::clampToInt16(std::max(boxWidth, 1)),
               Numeric::clampToInt16(std::max(boxHeight, 1)), fit);
    fit.Width = std::max<qint16>(fit.Width, 1);
    fit.Height = std::max<qint16>(fit.Height, 1);
    return fit;
}

// The pictures were read before they are copied: any file is taken.
void acceptLoadedPicture(const QString &)
{
}

} // namespace

GalleryBuilder::Cells GalleryBuilder::CellsFor(qint32 width, qint16 imagePerRow, qint16 borderWidth)
{
    const double room = double(width) - CellSpacing;
    const auto thumbnailOf = [borderWidth](qint32 cell) { return cell - 2 * borderWidth - ThumbnailBorders; };
    qint16 perRow = std::max<qint16>(imagePerRow, 1);
    // The first try drops the fraction and accepts the narrowest box; the
    // fewer pictures per row after it are rounded and need a wider one.
    qint32 cell = static_cast<qint32>(std::trunc(room / perRow - CellSpacing));
    qint32 thumbnail = thumbnailOf(cell);
    if (thumbnail < MinThumbnailWidth) {
        while (perRow > 1) {
            --perRow;
            cell = static_cast<qint32>(Numeric::roundHalfEven(room / perRow - CellSpacing));
            thumbnail = thumbnailOf(cell);
            if (thumbnail > MinThumbnailWidth)
                break;
        }
    }
    return {perRow, cell, thumbnail};
}

GalleryBuilder::PictureNames GalleryBuilder::NamesFor(const QString &webName)
{
    const QString extension = GetFileExt(webName);
    QString jpeg;
    if (extension == JpegExtension)
        jpeg = webName;
    else if (extension.isEmpty())
        jpeg = webName + QLatin1Char('.') + JpegExtension;
    else
        jpeg = webName.left(webName.size() - extension.size() - 1) + extension + QLatin1Char('.') + JpegExtension;
    const QString popUpPage = PopUpPrefix + jpeg.left(jpeg.size() - JpegExtension.size()) + QStringLiteral("html");
    return {webName, jpeg, popUpPage};
}

GalleryBuilder::GalleryBuilder(const GalleryObject &gallery, BuildContext &context, RenderHost &host,
                               Measure measure)
    : m_gallery(gallery)
    , m_context(context)
    , m_host(host)
    , m_measure(std::move(measure))
{
    if (!m_measure)
        m_measure = [&host](const QString &style, const QString &content) {
            return host.GetDivSize(style, content, true);
        };
}

GalleryBuilder::Result GalleryBuilder::Build(qint16 width)
{
    const GalleryObject::Items &items = m_gallery.ListItem();
    if (items.empty() || !m_gallery.Page())
        return {QString(), 0, true};
    m_folder = m_gallery.Page()->Key() + QLatin1Char('/') + m_gallery.Key();
    PrepareFolder();

    m_cells = CellsFor(width, m_gallery.ImagePerRow(), m_gallery.BorderWidth());
    MeasureLineHeight();
    const qint64 pictures = qint64(items.size());
    const qint64 perRow = m_cells.perRow;
    const qint64 cellCount = perRow * ((pictures - 1) / perRow + 1);
    m_percent = static_cast<qint32>(100 / perRow);

    if (m_gallery.BackImage())
        DrawBackground();

    QString html = line(QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"3\" width=\"100%\">"))
                   + line(QStringLiteral("   <tr>"));
    for (qint64 position = 1; position <= cellCount; ++position) {
        if (position > pictures) {
            html += FillerCell();
            continue;
        }
        html += PictureCell(static_cast<int>(position), *items[position - 1]);
        m_gallery.BuildPulse();
        if (position % perRow == 0 && position < pictures)
            html += line(QStringLiteral("   </tr>")) + line(QStringLiteral("   <tr>"));
    }
    html += line(QStringLiteral("   </tr>")) + line(QStringLiteral("</table>"));

    const qint64 height = cellCount / perRow * (qint64(m_cells.cell) + CellSpacing) + CellSpacing;
    return {html, static_cast<qint32>(std::clamp<qint64>(height, 0, std::numeric_limits<qint32>::max())), m_whole};
}

QString GalleryBuilder::InFolder(const QString &name) const
{
    return m_folder + QLatin1Char('/') + name;
}

void GalleryBuilder::PrepareFolder() const
{
    const QString folder = m_context.outputPath(m_folder);
    if (folder.isEmpty())
        throw AppError(AppError::BadFileName);
    if (const QString failure = CreatePathFailure(folder); !failure.isEmpty()) {
        m_context.addNotice(SiteNotice::Kind::Warning, failure);
        throw AppError(AppError::PathFileAccessError);
    }
    // What an earlier build left of pictures since removed goes too.
    EmptyFolder(folder, false);
}

void GalleryBuilder::DrawBackground()
{
    const QString relative = InFolder(BackgroundName);
    try {
        Button3D &button = m_host.btnButton;
        const int side = std::max(m_cells.cell, 1);
        button.resize(side, side);
        // A rendered frame has a colour: without one it is white, as the
        // editor makes it.
        const Colour colour = m_gallery.BackColor() == NoColor ? WhiteColour : m_gallery.BackColor();
        RenderHost::Button3D_Set(button, BackgroundOuterColour, colour, colour, false, m_gallery.Shape(),
                                 m_gallery.Style(), m_gallery.Border(), BackgroundLight, BackgroundCorner,
                                 BackgroundGradient, QString(), nullptr, BackgroundCaptionColour,
                                 BackgroundCaptionColour, 0, 0, false);
        qint32 state = Button3D::Normal;
        m_host.Button3D_Save(m_context.outputPath(relative), state);
    } catch (const AppError &e) {
        WriteLog(LogLabel + relative, e);
        const ::Page &page = *m_gallery.Page();
        m_whole = false;
        m_context.addWarning(BuildContext::WarningKind::ObjectContent, page.Key() + QLatin1Char('.') + page.GetExt(),
                             PageObjectBase::ErrorText(e), m_gallery.ObjectName());
    }
}

QString GalleryBuilder::FillerCell() const
{
    return line(QStringLiteral("      <td width=\"") + number(m_percent) + QStringLiteral("%\">&nbsp;</td>"));
}

void GalleryBuilder::ReportPicture(const GalleryItem &item, const AppError &e)
{
    m_whole = false;
    m_context.addWarning(BuildContext::WarningKind::ObjectFile, item.FileName(), PageObjectBase::ErrorText(e),
                         m_gallery.ObjectName());
}

QString GalleryBuilder::PictureCell(int position, const GalleryItem &item)
{
    const qint32 titleHeight = TitleHeight(item.Title());
    const qint32 boxHeight = m_cells.cell - 2 * m_gallery.BorderWidth() - titleHeight;
    const PictureNames names = NamesFor(m_context.webNameFor(item.FileName()));
    const bool popUp = m_gallery.CreatePopUp() && item.Link().Action() == Link::None;
    Thumbnail thumbnail{};
    {
        const ImageSurfaceScope use(m_host.ippImage, ImageSurfaceScope::EmptySurface);
        ImageSurface &image = use.surface();
        try {
            if (!m_context.loadPicture(image, item.FileName()))
                throw AppError(image.FXError() != ImageSurface::NoError ? image.FXError() : AppError::FileNotFound);
            if (popUp)
                WritePopUp(item, names, image);
            thumbnail = WriteThumbnail(item, names, image, boxHeight);
        } catch (const AppError &e) {
            // Its cell stays, empty, so the pictures after it keep their places.
            WriteLog(LogLabel + QStringLiteral("Load ") + item.FileName() + QStringLiteral(" (") + number(e.number())
                     + QLatin1Char(')'));
            ReportPicture(item, e);
            return FillerCell();
        }
    }
    return CellText(position, item, names, thumbnail, titleHeight, popUp);
}

QString GalleryBuilder::FrameLine() const
{
    const QString side = number(m_cells.cell);
    if (m_gallery.BackImage())
        return QStringLiteral("<div style=\"position:relative; width:") + side + QStringLiteral("px; height:") + side
               + QStringLiteral("; background-image: url('") + InFolder(BackgroundName) + QStringLiteral("')\">");
    const Colour back = m_gallery.BackColor();
    const bool bordered = m_gallery.BorderWidth() != 0;
    return QStringLiteral("<div style=\"position:relative; width:") + side + QStringLiteral("px; height:") + side
           + QStringLiteral("px; border: ") + (bordered ? QLatin1Char('1') : QLatin1Char('0'))
           + QStringLiteral("px outset;")
           + (back == NoColor ? QString() : QStringLiteral("background-color: ") + ColorToHTML(back) + QLatin1Char(';'))
           // The cells are counted with their border inside their size; a
           // browser that adds it outside would push the last column and
           // the last row out of the gallery's box.
           + (bordered ? QStringLiteral(" box-sizing:border-box;") : QString()) + QStringLiteral("\">");
}

QString GalleryBuilder::CellText(int position, const GalleryItem &item, const PictureNames &names,
                                 Thumbnail thumbnail, qint32 titleHeight, bool popUp) const
{
    const qint32 cell = m_cells.cell;
    const qint32 margin = m_gallery.BorderWidth();
    const bool linked = item.Link().Action() != Link::None;
    QString text = line(QStringLiteral("      <td width=\"") + number(m_percent) + QStringLiteral("%\" valign=\"top\">"))
                   + line(FrameLine());
    if (linked)
        text += item.Link().Build_HTML(m_context, m_gallery, position);
    const QString border =
        linked ? QStringLiteral("1px solid ") + ColorToHTML(m_gallery.DescriptionColor()) : QStringLiteral("1px inset");
    text += QStringLiteral("<img src=\"") + InFolder(ThumbnailPrefix + names.jpeg) + QStringLiteral("\" width=\"")
            + number(thumbnail.width) + QStringLiteral("\" height=\"") + number(thumbnail.height)
            + QStringLiteral("\" alt=\"") + names.jpeg + QStringLiteral("\" style=\"position:absolute; top:")
            + number((cell - titleHeight - thumbnail.height - ThumbnailBorders) / 2) + QStringLiteral("px; left:")
            + number((cell - thumbnail.width - ThumbnailBorders) / 2) + QStringLiteral("px; border:") + border
            + QLatin1Char(';') + (m_gallery.CreatePopUp() ? QStringLiteral(" cursor:hand;") : QString())
            + QLatin1Char('"');
    if (popUp)
        text += QStringLiteral(" onclick=\"javascript:popUpWin('") + InFolder(names.popUpPage) + QStringLiteral("',")
                + number(m_gallery.PopWidth()) + QLatin1Char(',') + number(m_gallery.PopHeight())
                + QStringLiteral(",'no');\"");
    text += QLatin1Char('>');
    if (linked)
        text += QStringLiteral("</a>");
    // A title of one line stays on it (a visitor's font may be wider, a
    // browser may break where the measure did not); a line cut there, or a
    // word wider than the box, ends in an ellipsis, which shows that the
    // title goes on.
    const bool wraps = titleHeight > m_lineHeight;
    if (!IsBlank(item.Title()) && titleHeight > 0)
        text += QStringLiteral("<span style=\"position:absolute; overflow:hidden; ")
                + (wraps ? QString() : QStringLiteral("white-space:nowrap; ")) + QStringLiteral("text-overflow:ellipsis; top:")
                + number(cell - 2 * margin / 3 - titleHeight) + QStringLiteral("px; left:") + number(margin)
                + QStringLiteral("px; width:") + number(cell - 2 * margin) + QStringLiteral("px; height:")
                + number(titleHeight) + QStringLiteral("; ") + TextStyle() + QStringLiteral("; color:")
                + ColorToHTML(m_gallery.DescriptionColor()) + QStringLiteral("; text-align:center\">") + HTMLEncodedLines(item.Title())
                + QStringLiteral("</span>");
    return text + line(QStringLiteral("</div>")) + line(QStringLiteral("      </td>"));
}

qint32 GalleryBuilder::MeasuredHeight(qint32 width, const QString &text)
{
    try {
        return m_measure(measuringStyle(width), HTMLEncodedLines(text));
    } catch (const AppError &e) {
        // Unmeasured, the text keeps no room: the picture takes it all.
        WriteLog(LogLabel + QStringLiteral("GetDivSize"), e);
        return 0;
    }
}

qint32 GalleryBuilder::FittedHeight(qint32 width, const QString &text, qint32 room)
{
    const qint32 height = MeasuredHeight(width, text);
    return height > room ? WholeLines(room) : height;
}

void GalleryBuilder::MeasureLineHeight()
{
    if (m_lineHeight > 0)
        return;
    try {
        m_lineHeight = m_measure(measuringStyle(m_cells.thumbnailWidth), QStringLiteral("X"));
    } catch (const AppError &) {
    }
    if (m_lineHeight <= 0)
        m_lineHeight = DefaultLineHeight;
}

QString GalleryBuilder::TextStyle() const
{
    // Given outright, the line height is the same in every browser: left to
    // the font, some lay lines out a fraction of a pixel taller.
    return TextFont + QStringLiteral("; line-height:") + number(m_lineHeight) + QStringLiteral("px");
}

qint32 GalleryBuilder::WholeLines(qint32 room) const
{
    // Lines are cut whole, at the height the browser gives them, so no line
    // of a long text shows sliced through.
    return std::max(room, 0) / m_lineHeight * m_lineHeight;
}

qint32 GalleryBuilder::TitleHeight(const QString &title)
{
    if (IsBlank(title))
        return 0;
    const qint32 room = m_cells.cell - 2 * m_gallery.BorderWidth() - TitlePictureRoom;
    const qint32 whole = MeasuredHeight(m_cells.thumbnailWidth, title);
    if (whole > m_lineHeight && whole <= room)
        return whole;
    // A title of one line, or of more than fit under the picture, shows
    // its first line, if there is room for it.
    return whole > 0 ? WholeLines(std::min(room, m_lineHeight)) : 0;
}

void GalleryBuilder::WritePopUp(const GalleryItem &item, const PictureNames &names, ImageSurface &image)
{
    const qint32 popWidth = m_gallery.PopWidth();
    const qint32 popHeight = m_gallery.PopHeight();
    const qint32 areaWidth = popWidth - PopUpSideMargins;
    const qint32 descriptionHeight =
        IsBlank(item.Description())
            ? 0
            : FittedHeight(areaWidth, item.Description(), popHeight - DescriptionPictureRoom);
    const qint32 areaHeight = popHeight - PopUpHeightMargins - descriptionHeight;

    qint32 width = image.PictureWidth();
    qint32 height = image.PictureHeight();
    QString shown;
    if (width > areaWidth || height > areaHeight || image.LoadedTurned()) {
        // A photo its orientation tag turns is written upright, never copied.
        if (width > areaWidth || height > areaHeight) {
            const FitRect fit = fitted(image, areaWidth, areaHeight);
            width = fit.Width;
            height = fit.Height;
            image.ResizeImage(width, height);
        }
        SaveJpeg(item, image, names.jpeg);
        shown = names.jpeg;
    } else {
        // A picture that fits goes into the folder as it is.
        const BuildContext::Copy copy =
            m_gallery.CopySourceFile(m_context, item.FileName(), m_folder, &acceptLoadedPicture);
        shown = GetFileName(copy.relative);
        if (copy.error)
            m_whole = false;
    }

    const qint32 descriptionTop = popHeight - PopUpDescriptionOffset - descriptionHeight;
    const QStringList page{
        // The site's scroll bars, for a window smaller than the page.
        QStringLiteral("<html><head><title>") + HTMLEncoded(m_gallery.Page()->Title()) + QStringLiteral("</title>")
            + SiteAddress::StyleSheetLink(m_folder) + QStringLiteral("</head>"),
        QStringLiteral("<body bgcolor=\"") + ColorToHTML(m_gallery.PopBgColor())
            + QStringLiteral("\" leftmargin=\"0\" topmargin=\"0\">"),
        QStringLiteral("<img src=\"") + shown + QStringLiteral("\" width=\"") + number(width)
            + QStringLiteral("\" height=\"") + number(height)
            + QStringLiteral("\" border=\"0\" style=\"position:absolute; top:") + number((descriptionTop - height) / 2)
            + QStringLiteral("px; left:") + number((popWidth - width) / 2)
            + QStringLiteral("px; FILTER:progid:DXImageTransform.Microsoft.Shadow(direction=135,color=#000000,"
                             "strength=3)\" galleryimg=\"no\">"),
        QStringLiteral("<span style=\"position:absolute; top:") + number(descriptionTop)
            + QStringLiteral("px; left:10px; width:") + number(areaWidth) + QStringLiteral("; ") + TextStyle()
            + QStringLiteral("; color:")
            + ColorToHTML(m_gallery.PopTxtColor()) + QStringLiteral("; text-align:center\">") + HTMLEncodedLines(item.Description())
            + QStringLiteral("</span>"),
        QStringLiteral("</body></html>"),
    };
    if (!m_context.writeTextFile(InFolder(names.popUpPage), page.join(CRLF)))
        m_whole = false;
}

GalleryBuilder::Thumbnail GalleryBuilder::WriteThumbnail(const GalleryItem &item, const PictureNames &names,
                                                         ImageSurface &image, qint32 boxHeight)
{
    const FitRect fit = fitted(image, m_cells.thumbnailWidth, boxHeight);
    image.ResizeImage(fit.Width, fit.Height);
    SaveJpeg(item, image, ThumbnailPrefix + names.jpeg);
    return {fit.Width, fit.Height};
}

void GalleryBuilder::SaveJpeg(const GalleryItem &item, ImageSurface &image, const QString &name)
{
    const QString relative = InFolder(name);
    image.SaveImage(m_context.outputPath(relative), ImageSurface::DefaultJpegQuality);
    if (image.FXError() == ImageSurface::NoError)
        return;
    WriteLog(LogLabel + QStringLiteral("Save ") + relative + QStringLiteral(" (") + number(image.FXError())
             + QLatin1Char(')'));
    ReportPicture(item, AppError(image.FXError()));
}

// The gallery's build, through its builder.

bool GalleryObject::BuildContent(BuildContext &context)
{
    ::RenderHost *host = Page() && Page()->Site() ? Page()->Site()->RenderHost() : nullptr;
    if (!host)
        throw AppError(AppError::InvalidCall);
    GalleryBuilder builder(*this, context, *host);
    const GalleryBuilder::Result result = builder.Build(ObjectWidth());
    SetBuiltContent(result.html, result.height);
    return result.whole;
}
