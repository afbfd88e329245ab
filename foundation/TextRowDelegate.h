#pragma once

#include <QStyledItemDelegate>

class QFont;

// Draws the rows of an item view (a list, a tree, a drop-down list) at least
// as tall as the ink of their letters needs.  Qt makes a row as tall as its
// font's line, and some fonts give a line lower than their letters reach:
// the pinned Tahoma of the windows, whose 8.25 points give 11-pixel lines,
// draws accented capitals 2 pixels above and "g", "p", "y" a pixel below
// them, so rows of its height cut the descenders and touch each other.
// In a tree that wraps its texts, a row is as tall as its longest text
// wrapped in its column.
class TextRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TextRowDelegate(QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The height of a row of text in font: its line, grown as much above as
    // below (the line stands in the middle of its row) so that the highest
    // and the lowest letters fit, and a pixel of air on each side.
    static int RowHeight(const QFont &font);
};
