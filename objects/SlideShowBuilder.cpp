/*
 * Turns a slide show into picture files in the site and the HTML that plays them. BuildContent
 * prepares the show's folder, then Build_SlideShow first loads and writes the slides through one
 * shared imaging surface and only afterwards composes the markup from the results. A slide that
 * cannot be loaded is reported and left out, and the others still go in. With full screen enabled,
 * the same builder runs a second time for another size and folder, and that result goes into a
 * page of its own.
 */
#include "SlideShowBuilder.h"

#include "AppFolders.h"
#include "BuildContext.h"
#include "ColorValues.h"
#include "ErrorLog.h"
#include "HtmlRoutines.h"
#include "ImageSurface.h"
#include "ImageSurfaceScope.h"
#include "Numeric.h"
#include "PageObjectBase.h"
#include "PathRoutines.h"
#include "PictureRoutines.h"
#include "RenderHost.h"
#include "ScriptEscaping.h"
#include "SlideShowObject.h"
#include "StringRoutines.h"
#include "UiTexts.h"

#include <QStringList>

#include <array>

namespace {

// Starts with a blank because it is appended straight after the last declaration of a style
// attribute.
const QString FilterPrefix = QStringLiteral(" filter: progid:DXImageTransform.Microsoft.");

// The transitions by effect number, as the frame's style names them; the
// site script reads the name and plays it with CSS.
const std::array<const char *, SlideShowBuilder::LastEffect + 1> EffectFilters{
    "Barn(motion=out,orientation=vertical);",
    "Barn(motion=out,orientation=horizontal)",
    "Barn(motion=in,orientation=vertical);",
    "Barn(motion=in,orientation=horizontal)",
    "Blinds(Bands=15,direction=up)",
    "Blinds(Bands=15,direction=down)",
    "Blinds(Bands=15,direction=left)",
    "Blinds(Bands=15,direction=right)",
    "Checkerboard(Direction=up,SquaresX=4,SquaresY=4)",
    "Checkerboard(Direction=down,SquaresX=4,SquaresY=4)",
    "Checkerboard(Direction=left,SquaresX=4,SquaresY=4)",
    "Checkerboard(Direction=right,SquaresX=4,SquaresY=4)",
    "Fade(Overlap=1.00)",
    "GradientWipe(GradientSize=0.75,wipestyle=0,motion=forward)",
    "GradientWipe(GradientSize=0.75,wipestyle=0,motion=reverse)",
    "GradientWipe(GradientSize=0.75,wipestyle=1,motion=forward)",
    "GradientWipe(GradientSize=0.75,wipestyle=1,motion=reverse)",
    "Inset()",
    "Iris(irisstyle=PLUS,motion=out)",
    "Iris(irisstyle=PLUS,motion=in)",
    "Iris(irisstyle=DIAMOND,motion=out)",
    "Iris(irisstyle=DIAMOND,motion=in)",
    "Iris(irisstyle=CIRCLE,motion=out)",
    "Iris(irisstyle=CIRCLE,motion=in)",
    "Iris(irisstyle=CROSS,motion=out)",
    "Iris(irisstyle=CROSS,motion=in)",
    "Iris(irisstyle=SQUARE,motion=out)",
    "Iris(irisstyle=SQUARE,motion=in)",
    "Iris(irisstyle=STAR,motion=out)",
    "Iris(irisstyle=STAR,motion=in)",
    "RadialWipe(wipestyle=CLOCK)",
    "RadialWipe(wipestyle=WEDGE)",
    "RadialWipe(wipestyle=RADIAL)",
    "Wheel(spokes=6)",
    "RandomBars(orientation=horizontal)",
    "RandomBars(orientation=vertical)",
    "RandomDissolve(duration=1)",
    "Slide(slidestyle=HIDE,Bands=1)",
    "Slide(slidestyle=SWAP,Bands=1)",
    "Slide(slidestyle=PUSH,Bands=1)",
    "Spiral(GridSizeX=8,GridSizeY=8)",
    "Zigzag(GridSizeX=6,GridSizeY=6)",
    "Stretch(stretchstyle=HIDE)",
    "Stretch(stretchstyle=PUSH)",
    "Stretch(stretchstyle=SPIN)",
    "Strips(motion=rightdown)",
    "Strips(motion=leftdown)",
    "Strips(motion=rightup)",
    "Strips(motion=leftup)",
};

// The control bar's pictures, copied from the program's "res" folder into
// the site's under lower-case names.  The pause picture is the script's.
const QStringList BarPictures{QStringLiteral("SS_Prev.gif"), QStringLiteral("SS_Next.gif"),
                              QStringLiteral("SS_Play.gif"), QStringLiteral("SS_Pause.gif")};
// Only one of these two pictures joins the bar: the close button in the full-screen page, the
// other in a show that offers full screen.
const QString ClosePicture = QStringLiteral("SS_Close.gif");
const QString FullScreenPicture = QStringLiteral("SS_FullScreen.gif");

// How a caption is laid out under its picture, in the show and when measured.
const QString CaptionStyle = QStringLiteral("padding: 3px; font: 8pt Arial");

// The attributes every button of the bar ends with, after its picture.
QString buttonEnd(const QString &picture)
{
    // Closes the img tag, so a button's onclick and alt must come before it. The name is lowered
    // just as ControlBar lowers it when copying: "SS_Play.gif" gives src="res/ss_play.gif".
    return QStringLiteral("src=\"res/") + picture.toLower()
           + QStringLiteral("\" border=\"0\" height=\"15\" width=\"15\" style=\"position: relative; top:5px; "
                            "cursor:hand\">&nbsp;&nbsp;");
}

QString number(qint64 value)
{
    return QString::number(value);
}

} // namespace

