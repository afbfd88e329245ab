/*
 * Lays out and paints a label's text itself, line by line, instead of leaving that to QLabel. The
 * height asked of a layout and the painting both rest on lines() and linePitch(), so a change to
 * either moves both together. Nothing is cached: each call breaks the text anew with the current
 * text and font. QLabel still supplies the text, the alignment and the preferred width, but its
 * own painting is never called.
 */
#include "WrappedLabel.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <cmath>

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

int WrappedLabel::linePitch() const
{
    // With an em of 11 pixels the factor gives 13.2, rounded to 13; a font whose line spacing is
    // 13.4 gets 14 instead.
    const QFontMetricsF metrics(font());
    const double em = QFontInfo(font()).pixelSize();
    return std::max(int(std::ceil(metrics.lineSpacing())), int(std::lround(em * LinePitchFactor)));
}

QList<WrappedLabel::Line> WrappedLabel::lines(int width) const
{
    QList<Line> result;
    const QString shown = text();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = shown.indexOf(QLatin1Char('\n'), start);
        const QString paragraph = shown.mid(start, end < 0 ? -1 : end - start);
        QTextLayout layout(paragraph, font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // Layout positions count from the paragraph's start, so start is added to index the
            // whole text: in "ab\ncd" the second line begins at 3.
            result.append({int(start) + line.textStart(), line.textLength(), line.naturalTextWidth()});
        }
        // An empty paragraph is one empty line.
        layout.endLayout();
        if (end < 0)
            break;
        start = end + 1;
    }
    return result;
}

int WrappedLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // Held to one pixel, so that margins wider than the label still leave a width to break lines
    // at.
    const int inner = std::max(1, width - margins.left() - margins.right());
    return int(lines(inner).size()) * linePitch() + margins.top() + margins.bottom();
}

QSize WrappedLabel::sizeHint() const
{
    const int width = std::max(QLabel::sizeHint().width(), 1);
    return {width, heightForWidth(width)};
}

QSize WrappedLabel::minimumSizeHint() const
{
    return sizeHint();
}

void WrappedLabel::paintEvent(QPaintEvent *)
{
    const QRect area = contentsRect();
    const QList<Line> shown = lines(area.width());
    const int pitch = linePitch();
    const int height = int(shown.size()) * pitch;
    int top = area.top();
    // QRect::bottom() is the last row inside, hence the added 1.
    if (alignment() & Qt::AlignBottom)
        top = area.bottom() + 1 - height;
    else if (alignment() & Qt::AlignVCenter)
        top = area.top() + (area.height() - height) / 2;

    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, foregroundRole()));
    const QFontMetricsF metrics(font());
    // The letters sit in the line's height as the font places them; the room
    // added goes below, as a line gap does.
    const double baseline = metrics.ascent();
    // In a right-to-left layout this swaps left and right, unless the alignment is absolute.
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    const QString full = text();
    for (const Line &line : shown) {
        double left = area.left();
        if (horizontal & Qt::AlignRight)
            left = area.right() + 1 - line.width;
        else if (horizontal & Qt::AlignHCenter)
            left = area.left() + (area.width() - line.width) / 2;
        painter.drawText(QPointF(left, top + baseline), full.mid(line.start, line.length));
        top += pitch;
    }
}
