#include "ImageBorder.h"

#include "AppError.h"
#include "ImageSurface.h"
#include "ImageSurfaceScope.h"
#include "Numeric.h"

#include <QRgb>

#include <array>

namespace ImageBorder {

namespace {

// A 16-bit integer whose sums, differences and products throw on overflow,
// the arithmetic the border's rectangles are computed in.
class Int16
{
public:
    Int16(qint64 value)
        : m_value(checked(value))
    {
    }
    int value() const { return m_value; }

    friend Int16 operator+(Int16 a, Int16 b) { return Int16(qint64(a.m_value) + b.m_value); }
    friend Int16 operator-(Int16 a, Int16 b) { return Int16(qint64(a.m_value) - b.m_value); }
    friend Int16 operator*(Int16 a, Int16 b) { return Int16(qint64(a.m_value) * b.m_value); }

private:
    static qint16 checked(qint64 value)
    {
        if (!Numeric::fitsInt16(value))
            throw AppError(AppError::Overflow);
        return static_cast<qint16>(value);
    }

    qint16 m_value;
};

struct Rect
{
    Int16 x, y, width, height;
};

// The shadow's dark line and frame; the bevels' light and dark sides.
constexpr QRgb ShadowLine = 0xFF505050u;
constexpr QRgb BevelLight = 0xFFFFFFFFu;
constexpr QRgb BevelDark = 0xFF404040u;
// "No colour" names the system's window colour, which is white.
constexpr QRgb WindowColour = 0xFFFFFFFFu;

// The share of the picture kept in the tinted frames and at the bevels' outer edge.
constexpr int FrameTintKeeps = 40;
constexpr int BevelEdgeKeeps = 10;
constexpr int Untouched = 100;
constexpr int Hidden = 0;

// Effect arguments of the bands.
constexpr int GreyBits = 8;
constexpr int GreyMethod = 2;
constexpr int GreyFlag = 1;
constexpr int BlurSize = 10;
constexpr int BlurRows = -10;
constexpr int BlurColumns = 10;
constexpr int FancyReach = 20;
constexpr int FancyShare = 128;
constexpr int FancySoftening = 3;
constexpr int BrickLength = 13;
constexpr int BrickRelief = 15;
constexpr int BricksAcross = 0;
constexpr int BricksUpright = 1;

QRgb surfaceColour(Colour colour)
{
    if (colour == NoColor)
        return WindowColour;
    return qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

// What every style draws on: the picture, its size and the border's measures,
// named W, H, B, I and C as the rectangles of each style are written.
class Painter
{
public:
    Painter(ImageSurface &surface, ImageSurface &cache, qint16 width, qint16 height, const ImageBorderSettings &border)
        : m_surface(surface)
        , m_cache(cache)
        , W(width)
        , H(height)
        , B(border.BorderWidth)
        , I(border.BorderInWidth)
        , m_colour(border.BorderColor)
        , C(surfaceColour(border.BorderColor))
    {
    }

    void draw(qint16 style);

private:
    void select(const Rect &r) { m_surface.SelectRect(r.x.value(), r.y.value(), r.width.value(), r.height.value()); }
    void fill(const Rect &r, QRgb colour)
    {
        select(r);
        m_surface.FillSelection(colour);
    }
    void takeOver() { m_surface.PictureHandle(m_cache.PictureCopyHandle()); }
    void blendBand(const Rect &r, ImageSurface::BlendKind kind, int first, int second)
    {
        select(r);
        m_surface.SetBlend(kind, first, second);
        takeOver();
    }
    // The lines and frames drawn in the colour are left out without width or colour.
    bool hasColouredLines() const { return I.value() > 0 && m_colour != NoColor; }

    // Top, left, right and bottom band of width B, the sides between the two others.
    std::array<Rect, 4> standardBands() const
    {
        return {{{0, 0, W, B}, {0, B, B, H - 2 * B}, {W - B, B, B, H - 2 * B}, {0, H - B, W, B}}};
    }
    void innerFrame()
    {
        if (!hasColouredLines())
            return;
        fill({B, B, W - 2 * B, I}, C);
        fill({B, B, I, H - 2 * B}, C);
        fill({W - B - I, B, I, H - 2 * B}, C);
        fill({B, H - B - I, W - 2 * B, I}, C);
    }

    void coloured();
    void shadow();
    void frame1();
    void frame2();
    void faded();
    void bevel(QRgb topLeft, QRgb bottomRight);
    template <typename Effect>
    void eachStandardBand(Effect effect)
    {
        for (const Rect &band : standardBands()) {
            select(band);
            effect();
        }
    }
    void bricks();

    ImageSurface &m_surface;
    ImageSurface &m_cache;
    const Int16 W, H, B, I;
    const Colour m_colour;
    const QRgb C;
};

void Painter::coloured()
{
    fill({0, 0, W - B, B}, C);
    fill({0, 0, B, H - B}, C);
    fill({W - B, 0, B, H - B}, C);
    fill({0, H - B, W, B}, C);
}

void Painter::shadow()
{
    fill({0, H - B, W, B}, C);
    // One pixel longer than W - 3B: it ends just below the end of the right-hand line.
    fill({2 * B, H - B, W - 3 * B + 1, 1}, ShadowLine);
    select({0, H - B, W - B, B});
    m_surface.BlurEffect(B.value(), 1, 1);
    select({W - B, H - B, B, B});
    m_surface.BlurEffect(B.value(), -1, 1);
    fill({W - B, 0, B, H - B}, C);
    fill({W - B, 2 * B, 1, H - 3 * B}, ShadowLine);
    select({W - B, 0, B, H - B});
    m_surface.BlurEffect(B.value(), -1, -1);
    // The dark frame around the rest of the picture, drawn whatever I and C are.
    fill({0, 0, W - B - I, I}, ShadowLine);
    fill({0, 0, I, H - B - I}, ShadowLine);
    fill({W - B - I, 0, I, H - B}, ShadowLine);
    fill({0, H - B - I, W - B, I}, ShadowLine);
}

void Painter::frame1()
{
    m_cache.CreateBlankImage(B.value(), B.value(), C);
    m_surface.SetBlend(ImageSurface::BlendKind::Uniform, FrameTintKeeps);
    // The bands run the whole width and height, so each corner is tinted twice.
    for (const Rect &band : {Rect{0, 0, W, B}, Rect{0, 0, B, H}, Rect{W - B, 0, B, H}, Rect{0, H - B, W, B}}) {
        select(band);
        takeOver();
    }
    if (!hasColouredLines())
        return;
    fill({0, B, W, I}, C);
    fill({B, 0, I, H}, C);
    fill({W - B - I, 0, I, H}, C);
    fill({0, H - B - I, W, I}, C);
}

void Painter::frame2()
{
    m_cache.CreateBlankImage(1, 1, C);
    m_surface.SetBlend(ImageSurface::BlendKind::Uniform, FrameTintKeeps);
    for (const Rect &band : standardBands()) {
        select(band);
        takeOver();
    }
    innerFrame();
}

void Painter::faded()
{
    using Kind = ImageSurface::BlendKind;
    m_cache.CreateBlankImage(W.value(), H.value(), C);
    const Int16 band = B + I;
    blendBand({0, 0, W, band}, Kind::TopToBottom, Hidden, Untouched);
    blendBand({0, 0, band, H}, Kind::LeftToRight, Hidden, Untouched);
    blendBand({W - band, 0, band, H}, Kind::LeftToRight, Untouched, Hidden);
    blendBand({0, H - band, W, band}, Kind::TopToBottom, Untouched, Hidden);
}

void Painter::bevel(QRgb topLeft, QRgb bottomRight)
{
    using Kind = ImageSurface::BlendKind;
    m_cache.CreateBlankImage(W.value(), H.value(), topLeft);
    blendBand({I, I, W - 2 * I, B}, Kind::TopToBottom, BevelEdgeKeeps, Untouched);
    blendBand({I, I, B, H - 2 * I}, Kind::LeftToRight, BevelEdgeKeeps, Untouched);
    m_cache.CreateBlankImage(W.value(), H.value(), bottomRight);
    blendBand({W - B - I, I, B, H - 2 * I}, Kind::LeftToRight, Untouched, BevelEdgeKeeps);
    blendBand({I, H - B - I, W - 2 * I, B}, Kind::TopToBottom, Untouched, BevelEdgeKeeps);
    if (!hasColouredLines())
        return;
    fill({0, 0, W, I}, C);
    fill({0, 0, I, H - I}, C);
    fill({W - I, 0, I, H}, C);
    fill({0, H - I, W, I}, C);
}

void Painter::bricks()
{
    m_surface.setBackColor(C);
    const std::array<Rect, 4> bands = standardBands();
    const int orientations[] = {BricksAcross, BricksUpright, BricksUpright, BricksAcross};
    for (int i = 0; i < 4; ++i) {
        select(bands[i]);
        m_surface.BrickEffect(BrickLength, BrickRelief, orientations[i]);
    }
}

void Painter::draw(qint16 style)
{
    switch (style) {
    case Coloured:
        coloured();
        break;
    case Shadow:
        shadow();
        break;
    case Frame1:
        frame1();
        break;
    case Frame2:
        frame2();
        break;
    case Faded:
        faded();
        break;
    case Raised:
        bevel(BevelLight, BevelDark);
        break;
    case Sunken:
        bevel(BevelDark, BevelLight);
        break;
    case BlackWhite:
        eachStandardBand([this] { m_surface.MakeGrey(GreyBits, GreyMethod, GreyFlag); });
        innerFrame();
        break;
    case Blurred:
        eachStandardBand([this] { m_surface.BlurEffect(BlurSize, BlurRows, BlurColumns); });
        innerFrame();
        break;
    case Mosaic:
        eachStandardBand([this] { m_surface.MosaicEffect(B.value()); });
        innerFrame();
        break;
    case Fancy:
        eachStandardBand([this] {
            m_surface.FancyEffect(FancyReach, FancyShare);
            m_surface.FancyEffect(FancyReach, FancyShare);
            m_surface.SoftenImage(FancySoftening);
        });
        innerFrame();
        break;
    case Bricks:
        bricks();
        break;
    default:
        break;
    }
}

} // namespace

void Create_Border(ImageSurface &surface, ImageSurface &cache, qint16 width, qint16 height,
                   const ImageBorderSettings &border)
{
    const ImageSurfaceScope drawing(surface, ImageSurfaceScope::KeepPicture);
    const ImageSurfaceScope solids(cache, ImageSurfaceScope::EmptySurface);
    Painter(surface, cache, width, height, border).draw(border.BorderType);
}

} // namespace ImageBorder