// Keeps references only, so the show, the context and the host must outlive the builder.
SlideShowBuilder::SlideShowBuilder(const SlideShowObject &show, BuildContext &context, RenderHost &host)
    : m_show(show)
    , m_context(context)
    , m_host(host)
{
}

// The effect number is the index into the table, so reordering its entries would change the
// transition of existing shows. Effect 12 gives the prefix followed by "Fade(Overlap=1.00)"; a
// number outside 0 to LastEffect gives the bare prefix.
QString SlideShowBuilder::GetEffectFilter(qint16 effect)
{
    if (effect < 0 || effect > LastEffect)
        return FilterPrefix;
    return FilterPrefix + QLatin1String(EffectFilters[static_cast<size_t>(effect)]);
}

// Builds the show for a picture area of width x height, with its files in folder. If no slide is
// usable, the frame and, without auto start, the bar are still written, with a count of 0.
QString SlideShowBuilder::Build_SlideShow(qint16 width, qint16 height, const QString &folder, bool fullScreen)
{
    std::vector<Picture> pictures;
    {
        // One surface serves the slides in turn. The block ends its use before the markup is
        // composed, which needs only the sizes and names kept in pictures.
        const ImageSurfaceScope scope(m_host.ippImage, ImageSurfaceScope::EmptySurface);
        int position = 0;
        for (const std::unique_ptr<SlideItem> &slide : m_show.ListItem()) {
            // Counts skipped slides too, so a link is built with its slide's place in the show. If
            // the second of three slides fails, the positions are 1 and 3, while the hidden
            // pictures are numbered 1 and 2 and the count is 2.
            ++position;
            if (std::optional<Picture> picture = MakePicture(scope.surface(), *slide, position, width, height, folder))
                pictures.push_back(*picture);
            // Also reached after a failed slide, so a run of bad files still gives its pulses.
            m_show.BuildPulse();
        }
    }
    const int count = int(pictures.size());
    QString first;
    QString hidden;
    // The first picture is written twice, once visible in the frame and once as hidden picture 1,
    // so the hidden set is complete and its numbers run from 1 to count.
    for (int i = 0; i < count; ++i) {
        if (i == 0)
            first = FirstPicture(pictures[0], count, fullScreen);
        hidden += HiddenPicture(pictures[size_t(i)], i + 1, fullScreen);
    }

    // The values go in through a single arg call, which does not search inserted text again, so a
    // percent sign in one of them cannot be taken for a place marker. With the prefix "2_01_" the
    // id is "2_01_div_Main".
    QString out = FrameStart();
    out += QStringLiteral("<div id=\"%4div_Main\" style=\"width:%1px; height:%2px; overflow:hidden;%3\">")
               .arg(number(width), number(height), GetEffectFilter(m_show.Effect()), Prefix())
           + QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" height=\"100%\">"
                            "<tr><td width=\"100%\"><center>")
           + first + QStringLiteral("</center></td></tr></table></div>");
    out += FrameEnd();
    // A show that starts by itself gets no bar; the onLoad call in FirstPicture starts it instead.
    if (!m_show.AutoStart())
        out += ControlBar(folder, count, fullScreen);
    return out + CRLF + hidden;
}

