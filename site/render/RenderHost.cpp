/*
 * Measures HTML in pixels and draws 3-D buttons as GIFs. A div's size goes through MeasureDiv,
 * which looks among the sizes it kept, then asks the shared measuring process, and turns to
 * wholeSize when no layout comes back. GetDivSize and GetLineHeight stand on it and pass on the
 * number alone, while MeasurePage sends whole pages to the same process. For a button, the size
 * and style have to be set before the save or the preview, because the transparent colour is
 * worked out from the colours the control holds at that moment.
 */
#include "RenderHost.h"

#include "AppError.h"
#include "AppFolders.h"
#include "CurrentFolder.h"
#include "DivMeasurer.h"
#include "MeasuringProcess.h"
#include "Numeric.h"
#include "WholeHeight.h"

namespace {

// The shape codes 0 to 23: the control's shape kind and, for the rounded and
// cut rectangles, the corners it applies to (-1: corners left as they are).
struct ShapeCode
{
    int shape;
    int corners;
};
constexpr ShapeCode ShapeCodes[24] = {
    {Button3D::ShapeRectangle, -1},
    {Button3D::ShapeRounded, Button3D::AllCorners},
    {Button3D::ShapeRounded, Button3D::TopCorners},
    {Button3D::ShapeRounded, Button3D::BottomCorners},
    {Button3D::ShapeRounded, Button3D::LeftCorners},
    {Button3D::ShapeRounded, Button3D::RightCorners},
    {Button3D::ShapeRounded, Button3D::TopLeftCorner},
    {Button3D::ShapeRounded, Button3D::BottomLeftCorner},
    {Button3D::ShapeRounded, Button3D::TopRightCorner},
    {Button3D::ShapeRounded, Button3D::BottomRightCorner},
    {Button3D::ShapeCut, Button3D::AllCorners},
    {Button3D::ShapeCut, Button3D::TopCorners},
    {Button3D::ShapeCut, Button3D::BottomCorners},
    {Button3D::ShapeCut, Button3D::LeftCorners},
    {Button3D::ShapeCut, Button3D::RightCorners},
    {Button3D::ShapeCut, Button3D::TopLeftCorner},
    {Button3D::ShapeCut, Button3D::BottomLeftCorner},
    {Button3D::ShapeCut, Button3D::TopRightCorner},
    {Button3D::ShapeCut, Button3D::BottomRightCorner},
    {Button3D::ShapeCircle, Button3D::AllCorners},
    {Button3D::ShapeHexagonHorizontal, Button3D::AllCorners},
    {Button3D::ShapeHexagonVertical, Button3D::AllCorners},
    {Button3D::ShapeQuatrefoil, -1},
    {Button3D::ShapeQuatrefoilDiagonal, -1},
};

// The style codes 0 to 8 and the faces they draw.
constexpr int FaceCodes[9] = {
    Button3D::FaceRaised, Button3D::FaceFlat, Button3D::FaceRaisedFlat,
    Button3D::FaceSunken, Button3D::FacePlastic, Button3D::FaceGlossy,
    Button3D::FaceGel, Button3D::FaceAqua, Button3D::FaceNeon,
};

// Content that keeps its size, measured with the same style: short, and
// naming no file (a picture) that may change.
constexpr qsizetype LongestKept = 1024;
// Once the map holds this many sizes, MeasureDiv empties it whole before it adds the next, which
// bounds its memory without tracking which entries are old.
constexpr size_t MostKept = 4096;

// The search is for bare letters, not for attributes, so a text with the word "curl" counts as
// naming a file. That costs only a new measure each time.
bool keepsItsSize(const QString &content)
{
    return content.size() <= LongestKept && !content.contains(QStringLiteral("src"), Qt::CaseInsensitive)
           && !content.contains(QStringLiteral("url"), Qt::CaseInsensitive);
}

} // namespace

RenderHost::RenderHost(TypedLayout typedLayout)
    : m_typedLayout(typedLayout)
{
}

RenderHost::~RenderHost() = default;

qint32 RenderHost::GetDivSize(const QString &style, const QString &content, bool height)
{
    // Written stays at its default, ByLumbra, so this measure goes to the process's own engine
    // whatever m_typedLayout says.
    return MeasureDiv(style, content, height).pixels;
}

