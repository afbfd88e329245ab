#include "LocaleFileColumns.h"

#include <QFileDialog>
#include <QFileSystemModel>

void LocaleFileColumns::attachTo(QFileDialog &dialog)
{
    dialog.setProxyModel(new LocaleFileColumns(&dialog));
}

QVariant LocaleFileColumns::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr)
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
    case Size:
        // A folder shows no size.
        if (files->isDir(source))
            break;
        return QLocale().formattedDataSize(files->size(source));
    case Modified: return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    default: break;
    }
    return QIdentityProxyModel::data(index, role);
}