// Gives the slide's file in the site and its display size. A picture that fits is copied
// unchanged, one that is too large or was turned on loading is saved as a JPEG, and nothing is
// returned when loading fails or an AppError is thrown. A failed copy or save is only reported:
// the slide stays in the show under its intended name.
std::optional<SlideShowBuilder::Picture> SlideShowBuilder::MakePicture(ImageSurface &surface, const SlideItem &slide,
                                                                      int position, qint16 width, qint16 height,
                                                                      const QString &folder)
{
    const QString &file = slide.FileName();
    if (!m_context.loadPicture(surface, file)) {
        // A slide without a file name is as missing as one whose file is.
        const int error = surface.FXError() != ImageSurface::NoError ? surface.FXError() : int(AppError::FileNotFound);
        // The log gets the bare number, while the warning gets the full error text; the AppError
        // is made only for that text and is not thrown.
        WriteLog(QStringLiteral("Build_SlideShow: Load ") + file + QStringLiteral(" (") + number(error)
                 + QLatin1Char(')'));
        Report(file, PageObjectBase::ErrorText(AppError(error)));
        return std::nullopt;
    }
    try {
        QString name = m_context.webNameFor(file);
        // Measured with the same padding, font and encoded text that FirstPicture writes, at the
        // full width of the area. If CaptionStyle changes, this style must change with it, or the
        // room kept for the caption will be wrong.
        const qint16 captionHeight =
            slide.Description().isEmpty()
                ? qint16(0)
                : Numeric::toInt16(m_host.GetDivSize(QStringLiteral("padding: 3px; width:") + number(width)
                                                         + QStringLiteral("; font: 8pt Arial"),
                                                     HTMLEncodedLines(slide.Description()), true));
        Picture picture{&slide, position, QString(), surface.PictureWidth(), surface.PictureHeight()};
        // The caption shares the area's height. In an area of 400 x 300 with a caption 20 high, a
        // picture of 400 x 290 does not fit, because 290 + 20 exceeds 300, and it must be fitted
        // into 400 x 280.
        const bool fits = picture.width <= width && picture.height + captionHeight <= height;
        if (fits && !surface.LoadedTurned()) {
            // Small enough: the file itself, whatever its format, once it
            // proved a picture all through (a broken one would show as such).
            surface.image();
            const BuildContext::Copy copy = m_context.tryCopyIntoSite(file, folder);
            if (copy.error)
                Report(file, *copy.error);
            picture.relative = copy.relative;
            return picture;
        }
        // Shrunk (or turned upright) into a JPEG whose name keeps the source's extension
        // ("photo.png" becomes "photopng.jpg"), so two sources never meet.
        const QString extension = GetFileExt(name);
        // A name already ending in "jpg" is kept, while "photo.jpeg" becomes "photojpeg.jpg". The
        // folder's files share one namespace, so the old extension is what separates "photo.png"
        // from "photo.jpg" once both are JPEGs.
        if (extension != QLatin1String("jpg")) {
            const int dot = name.lastIndexOf(QLatin1Char('.'));
            name = (dot < 0 ? name : name.left(dot)) + extension + QStringLiteral(".jpg");
        }
        if (!fits) {
            FitRect fitted;
            FitPicture(picture.width, picture.height, width, static_cast<qint16>(height - captionHeight), fitted);
            surface.ResizeImage(fitted.Width, fitted.Height);
            // The markup states these sizes, so they must follow the resized picture and not the
            // source.
            picture.width = fitted.Width;
            picture.height = fitted.Height;
        }
        // A photo its orientation tag turns is written upright at its size.
        picture.relative = folder + QLatin1Char('/') + name;
        const QString path = m_context.outputPath(picture.relative);
        surface.SaveImage(path, ImageSurface::DefaultJpegQuality);
        // An empty path means the name gave no place in the site, and it is reported as
        // BadFileName whatever the surface says.
        if (path.isEmpty() || surface.FXError() != ImageSurface::NoError) {
            const int error = path.isEmpty() ? int(AppError::BadFileName) : surface.FXError();
            WriteLog(QStringLiteral("Build_SlideShow: Save ") + picture.relative + QStringLiteral(" (")
                     + number(error) + QLatin1Char(')'));
            Report(file, number(error) + QStringLiteral(": Image Save error"));
        }
        return picture;
    } catch (const AppError &e) {
        // A caption too tall for the frame leaves no room to fit the picture in.
        WriteLog(QStringLiteral("Build_SlideShow: ") + file, e);
        // Only this slide is dropped; the exception stops here, so the loop in Build_SlideShow
        // goes on with the next one.
        Report(file, PageObjectBase::ErrorText(e));
        return std::nullopt;
    }
}

