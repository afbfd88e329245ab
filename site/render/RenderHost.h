#pragma once

#include "Button3D.h"
#include "ColorValues.h"
#include "Font.h"
#include "ImageSurface.h"
#include "PageReadings.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <map>
#include <tuple>

// The render host: the engines that code without a window of its own (the
// site build, the page objects, the styles) draws and measures with.  It is
// cheap to create; the measuring document is read on first use.
class RenderHost
{
public:
    // Which engine lays out the HTML an author typed: the visitors'
    // browser, or Lumbra's own, as it did before the browser measured typed
    // HTML.  The program always measures with the browser; the second is
    // for a program that sets the two against each other on the same texts.
    enum class TypedLayout { Browser, OwnEngine };

    explicit RenderHost(TypedLayout typedLayout = TypedLayout::Browser);
    ~RenderHost();
    RenderHost(const RenderHost &) = delete;
    RenderHost &operator=(const RenderHost &) = delete;

    // The host's own 3-D button; callers size it, style it with
    // Button3D_Set and save it with Button3D_Save.
    Button3D btnButton;

    // The imaging surfaces the page objects process pictures on: ippImage,
    // the work surface, and ippCache, the second picture the image borders
    // blend from.  Each use borrows them through an ImageSurfaceScope, so
    // that no use sees what an earlier one left.
    ImageSurface ippImage;
    ImageSurface ippCache;

    // The height (height true) or width in pixels of
    // <div id="myCode" style="«style»">«content»</div> on the blank
    // measuring page "res/_blank.html", as the visitors' browser lays it
    // out.  Throws AppError(FileNotFound) when the blank page, or the
    // measuring program, is missing.
    // A long text measures many thousands of pixels: the size is 32-bit.
    qint32 GetDivSize(const QString &style, const QString &content, bool height);
    // The same size, and how it was found.  Typed content is measured in
    // the measuring process (MeasuringProcess), within limits of processor
    // time and memory: content whose layout would cost far more than its
    // length allows, by the measurer's count or past those limits, or on
    // which the process ended, is given a height that holds it whole,
    // found without a layout (a width: the measuring page's).
    struct DivSize
    {
        enum class Found {
            LaidOut,
            // The layout would cost too much.
            TooCostly,
            // The measuring process ended while it measured.
            MeasuringEnded,
            // Typed HTML, and no browser to measure it with.
            NoBrowser,
        };
        qint32 pixels = 0;
        Found found = Found::LaidOut;
        // Why the measure ended, where the browser said (its own words);
        // with no browser, the packages of the browsers that are missing,
        // apart by a blank.
        QString failure = QString();
        // Typed HTML laid out by Chromium alone: why Firefox did not.
        QString withoutFirefox = QString();

        [[nodiscard]] bool bounded() const { return found != Found::LaidOut; }
    };
    // Which engine lays the content out: Lumbra's own, for what Lumbra
    // wrote, or the visitors' browser, for HTML an author typed.
    enum class Written { ByLumbra, Typed };
    // The package of the browser that measures typed HTML, for a person to
    // be told.
    static constexpr const char *BrowserPackage = "chromium";
    DivSize MeasureDiv(const QString &style, const QString &content, bool height,
                       Written written = Written::ByLumbra);
    // What the browsers read of the boxes of a built page that holds typed
    // HTML (page, its whole HTML, built in folder; boxes, their ids;
    // typedTexts, how many typed texts it holds).  Where they could not lay
    // it out (too costly, a browser ended, none to measure with) readings
    // is empty and found says why.
    struct PageMeasure
    {
        DivSize::Found found = DivSize::Found::LaidOut;
        PageReadings readings;
        QString failure;
        QString withoutFirefox;
    };
    PageMeasure MeasurePage(const QString &page, const QString &folder, const QStringList &boxes, int typedTexts);

    // The height of one line of text in font ("font:8pt Tahoma"), as
    // GetDivSize lays it out.  A page that gives its text this line height
    // outright has it in every browser: left to the font, some engines lay
    // lines out at the exact height of its metrics, others round them to
    // whole pixels, as the measurer does.  Measured once per font.
    qint16 GetLineHeight(const QString &font);

    // Gives control (the host's or an editor's preview) a complete 3-D
    // button style from the codes the styles store.  A shape, style, border,
    // light or caption-effect code outside its range leaves that setting as
    // it was.  Without a font only the caption is set, to "".
    static void Button3D_Set(Button3D &control, Colour transparentColor, Colour backColor,
                             Colour backOverColor, bool swapColor, qint16 shape, qint16 style,
                             qint16 border, qint16 light, qint16 corner, qint16 gradient,
                             const QString &caption, const Font *font, Colour fontColor,
                             Colour fontOverColor, qint16 align, qint16 fontStyle, bool antiAlias);

    // Writes btnButton's picture in state 0 (normal) or 1 (mouse-over) as a
    // GIF to path (relative names from the current folder).  First moves the
    // transparent colour off that state's back colour and then off its
    // caption colour, so neither turns transparent.  Throws AppError for
    // another state or when the file cannot be written.
    void Button3D_Save(const QString &path, qint32 &state);

    // The transparent colour moved off a colour it equals: the blue goes
    // down by 4, or up by 4 when it would fall below 0.
    static Colour MovedTransparentColor(Colour transparent, Colour drawn);
    // The transparent colour Button3D_Save gives control before it writes the
    // picture of a state: moved off that state's back colour, then off its
    // caption colour.
    static Colour SavedTransparentColor(const Button3D &control, Button3D::State state);
    // The picture Button3D_Save would write for control (sized and styled)
    // in a state, as a reader of the GIF file sees it: the editors' previews
    // show exactly this.  The control itself is left as it is.
    static QImage Button3D_Picture(const Button3D &control, Button3D::State state);

    // Whether typed HTML is laid out by the browsers (TypedLayout).
    [[nodiscard]] bool TypedInBrowsers() const { return m_typedLayout == TypedLayout::Browser; }
    // The height that holds content whole in a box of style, found without
    // a layout.
    [[nodiscard]] static qint32 HeightHoldingWhole(const QString &style, const QString &content);

private:
    // The size that holds content whole, without a layout.
    static qint32 wholeSize(const QString &style, const QString &content, bool height);

    TypedLayout m_typedLayout;
    // Line heights by font: a font's lines keep their height.
    std::map<QString, qint16> m_lineHeights;
    // Short content that names no file (a box's title, a field's caption),
    // measured before with a style and a side: it keeps its size, and a
    // build that measures it again on every page asks the measuring
    // process once.
    std::map<std::tuple<QString, QString, QString, bool, Written>, qint32> m_laidOut;
};
