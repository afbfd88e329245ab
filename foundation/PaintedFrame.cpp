/*
 * Paints an etched group frame or a raised edge as a child widget behind its container's controls.
 * The constructor measures the caption, and GroupFrameLayout::compute turns the place in twips
 * into pixel rectangles in the container's coordinates. Since the widget covers just those bounds,
 * paintEvent shifts each rectangle back by their top left corner before drawing.
 */
#include "PaintedFrame.h"

#include "Numeric.h"
#include "Twips.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int CaptionIndent = 9;
constexpr int GapIndent = 7;

const QColor edgeShadow(0xA0, 0xA0, 0xA0);
const QColor edgeDarkShadow(0x69, 0x69, 0x69);
const QColor edgeLight(0xE3, 0xE3, 0xE3);
const QColor edgeHighlight(0xFF, 0xFF, 0xFF);

// The two lines of one edge ring inside r (right and bottom exclusive):
// topLeft along the top and left, bottomRight along the bottom and right.
void drawRing(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    // The last pixels inside r. The top and left lines stop one short of them, so the top right
    // and bottom left corners take the bottomRight colour.
    const int x0 = r.left(), y0 = r.top(), x1 = r.left() + r.width() - 1, y1 = r.top() + r.height() - 1;
    painter.setPen(topLeft);
    painter.drawLine(x0, y0, x1 - 1, y0);
    painter.drawLine(x0, y0, x0, y1 - 1);
    painter.setPen(bottomRight);
    painter.drawLine(x0, y1, x1, y1);
    painter.drawLine(x1, y0, x1, y1);
}

} // namespace

GroupFrameLayout GroupFrameLayout::compute(const QRect &twips, const QSize &captionSize)
{
    GroupFrameLayout layout;
    layout.bounds = TwipsToPixels(twips);
    const QRect &b = layout.bounds;
    // Also the way taken by a raised frame, whose caption the constructor drops.
    if (captionSize.isEmpty()) {
        layout.frame = b;
        return layout;
    }
    // A caption 13 high gives 6.5, rounded to 6; one 15 high gives 7.5, rounded to 8. The frame's
    // top moves down by this much and its height shrinks equally, so the bottom edge stays put.
    const int half = static_cast<int>(Numeric::roundHalfEven(captionSize.height() / 2.0));
    layout.frame = QRect(b.left(), b.top() + half, b.width(), b.height() - half);
    layout.caption = QRect(QPoint(b.left() + CaptionIndent, b.top()), captionSize);
    // Starts 2 pixels before the caption and ends where the caption ends.
    layout.gap = QRect(b.left() + GapIndent, b.top(), CaptionIndent - GapIndent + captionSize.width(),
                       captionSize.height());
    return layout;
}

PaintedFrame::PaintedFrame(QWidget &container, const QRect &twips, Kind kind, const QString &caption)
    : QWidget(&container)
    , m_kind(kind)
    , m_caption(kind == Kind::Group ? caption : QString())
{
    // Measured with the mnemonic flag used for drawing, so the "&" takes no width.
    const QSize captionSize = m_caption.isEmpty()
                                  ? QSize()
                                  : QFontMetrics(container.font()).size(Qt::TextShowMnemonic, m_caption);
    m_layout = GroupFrameLayout::compute(twips, captionSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(m_layout.bounds);
    lower();
    // A child added to a container already on screen stays hidden until shown.
    show();
}

void PaintedFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPoint origin = m_layout.bounds.topLeft();
    const QRect frame = m_layout.frame.translated(-origin);
    if (m_kind == Kind::Raised) {
        drawRing(painter, frame, edgeLight, edgeDarkShadow);
        drawRing(painter, frame.adjusted(1, 1, -1, -1), edgeHighlight, edgeShadow);
        return;
    }
    // Etched: a sunken outer ring around a raised inner one.
    drawRing(painter, frame, edgeShadow, edgeHighlight);
    drawRing(painter, frame.adjusted(1, 1, -1, -1), edgeHighlight, edgeShadow);
    if (m_caption.isEmpty())
        return;
    // The order matters: the gap wipes the top lines of both rings, and the caption is then drawn
    // on the cleared strip.
    painter.fillRect(m_layout.gap.translated(-origin), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(m_layout.caption.translated(-origin), Qt::TextShowMnemonic, m_caption);
}