QString SlideShowBuilder::FirstPicture(const Picture &picture, int count, bool fullScreen) const
{
    // The third argument is 1 for this automatic start and 0 for the bar's Play button. Five
    // pictures, a delay of 3 and the key 2_01 give onLoad="PlayStop(5,3,1,'2_01')".
    const QString start = m_show.AutoStart() ? QStringLiteral("onLoad=\"PlayStop(%1,%2,1,%3)\" ")
                                                   .arg(number(count), number(m_show.AutoDelay()), KeyArgument())
                                             : QString();
    QString html = QStringLiteral("<img ") + start
                   + QStringLiteral("src=\"%1\" width=\"%2\" height=\"%3\" border=\"0\" galleryimg=\"no\">")
                         .arg(picture.relative, number(picture.width), number(picture.height));
    const Link &link = picture.slide->Link();
    // The link supplies only its opening tag, so the closing one is added here. The full-screen
    // show carries no links.
    if (link.Action() != Link::None && !fullScreen)
        html = link.Build_HTML(m_context, m_show, picture.position) + html + QStringLiteral("</a>");
    // Added after the anchor is closed, so the caption is not part of the clickable area.
    if (!picture.slide->Description().isEmpty())
        html += QStringLiteral("<div style=\"") + CaptionStyle + QStringLiteral("\">") + HTMLEncodedLines(picture.slide->Description())
                + QStringLiteral("</div>");
    return html;
}

// Writes one preloaded picture with its caption in alt and its link's opening tag in title. The id
// joins the show's prefix and the index, as in "2_01_img_1", which keeps two shows on a page
// apart.
QString SlideShowBuilder::HiddenPicture(const Picture &picture, int index, bool fullScreen) const
{
    // Placed at the box's corner: lying below the show, it would make the
    // box's content taller than the box.
    QString html = QStringLiteral("<img id=\"%5img_%1\" src=\"%2\" width=\"%3\" height=\"%4\" "
                                  "style=\"position: absolute; left: 0px; top: 0px; visibility: hidden\"")
                       .arg(number(index), picture.relative, number(picture.width), number(picture.height), Prefix());
    if (!picture.slide->Description().isEmpty())
        html += QStringLiteral(" alt=\"") + HTMLEncoded(picture.slide->Description()) + QLatin1Char('"');
    const Link &link = picture.slide->Link();
    // The link's tag has quotes and angle brackets of its own, so it is escaped to stay inside the
    // title attribute.
    if (link.Action() != Link::None && !fullScreen)
        html += QStringLiteral(" title=\"") + EscapeHtmlAttribute(link.Build_HTML(m_context, m_show, picture.position))
                + QLatin1Char('"');
    return html + QLatin1Char('>') + CRLF;
}

// Opens a three-column table and stops inside its middle cell, where the show goes. FrameEnd
// closes that cell, adds the right and bottom bands and ends the table.
QString SlideShowBuilder::FrameStart() const
{
    if (m_show.BorderWidth() <= 0)
        return QString();
    const QString band = number(m_show.BorderWidth());
    const QString outer = ColorToHTML(m_show.BackColor());
    return QStringLiteral("<table align=\"center\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
                          "style=\"border: 1px outset\">")
           + CRLF + QStringLiteral("<tr><td colspan=\"3\" height=\"%1\" bgcolor=\"%2\"></td></tr>").arg(band, outer)
           + CRLF + QStringLiteral("<tr><td width=\"%1\" bgcolor=\"%2\"></td>").arg(band, outer) + CRLF
           + QStringLiteral("<td bgcolor=\"%1\" style=\"border: 1px inset\">").arg(ColorToHTML(m_show.ForeColor()))
           + CRLF;
}

QString SlideShowBuilder::FrameEnd() const
{
    // Must be the same test as in FrameStart, or the page would get closing tags without a table,
    // or a table left open.
    if (m_show.BorderWidth() <= 0)
        return QString();
    const QString band = number(m_show.BorderWidth());
    const QString outer = ColorToHTML(m_show.BackColor());
    return QStringLiteral("</td><td width=\"%1\" bgcolor=\"%2\"></td></tr>").arg(band, outer) + CRLF
           + QStringLiteral("<tr><td colspan=\"3\" height=\"%1\" bgcolor=\"%2\"></td>").arg(band, outer) + CRLF
           + QStringLiteral("</tr></table>") + CRLF + CRLF;
}

