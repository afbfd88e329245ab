/*
 * Draws a plain-text view whose left viewport margin holds a child widget with the line numbers.
 * The editor's signals drive it: a new block count resets the margin, while scrolling and repaints
 * reach the gutter through updateGutter(). The gutter only forwards its paint event to the view,
 * which alone knows where the text blocks lie.
 */
#include "SourceView.h"

#include <QPainter>
#include <QTextBlock>

namespace {

constexpr int SourcePointSize = 10;
constexpr int GutterPadding = 6;
const QColor GutterColor(0xE4, 0xE4, 0xE4);
const QColor GutterTextColor(0x55, 0x55, 0x55);

} // namespace

class SourceView::Gutter : public QWidget
{
public:
    explicit Gutter(SourceView *view) : QWidget(view), m_view(view) {}
    QSize sizeHint() const override { return {m_view->gutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { m_view->paintGutter(event); }

private:
    SourceView *m_view;
};

SourceView::SourceView(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_gutter(new Gutter(this))
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont font(QStringLiteral("Courier New"), SourcePointSize);
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(gutterWidth(), 0, 0, 0); });
    connect(this, &QPlainTextEdit::updateRequest, this, &SourceView::updateGutter);
    // Comes after setFont(), because gutterWidth() measures with the current font.
    setViewportMargins(gutterWidth(), 0, 0, 0);
}

QString SourceView::LineNumberText(int line, int lineCount)
{
    // Numbers start at 0, so the last one is lineCount - 1: 1000 lines end at 999 and take three
    // digits, 1001 take four.
    const int digits = QString::number(qMax(1, lineCount - 1)).size();
    return QStringLiteral("%1").arg(line, digits, 10, QLatin1Char('0'));
}

int SourceView::gutterWidth() const
{
    return 2 * GutterPadding + fontMetrics().horizontalAdvance(LineNumberText(0, blockCount()));
}

void SourceView::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    m_gutter->setGeometry(QRect(area.left(), area.top(), gutterWidth(), area.height()));
}

void SourceView::updateGutter(const QRect &rect, int dy)
{
    // A scroll moves the pixels already drawn, so only the strip it uncovers needs painting.
    if (dy != 0)
        m_gutter->scroll(0, dy);
    else
        m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
}

void SourceView::paintGutter(QPaintEvent *event)
{
    QPainter painter(m_gutter);
    painter.fillRect(event->rect(), GutterColor);
    painter.setPen(GutterTextColor);
    painter.setFont(font());
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        // Blocks above the exposed area are not drawn, but their height still counts towards the
        // next block's top.
        if (block.isVisible() && top + height >= event->rect().top())
            painter.drawText(0, top, m_gutter->width() - GutterPadding, height, Qt::AlignRight | Qt::AlignVCenter,
                             LineNumberText(block.blockNumber(), blockCount()));
        block = block.next();
        top += height;
    }
}
