#pragma once

#include "ColorValues.h"
#include "Font.h"

#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QSize>
#include <QString>

class QPainter;

// The 3-D button control: draws a button picture (shape, face, border,
// light, caption) with QPainter.  The site build saves its pictures as GIF
// and the editors show their previews from the same drawing, so a preview
// looks like the built image.  Setters ignore values outside their range and
// keep the previous setting, as a control refuses a property value.
class Button3D
{
public:
    // Shape kinds.  The rounded and cut kinds apply to the corners of corners().
    enum Shape : int {
        ShapeRectangle = 0,
        ShapeRounded = 1,
        ShapeCircle = 3,
        ShapeCut = 4,
        ShapeHexagonVertical = 9,
        ShapeHexagonHorizontal = 10,
        ShapeQuatrefoilDiagonal = 15,
        ShapeQuatrefoil = 16,
    };
    enum Corners : int {
        AllCorners = 0,
        LeftCorners = 1,
        TopCorners = 2,
        RightCorners = 3,
        BottomCorners = 4,
        TopLeftCorner = 5,
        TopRightCorner = 6,
        BottomRightCorner = 7,
        BottomLeftCorner = 8,
    };
    // Looks of the face.
    enum Face : int {
        FaceRaised = 1,
        FaceFlat = 2,
        FaceRaisedFlat = 3,
        FaceSunken = 4,
        FacePlastic = 5,
        FaceGlossy = 6,
        FaceGel = 9,
        FaceAqua = 10,
        FaceNeon = 11,
    };
    enum Border : int { BorderNone = 0, BorderRaised = 1, BorderSunken = 2, BorderSimpleSunken = 3 };
    // Where the light comes from.
    enum Light : int {
        LightTopLeft = 0, LightTop, LightTopRight, LightRight,
        LightBottomRight, LightBottom, LightBottomLeft, LightLeft, LightCentre,
    };
    enum CaptionEffect : int { EffectNone = 0, EffectRaised = 1, EffectSunken = 2, EffectShadow = 3 };
    enum Align : int { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };
    enum State : int { Normal = 0, MouseOver = 1 };

    // Size in pixels.
    void resize(int width, int height);
    QSize size() const { return m_size; }

    // The outer colour: what lies around the shape, and the colour that a
    // saved picture makes transparent.
    Colour transparentColor() const { return m_transparentColor; }
    void setTransparentColor(Colour c) { m_transparentColor = c; }
    Colour backColor() const { return m_backColor; }
    void setBackColor(Colour c) { m_backColor = c; }
    Colour backOverColor() const { return m_backOverColor; }
    void setBackOverColor(Colour c) { m_backOverColor = c; }
    // The mouse-over picture takes its light from the opposite side, so the
    // button looks pressed in.
    bool swapColor() const { return m_swapColor; }
    void setSwapColor(bool on) { m_swapColor = on; }

    int shape() const { return m_shape; }
    void setShape(int shape);
    int corners() const { return m_corners; }
    void setCorners(int corners);
    int face() const { return m_face; }
    void setFace(int face);
    int border() const { return m_border; }
    void setBorder(int border);
    int light() const { return m_light; }
    void setLight(int light);
    // Rounding (or cut) of the corners in percent of half the shorter side, 1 to 100.
    int cornerFactor() const { return m_cornerFactor; }
    void setCornerFactor(int factor);
    // Strength of the shading, 1 to 6.
    int gradientFactor() const { return m_gradientFactor; }
    void setGradientFactor(int factor);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    const Font &font() const { return m_font; }
    Font &font() { return m_font; }
    Colour fontColor() const { return m_fontColor; }
    void setFontColor(Colour c) { m_fontColor = c; }
    Colour fontOverColor() const { return m_fontOverColor; }
    void setFontOverColor(Colour c) { m_fontOverColor = c; }
    int align() const { return m_align; }
    void setAlign(int align);
    int captionEffect() const { return m_captionEffect; }
    void setCaptionEffect(int effect);
    bool antiAlias() const { return m_antiAlias; }
    void setAntiAlias(bool on) { m_antiAlias = on; }

    // The picture of the button in a state, on the outer colour, exactly
    // size() large.  No pixel of the button itself has the outer colour.
    QImage render(State state) const;

    // Writes render(state) as a GIF whose transparent colour is the outer colour.
    void saveGif(const QString &path, State state) const;
    // The bytes saveGif writes.
    QByteArray gifBytes(State state) const;

    // The outline of the shape in a rectangle of the button's size.
    QPainterPath outline() const;

private:
    struct Axis;
    Axis lightAxis(State state) const;
    qreal cornerSize() const;
    QPainterPath shapePath(const QRectF &rect, qreal corner) const;
    QPainterPath inset(qreal distance) const;
    QRectF captionRect() const;

    void paintFace(QPainter &p, const QColor &base, const Axis &axis) const;
    void paintHighlight(QPainter &p, const Axis &axis, qreal inset, qreal reach, int alphaFrom, int alphaTo) const;
    void paintBorder(QPainter &p, const QColor &base, const Axis &axis) const;
    void paintCaption(QPainter &p, const QColor &colour, const Axis &axis) const;

    QSize m_size{100, 25};
    Colour m_transparentColor = RGBColour(255, 255, 255);
    Colour m_backColor = RGBColour(192, 192, 192);
    Colour m_backOverColor = RGBColour(192, 192, 192);
    bool m_swapColor = false;
    int m_shape = ShapeRectangle;
    int m_corners = AllCorners;
    int m_face = FaceRaised;
    int m_border = BorderNone;
    int m_light = LightTopLeft;
    int m_cornerFactor = 50;
    int m_gradientFactor = 1;
    QString m_caption;
    Font m_font;
    Colour m_fontColor = RGBColour(0, 0, 0);
    Colour m_fontOverColor = RGBColour(0, 0, 0);
    int m_align = AlignCenter;
    int m_captionEffect = EffectNone;
    bool m_antiAlias = true;
};
