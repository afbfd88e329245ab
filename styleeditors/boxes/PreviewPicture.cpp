/*
 * Keeps an off-screen image of the widget's size, which the drawing methods paint on and
 * paintEvent copies to the screen. Each drawing method first fits the image to the widget, then
 * draws at once and asks for a repaint, so nothing has to be replayed later.
 */
#include "PreviewPicture.h"

#include "ControlColors.h"
#include "Twips.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// 96 dots per inch.
constexpr int DotsPerMeter96 = 3780;

QRect pixelBox(const QPoint &from, const QPoint &to)
{
    return QRect(TwipsToPixel(from), TwipsToPixel(to)).normalized();
}

} // namespace

QFont PreviewFont(const Font &font)
{
    QFont shown = font.toQFont();
    shown.setStyleStrategy(QFont::PreferAntialias);
    return shown;
}

PreviewPicture::PreviewPicture(Colour backColor, QWidget *parent)
    : QWidget(parent)
    , m_backColor(backColor)
{
    // The image covers the whole widget, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    fitImage();
}

void PreviewPicture::fitImage()
{
    // At least one pixel each way, because a painter cannot work on a null image.
    const QSize size(std::max(1, width()), std::max(1, height()));
    if (m_image.size() == size)
        return;
    QImage fitted(size, QImage::Format_RGB32);
    fitted.setDotsPerMeterX(DotsPerMeter96);
    fitted.setDotsPerMeterY(DotsPerMeter96);
    fitted.fill(ControlColor(m_backColor));
    // What was drawn stays where it was.
    if (!m_image.isNull()) {
        QPainter painter(&fitted);
        painter.drawImage(0, 0, m_image);
    }
    // The painter above has ended with its block, so the old image is released with nothing
    // drawing on it.
    m_image = fitted;
}

void PreviewPicture::clear()
{
    fitImage();
    m_image.fill(ControlColor(m_backColor));
    update();
}

void PreviewPicture::fillBox(const QPoint &from, const QPoint &to, const QColor &colour)
{
    fitImage();
    QPainter painter(&m_image);
    painter.fillRect(pixelBox(from, to), colour);
    update();
}

void PreviewPicture::fillExtent(int x, int y, int width, int height, const QColor &colour)
{
    // An extent of 150 by 30 twips from (0, 0) ends at pixel (10, 2) and so fills 11 by 3 pixels.
    fillBox(QPoint(x, y), QPoint(x + width, y + height), colour);
}

void PreviewPicture::drawBox(const QPoint &from, const QPoint &to, const QColor &colour)
{
    fitImage();
    const QRect box = pixelBox(from, to);
    QPainter painter(&m_image);
    painter.setPen(QPen(colour, 0));
    painter.setBrush(Qt::NoBrush);
    // A cosmetic pen's rectangle covers its width plus one: the outline ends
    // on the last pixel.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    update();
}

void PreviewPicture::print(const QString &text, const QPoint &at, const Font &font, const QColor &colour)
{
    fitImage();
    QPainter painter(&m_image);
    const QFont shown = PreviewFont(font);
    painter.setFont(shown);
    painter.setPen(colour);
    const QPointF topLeft(TwipsToPixel(at.x()), TwipsToPixel(at.y()));
    // drawText takes the baseline, so the ascent, measured at the image's resolution, is added to
    // the top.
    painter.drawText(topLeft + QPointF(0, QFontMetricsF(shown, &m_image).ascent()), text);
    update();
}

void PreviewPicture::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitImage();
}

void PreviewPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}