RenderHost::DivSize RenderHost::MeasureDiv(const QString &style, const QString &content, bool height, Written written)
{
    const QString blankPage = AppFolders::programResource(QStringLiteral("_blank.html"));
    const bool keeps = keepsItsSize(content);
    // The key holds all that the size depends on here. Without written, a size from one engine
    // could answer for the other; m_typedLayout can stay out, as the constructor sets it once for
    // the host that owns the map.
    const auto key = std::make_tuple(blankPage, style, content, height, written);
    if (keeps) {
        if (const auto known = m_laidOut.find(key); known != m_laidOut.end())
            return {known->second, DivSize::Found::LaidOut};
    }
    const bool inBrowser = written == Written::Typed && m_typedLayout == TypedLayout::Browser;
    const MeasuringProcess::Measure measure = MeasuringProcess::shared().measure(
        blankPage, style, content, height ? MeasuringProcess::Side::Height : MeasuringProcess::Side::Width,
        inBrowser ? MeasuringProcess::Engine::Browser : MeasuringProcess::Engine::Own);
    switch (measure.outcome) {
    case MeasuringProcess::Outcome::Measured:
        // The process answered, but with a bound instead of a layout. Its pixels are passed on as
        // they are and not kept, so the next call asks again.
        if (measure.bounded)
            return {measure.pixels, DivSize::Found::TooCostly};
        // The map holds pixels alone. A size found without Firefox is left out of it, since a
        // later hit would return it without the reason.
        if (keeps && measure.withoutFirefox.isEmpty()) {
            if (m_laidOut.size() >= MostKept)
                m_laidOut.clear();
            m_laidOut.emplace(key, measure.pixels);
        }
        return {measure.pixels, DivSize::Found::LaidOut, {}, measure.withoutFirefox};
    case MeasuringProcess::Outcome::PastLimit:
        return {wholeSize(style, content, height), DivSize::Found::TooCostly};
    case MeasuringProcess::Outcome::NoBrowser:
        return {wholeSize(style, content, height), DivSize::Found::NoBrowser, measure.failure};
    case MeasuringProcess::Outcome::Ended:
        break;
    }
    // Reached when the process ended, and also for an outcome the switch does not list.
    return {wholeSize(style, content, height), DivSize::Found::MeasuringEnded, measure.failure};
}

RenderHost::PageMeasure RenderHost::MeasurePage(const QString &page, const QString &folder, const QStringList &boxes,
                                                int typedTexts)
{
    const MeasuringProcess::Measure measure = MeasuringProcess::shared().measurePage(page, folder, boxes, typedTexts);
    PageMeasure result;
    result.failure = measure.failure;
    switch (measure.outcome) {
    case MeasuringProcess::Outcome::Measured:
        result.readings = PageReadings(measure.readings, boxes);
        result.withoutFirefox = measure.withoutFirefox;
        // Readings that do not hold together count as a measure that ended, with a message in
        // place of the process's own. When they do, found keeps its initial LaidOut.
        if (!result.readings.valid()) {
            result.found = DivSize::Found::MeasuringEnded;
            result.failure = QStringLiteral("i browser non hanno dato una misura");
        }
        break;
    case MeasuringProcess::Outcome::PastLimit:
        result.found = DivSize::Found::TooCostly;
        break;
    case MeasuringProcess::Outcome::NoBrowser:
        result.found = DivSize::Found::NoBrowser;
        break;
    case MeasuringProcess::Outcome::Ended:
        result.found = DivSize::Found::MeasuringEnded;
        break;
    }
    return result;
}

qint32 RenderHost::wholeSize(const QString &style, const QString &content, bool height)
{
    // A width does not depend on style or content: it is the measuring page's.
    return height ? HeightHoldingWhole(style, content) : DivMeasurer::PageWidth;
}

qint32 RenderHost::HeightHoldingWhole(const QString &style, const QString &content)
{
    return qint32(WholeHeight::of(style, content));
}

