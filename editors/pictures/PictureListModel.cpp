/*
 * Keeps a view's rows in step with a PictureItems list and gives each row its shortened path and
 * small picture. Small pictures are kept by path and not by row, so adding, removing and swapping
 * rows leaves them alone. want() asks the loader once for a path; the loader's answer and a
 * picture handed to provide() both end in arrived(), which stores it and tells the view.
 */
#include "PictureListModel.h"

#include "PathRoutines.h"
#include "PictureItems.h"
#include "ThumbnailLoader.h"

#include <QPainter>

PictureListModel::PictureListModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_loader(new ThumbnailLoader(ThumbnailSize, this))
    , m_blank(ThumbnailSize)
{
    // A new pixmap's pixels are undefined until it is filled.
    m_blank.fill(Qt::transparent);
    connect(m_loader, &ThumbnailLoader::ready, this, &PictureListModel::arrived);
}

// Defaulted here because the header only declares PictureItems, and the unique_ptr needs the whole
// type to delete it.
PictureListModel::~PictureListModel() = default;

void PictureListModel::setItems(std::unique_ptr<PictureItems> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
    for (int row = 0; row < count(); ++row)
        want(m_items->fileName(row));
}

int PictureListModel::count() const
{
    return m_items ? m_items->count() : 0;
}

int PictureListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant PictureListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !valid(index.row()))
        return {};
    const QString path = m_items->fileName(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return ShortenPath(path);
    case Qt::DecorationRole: {
        const QPixmap picture = m_thumbnails.value(path);
        return picture.isNull() ? m_blank : picture;
    }
    default:
        return {};
    }
}

int PictureListModel::Add(const QStringList &paths, int selected)
{
    if (!m_items || paths.isEmpty())
        return valid(selected) ? selected : -1;
    // With row 1 chosen and three paths, the new rows are 2 to 4 and 4 is returned.
    const int first = valid(selected) ? selected + 1 : 0;
    beginInsertRows({}, first, first + int(paths.size()) - 1);
    int row = first;
    for (const QString &path : paths)
        m_items->insert(row++, path);
    endInsertRows();
    // Asked for after endInsertRows, since arrived() emits dataChanged and the rows must be
    // settled by then.
    for (const QString &path : paths)
        want(path);
    return row - 1;
}

int PictureListModel::Remove(int selected)
{
    if (!valid(selected))
        return -1;
    beginRemoveRows({}, selected, selected);
    m_items->remove(selected);
    endRemoveRows();
    if (selected < count())
        return selected;
    // The last row was removed: row 2 of three gives 1, and the only row gives -1, which means
    // none.
    return count() - 1;
}

int PictureListModel::MoveUp(int selected)
{
    if (!valid(selected) || selected == 0)
        return valid(selected) ? selected : -1;
    m_items->swap(selected - 1, selected);
    // The two rows are announced as changed, not moved, so a view's selection stays on the old row
    // until the caller chooses the returned one.
    emit dataChanged(index(selected - 1), index(selected));
    return selected - 1;
}

int PictureListModel::MoveDown(int selected)
{
    if (!valid(selected) || selected == count() - 1)
        return valid(selected) ? selected : -1;
    m_items->swap(selected, selected + 1);
    emit dataChanged(index(selected), index(selected + 1));
    return selected + 1;
}

void PictureListModel::refreshRow(int row)
{
    if (!valid(row))
        return;
    want(m_items->fileName(row));
    emit dataChanged(index(row), index(row));
}

PictureListModel::Buttons PictureListModel::ButtonsFor(int selected) const
{
    if (!valid(selected))
        return {};
    return {true, selected > 0, selected < count() - 1, true};
}

void PictureListModel::want(const QString &path)
{
    if (m_asked.contains(path))
        return;
    // The key alone counts. It is never taken out, so a file that failed is not asked for again.
    m_asked.insert(path, true);
    m_loader->request(path);
}

void PictureListModel::provide(const QString &path, const QImage &picture)
{
    m_asked.insert(path, true);
    arrived(path, picture);
}

void PictureListModel::arrived(const QString &path, const QImage &picture)
{
    // Centred in a space of one size, so that the entries' texts line up.
    QPixmap shown;
    if (!picture.isNull()) {
        shown = m_blank;
        QPainter painter(&shown);
        // Larger pictures are reduced, smaller ones never enlarged: 64 x 24 becomes 32 x 12 and is
        // drawn at (0, 6), while 16 x 16 keeps its size at (8, 4).
        const QImage fitted = picture.width() > ThumbnailSize.width() || picture.height() > ThumbnailSize.height()
                                  ? picture.scaled(ThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                  : picture;
        painter.drawImage((ThumbnailSize.width() - fitted.width()) / 2, (ThumbnailSize.height() - fitted.height()) / 2,
                          fitted);
    }
    // A failed picture is stored as null, so hasThumbnail() tells it from one still on the way.
    m_thumbnails.insert(path, shown);
    // The loop goes through all rows, as the same file may stand in several.
    for (int row = 0; row < count(); ++row) {
        if (m_items->fileName(row) == path)
            emit dataChanged(index(row), index(row), {Qt::DecorationRole});
    }
}
