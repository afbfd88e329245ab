#pragma once

#include <QAbstractItemView>
#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

// Where the text of a row of an item view is inked, read from a picture of
// the view's viewport: the first and last pixel rows of the row's rectangle
// that hold a pixel other than the view's background.  Header only.
namespace RowInk {

struct Band
{
    int top = 0;
    int bottom = 0; // inclusive
    int height() const { return bottom - top + 1; }
};

inline std::optional<Band> inkOf(const QImage &viewport, const QRect &row, QColor background)
{
    std::optional<Band> band;
    for (int y = row.top(); y <= row.bottom() && y < viewport.height(); ++y) {
        for (int x = row.left(); x <= row.right() && x < viewport.width(); ++x) {
            if (QColor(viewport.pixel(x, y)) != background) {
                if (!band)
                    band = Band{y, y};
                band->bottom = y;
                break;
            }
        }
    }
    return band;
}

// The rows of view as drawn, for the rows of its model, in order.
inline QImage viewportPicture(QAbstractItemView &view)
{
    return view.viewport()->grab().toImage();
}

// How many pixel rows the letters of text fill in font, drawn where nothing
// cuts them: what a row must show for none of them to be cut.
inline int inkHeight(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    QImage page(metrics.horizontalAdvance(text) + 20, 4 * metrics.height(), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(10, 2 * metrics.height(), text);
    }
    const std::optional<Band> band = inkOf(page, page.rect(), Qt::white);
    return band ? band->height() : 0;
}

// Every row of view shows its letters whole: its ink (the texts of all its
// columns) stands inside the row with a blank pixel row above and below, and
// fills as many pixel rows as the same letters drawn where nothing cuts them.
// Only the rows the viewport shows whole count; rows drawn selected or with
// the focus are no test: none should be.
inline void ExpectWholeRows(QAbstractItemView &view)
{
    const QImage picture = viewportPicture(view);
    const QColor background = view.palette().color(QPalette::Base);
    const QAbstractItemModel &model = *view.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        QString text;
        for (int column = 0; column < model.columnCount(); ++column)
            text += model.index(row, column).data().toString();
        SCOPED_TRACE(text.toStdString());
        QRect rect = view.visualRect(model.index(row, 0));
        rect.setLeft(0);
        rect.setRight(view.viewport()->width() - 1);
        if (!view.viewport()->rect().contains(rect))
            continue;
        const std::optional<Band> ink = inkOf(picture, rect, background);
        ASSERT_TRUE(ink.has_value());
        EXPECT_GE(ink->height(), inkHeight(view.font(), text)) << "letters cut";
        EXPECT_GT(ink->top, rect.top()) << "touches the row above";
        EXPECT_LT(ink->bottom, rect.bottom()) << "touches the row below";
    }
}

} // namespace RowInk