qint16 RenderHost::GetLineHeight(const QString &font)
{
    auto known = m_lineHeights.find(font);
    // The font text serves as the div's whole style and as the key, so it must be a declaration,
    // and two spellings of one font are measured apart. A single "x" gives one line, and its
    // height is narrowed to 16 bits.
    if (known == m_lineHeights.end())
        known = m_lineHeights.emplace(font, Numeric::toInt16(GetDivSize(font, QStringLiteral("x"), true))).first;
    return known->second;
}

void RenderHost::Button3D_Set(Button3D &control, Colour transparentColor, Colour backColor,
                            Colour backOverColor, bool swapColor, qint16 shape, qint16 style,
                            qint16 border, qint16 light, qint16 corner, qint16 gradient,
                            const QString &caption, const Font *font, Colour fontColor,
                            Colour fontOverColor, qint16 align, qint16 fontStyle, bool antiAlias)
{
    control.setCornerFactor(corner);
    control.setGradientFactor(gradient);
    control.setBackColor(backColor);
    control.setBackOverColor(backOverColor);
    control.setSwapColor(swapColor);
    control.setTransparentColor(transparentColor);
    // Code 2 gives a rounded shape with the top corners. Code 22, a quatrefoil, has corners -1, so
    // the control keeps the corners it had. The range check also guards the index into the table.
    if (shape >= 0 && shape < 24) {
        control.setShape(ShapeCodes[shape].shape);
        if (ShapeCodes[shape].corners >= 0)
            control.setCorners(ShapeCodes[shape].corners);
    }
    if (style >= 0 && style < 9)
        control.setFace(FaceCodes[style]);
    // Border and light, like the caption effect below, are handed over with no range check here,
    // unlike shape and style.
    control.setBorder(border);
    control.setLight(light);
    if (!font) {
        // A frame without a caption keeps the caption look of the last use.
        control.setCaption(QString());
        // The caption colours that stay from the last use still count in SavedTransparentColor.
        return;
    }
    control.setCaption(caption);
    CopyFont(*font, control.font());
    control.setFontColor(fontColor);
    control.setFontOverColor(fontOverColor);
    control.setAlign(align);
    control.setAntiAlias(antiAlias);
    control.setCaptionEffect(fontStyle);
}

Colour RenderHost::MovedTransparentColor(Colour transparent, Colour drawn)
{
    if (drawn != transparent)
        return transparent;
    const int blue = BlueOf(transparent);
    // Only the blue changes: 200 becomes 196, 4 becomes 0, and 2 becomes 6, because 2 - 4 would
    // fall below 0.
    return RGBColour(RedOf(transparent), GreenOf(transparent), blue - 4 < 0 ? blue + 4 : blue - 4);
}

Colour RenderHost::SavedTransparentColor(const Button3D &control, Button3D::State state)
{
    const bool over = state == Button3D::MouseOver;
    Colour transparent = control.transparentColor();
    // The second move starts from the result of the first. With blue 100 in the transparent and
    // back colours and 96 in an otherwise equal caption colour, the first move gives 96, which
    // meets the caption, and the second gives 92.
    transparent = MovedTransparentColor(transparent, over ? control.backOverColor() : control.backColor());
    return MovedTransparentColor(transparent, over ? control.fontOverColor() : control.fontColor());
}

QImage RenderHost::Button3D_Picture(const Button3D &control, Button3D::State state)
{
    // The colour is moved on a copy, so a preview does not change the control. Writing the GIF
    // bytes and reading them back brings in what the format does to the picture; bytes that cannot
    // be read give a null image.
    Button3D saved = control;
    saved.setTransparentColor(SavedTransparentColor(control, state));
    return QImage::fromData(saved.gifBytes(state), "GIF");
}

void RenderHost::Button3D_Save(const QString &path, qint32 &state)
{
    // Checked before the cast, so that only the two known states reach the drawing. The state is
    // only read, though callers must pass a variable for the reference.
    if (state != Button3D::Normal && state != Button3D::MouseOver)
        throw AppError(AppError::InvalidCall);
    const auto drawn = static_cast<Button3D::State>(state);
    // Unlike Button3D_Picture, this changes the button itself: the moved colour stays in
    // btnButton, and a later save starts from it unless Button3D_Set is called again.
    btnButton.setTransparentColor(SavedTransparentColor(btnButton, drawn));
    btnButton.saveGif(CurrentFolder::resolve(path), drawn);
}
