/*
 * Swaps in its own delegate for two columns of the chooser's tree view, so that text() supplies
 * their strings at painting while the model stays untouched.
 */
#include "LocaleFileColumns.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QTreeView>

void LocaleFileColumns::attachTo(QFileDialog &dialog)
{
    // The detailed list of Qt's own chooser (a desktop's chooser has none).
    auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (list == nullptr)
        return;
    // The list becomes the parent and deletes the delegate; setItemDelegateForColumn() takes no
    // ownership.
    auto *columns = new LocaleFileColumns(list);
    list->setItemDelegateForColumn(Size, columns);
    list->setItemDelegateForColumn(Modified, columns);
}

QString LocaleFileColumns::text(const QModelIndex &index)
{
    const auto *files = qobject_cast<const QFileSystemModel *>(index.model());
    if (files == nullptr)
        return index.data(Qt::DisplayRole).toString();
    // A folder shows no size.
    if (index.column() == Size && !files->isDir(index))
        return QLocale().formattedDataSize(files->size(index));
    if (index.column() == Modified)
        return QLocale().toString(files->lastModified(index), QLocale::ShortFormat);
    return index.data(Qt::DisplayRole).toString();
}

void LocaleFileColumns::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Must follow the base call, which fills in the model's own text and would overwrite this one.
    option->text = text(index);
}
