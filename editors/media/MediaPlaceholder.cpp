/*
 * Paints a dashed box with two or three centred lines of text over the preview page. showFor
 * stores the texts, sizes the widget and shows it; paintEvent works out the layout from the
 * current size each time, so no layout is kept between paints.
 */
#include "MediaPlaceholder.h"

#include "PathRoutines.h"

#include <QPainter>

#include <algorithm>

namespace {

const QColor Face(0xEE, 0xF2, 0xF7);
const QColor Edge(0x9A, 0xA8, 0xBA);
const QColor Ink(0x1F, 0x3F, 0x66);
const QColor Note(0x5B, 0x6B, 0x7F);
constexpr int Margin = 6;

} // namespace

MediaPlaceholder::MediaPlaceholder(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mediaPlaceholder"));
    // Mouse events pass through to the view underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void MediaPlaceholder::showFor(const QString &kind, const QString &note, const QString &file, int width, int height)
{
    m_kind = kind;
    m_note = note;
    m_fileName = GetFileName(file);
    setGeometry(0, 0, std::max(width, 1), std::max(height, LeastHeight));
    show();
    raise();
    update();
}

void MediaPlaceholder::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Face);
    painter.setPen(QPen(Edge, 1, Qt::DashLine));
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so without
    // the -1 the right and bottom edges would be cut off.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const QRect inside = rect().adjusted(Margin, Margin, -Margin, -Margin);
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics plainMetrics(font());
    QStringList lines{m_kind};
    if (!m_note.isEmpty())
        lines << m_note;
    lines << m_fileName;
    const int lineHeight = std::max(boldMetrics.height(), plainMetrics.height());
    // Centres the block of lines, but never starts above the margin: in a box 45 high, 33 remain
    // inside, and three lines of 16 (48) start at the top.
    int top = inside.top() + std::max(0, (inside.height() - lineHeight * static_cast<int>(lines.size())) / 2);
    for (int i = 0; i < lines.size(); ++i) {
        painter.setFont(i == 0 ? bold : font());
        painter.setPen(i == 0 ? Ink : Note);
        const QFontMetrics &metrics = i == 0 ? boldMetrics : plainMetrics;
        // Cutting in the middle keeps both the start of a long file name and its extension.
        const QString shown = metrics.elidedText(lines.at(i), Qt::ElideMiddle, inside.width());
        painter.drawText(QRect(inside.left(), top, inside.width(), lineHeight), Qt::AlignCenter, shown);
        top += lineHeight;
    }
}