// Copies the bar's pictures into the site and returns its buttons: close or full screen first if
// there is one, then previous, next and play.
QString SlideShowBuilder::ControlBar(const QString &folder, int count, bool fullScreen)
{
    // A copy, so the picture added below does not end up in the shared constant.
    QStringList pictures = BarPictures;
    if (fullScreen)
        pictures << ClosePicture;
    else if (m_show.EnableFullScreen())
        pictures << FullScreenPicture;
    // The target names are lowered to match the src that buttonEnd writes; on a web server that
    // tells case apart, any difference would break the buttons.
    for (const QString &picture : pictures)
        m_context.copyAs(AppFolders::programResource(picture), QStringLiteral("res/") + picture.toLower());

    const QString n = number(count);
    QString bar = QStringLiteral("<center>");
    if (fullScreen) {
        bar += QStringLiteral("<img onclick=\"javascript:window.close()\" alt=\"") + GetResText(CloseText)
               + QStringLiteral("\" ") + buttonEnd(ClosePicture);
    } else if (m_show.EnableFullScreen()) {
        // The page is "ss_" and the show's folder; no blank before "alt".
        bar += QStringLiteral("<img onclick=\"javascript:popUpWin('ss_") + folder
               + QStringLiteral(".html',-1,-1)\"alt=\"") + GetResText(FullScreenText) + QStringLiteral("\" ")
               + buttonEnd(FullScreenPicture);
    }
    // The first argument is the step, -1 here and 1 for the next button; the second is the number
    // of usable pictures, not of slides.
    bar += QStringLiteral("<img onclick=\"doTrans(-1,%1,0,%2)\" alt=\"").arg(n, KeyArgument()) + GetResText(PreviousText)
           + QStringLiteral("\" ") + buttonEnd(BarPictures[0]);
    bar += QStringLiteral("<img onclick=\"doTrans(1,%1,0,%2)\" alt=\"").arg(n, KeyArgument()) + GetResText(NextText)
           + QStringLiteral("\" ") + buttonEnd(BarPictures[1]);
    // The name carries the show's prefix, as in "2_01_cmd_Auto", so each show on a page has its
    // own Play button.
    bar += QStringLiteral("<img name=\"%4cmd_Auto\" alt=\"Play\" onclick=\"PlayStop(%1,%2,0,%3)\" ")
               .arg(n, number(m_show.AutoDelay()), KeyArgument(), Prefix())
           + buttonEnd(BarPictures[2]);
    return bar + QStringLiteral("</center>");
}

QString SlideShowBuilder::Prefix() const
{
    return m_show.NamePrefix();
}

// NameKey leaves only letters, digits and "_", so the key can stand between single quotes inside a
// double-quoted attribute without escaping.
QString SlideShowBuilder::KeyArgument() const
{
    return QLatin1Char('\'') + m_show.NameKey() + QLatin1Char('\'');
}

// Adds a warning that names both the file and the show; it neither throws nor stops the build.
void SlideShowBuilder::Report(const QString &file, const QString &reason)
{
    m_context.addWarning(BuildContext::WarningKind::ObjectFile, file, reason, m_show.ObjectName());
}

// The show's build, through its builder.

bool SlideShowObject::BuildContent(BuildContext &context)
{
    // An empty show returns before any folder is prepared or content set.
    if (m_slides.empty())
        return false;
    const Area area = PictureArea(ObjectWidth());
    RenderHost &host = PageRenderHost();
    if (!PrepareFolder(context, Folder()))
        return false;
    SlideShowBuilder builder(*this, context, host);
    const QString show = builder.Build_SlideShow(area.width, area.height, Folder(), false);
    // Summed in 32 bits and narrowed once at the end. An area 300 high with a border of 5 gives
    // 300 + 10 + FrameBorders, plus ControlBarHeight when the show does not start by itself.
    const qint32 height = qint32(area.height) + 2 * m_borderWidth + FrameBorders + (m_autoStart ? 0 : ControlBarHeight);
    // Set before the full-screen part, so the page already has its show if that part returns
    // False.
    SetBuiltContent(show, Numeric::toInt16(height));

    if (!m_enableFullScreen) {
        // Clears what an earlier build may have left from when full screen was still enabled.
        RemoveFullScreenShow(context);
        return true;
    }
    if (!PrepareFolder(context, FullScreenFolder()))
        return false;
    const Area fullArea = FullScreenArea();
    // The pictures are made again from the sources for the larger task, into their own folder, so
    // the two sizes do not overwrite each other.
    const QString fullShow = builder.Build_SlideShow(fullArea.width, fullArea.height, FullScreenFolder(), true);
    // A page that cannot be written is the build's failure, recorded there.
    context.writeTextFile(FullScreenPage(), FullScreenPageText(fullShow));
    // Slides that were skipped or failed to copy do not change this result; they show up only as
    // warnings.
    return true;
}
