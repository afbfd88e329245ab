/*
 * Paints an imitation scroll bar: two arrow buttons, the track between them and a thumb at the top
 * of the track. The setters store the colours and the proportion and ask for a repaint, and
 * paintEvent works out all the places again from the widget's current size. Nothing scrolls; the
 * sample is only a picture.
 */
#include "ScrollbarSample.h"

#include "ScrollbarStyle.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {

// The values are indexes into the colour array, so their order must stay that of
// ScrollbarPreviewPage::Colours.
enum Part { Face, Arrow, Track, Shadow, HighLight, Light3d, DarkShadow };

constexpr int MinThumb = 8;

// A raised box: outer edge light on top and left, dark on bottom and right,
// and an inner edge in highlight and shadow, on the face colour.
void raised(QPainter &painter, const QRect &box, const ScrollbarPreviewPage::Colours &colours)
{
    const auto colour = [&colours](Part part) { return ToQColor(colours[part]); };
    painter.fillRect(box, colour(Face));
    const int l = box.left();
    const int t = box.top();
    const int r = box.right();
    const int b = box.bottom();
    // The light lines stop one pixel short and leave the shared corners to the dark ones: in a box
    // 17 wide the top line covers columns 0 to 15, and column 16 is dark shadow.
    painter.setPen(colour(Light3d));
    painter.drawLine(l, t, r - 1, t);
    painter.drawLine(l, t, l, b - 1);
    painter.setPen(colour(HighLight));
    painter.drawLine(l + 1, t + 1, r - 2, t + 1);
    painter.drawLine(l + 1, t + 1, l + 1, b - 2);
    painter.setPen(colour(Shadow));
    painter.drawLine(l + 1, b - 1, r - 1, b - 1);
    painter.drawLine(r - 1, t + 1, r - 1, b - 1);
    painter.setPen(colour(DarkShadow));
    painter.drawLine(l, b, r, b);
    painter.drawLine(r, t, r, b);
}

void arrow(QPainter &painter, const QRect &button, bool up, const QColor &colour)
{
    const QPoint centre = button.center();
    const int tip = up ? centre.y() - 2 : centre.y() + 2;
    const int base = up ? centre.y() + 1 : centre.y() - 1;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygon({QPoint(centre.x() - 3, base), QPoint(centre.x() + 4, base), QPoint(centre.x(), tip)}));
    painter.setBrush(Qt::NoBrush);
}

} // namespace

ScrollbarSample::ScrollbarSample(QWidget *parent)
    : QWidget(parent)
    , m_colours(PlainColours())
{
    // Mouse events pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ScrollbarPreviewPage::Colours ScrollbarSample::PlainColours()
{
    const ScrollbarStyle plain;
    return {plain.Face(), plain.Arrow(), plain.Track(), plain.Shadow(), plain.HighLight(), plain.Light3d(),
            plain.DarkShadow()};
}

void ScrollbarSample::setColours(const ScrollbarPreviewPage::Colours &colours)
{
    m_colours = colours;
    update();
}

void ScrollbarSample::setProportion(int visible, int content)
{
    // Keeps 1 <= visible <= content, so paintEvent never divides by zero and the thumb's share is
    // at most the whole track.
    m_visible = std::max(1, visible);
    m_content = std::max(m_visible, content);
    update();
}

void ScrollbarSample::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Half the height is the limit, so that in a very low widget the buttons shrink rather than
    // overlap.
    const int side = std::min(width(), height() / 2);
    const QRect up(0, 0, width(), side);
    const QRect down(0, height() - side, width(), side);
    const QRect track(0, side, width(), height() - 2 * side);
    painter.fillRect(track, ToQColor(m_colours[Track]));
    raised(painter, up, m_colours);
    raised(painter, down, m_colours);
    arrow(painter, up, true, ToQColor(m_colours[Arrow]));
    arrow(painter, down, false, ToQColor(m_colours[Arrow]));
    // With a 135-pixel track, 169 visible of 300 gives a thumb of 76. A thumb that would fill the
    // track is left out, as when all the content is in view or the track is no longer than
    // MinThumb.
    const int thumb = std::max(MinThumb, track.height() * m_visible / m_content);
    if (thumb < track.height())
        raised(painter, QRect(track.left(), track.top(), track.width(), thumb), m_colours);
}
