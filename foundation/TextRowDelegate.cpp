#include "TextRowDelegate.h"

#include <QFontMetrics>
#include <QTreeView>

#include <algorithm>

namespace {

// The letters of the program's texts that reach highest and lowest.
const QString TallAndDeepLetters = QStringLiteral(u"ÀÈÉÌÒÙgjpqy|");
constexpr int Air = 1;

} // namespace

TextRowDelegate::TextRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QSize TextRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem measured = option;
    // A tree that wraps its texts asks for a row's size without saying how
    // wide its column is: measured so, a long text would keep one line.
    const auto *tree = qobject_cast<const QTreeView *>(option.widget);
    if (tree && (option.features & QStyleOptionViewItem::WrapText))
        measured.rect = QRect(0, 0, tree->columnWidth(index.column()), RowHeight(option.font));
    QSize size = QStyledItemDelegate::sizeHint(measured, index);
    size.setHeight(std::max(size.height(), RowHeight(option.font)));
    return size;
}

int TextRowDelegate::RowHeight(const QFont &font)
{
    const QFontMetrics metrics(font);
    const QRect ink = metrics.tightBoundingRect(TallAndDeepLetters);
    const int above = std::max(0, -ink.top() - metrics.ascent());
    const int below = std::max(0, ink.bottom() + 1 - metrics.descent());
    return metrics.height() + 2 * std::max(above, below) + 2 * Air;
}
