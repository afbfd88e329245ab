#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QStringList>

#include <memory>

class PictureItems;
class ThumbnailLoader;

// The list of pictures of the slide-show and gallery editors [lvwList], one
// row per item of the working copy in display order: the entry's text is the
// shortened path of its file (ShortenPath), and beside it the file's small
// picture once ThumbnailLoader has made it.  Every change of the items goes
// through here, so row k always stands for item k.
//
// The rules of the list's buttons:
//   Add       the chosen files go right after the chosen entry (at the top
//             when none is chosen), in the order given; the last of them is
//             the one chosen afterwards.  The same file may be there twice.
//   Remove    the chosen item goes with its caption and link; no file is
//             touched.  The entry now in its place is chosen, else the one
//             before it, else none.
//   Move      the chosen item changes places with its neighbour and stays
//             the chosen one, with everything it holds.
// "Rimuovi" and "Proprietà..." need a chosen entry, "Sposta sopra" one that
// is not the first, "Sposta sotto" one that is not the last; "Aggiungi..."
// is always there.
class PictureListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // The size of the pictures beside the entries.
    static constexpr QSize ThumbnailSize{32, 24};

    explicit PictureListModel(QObject *parent = nullptr);
    ~PictureListModel() override;

    // Shows items (which must outlive the list, or be replaced first).
    void setItems(std::unique_ptr<PictureItems> items);
    bool hasItems() const { return m_items != nullptr; }
    PictureItems &items() const { return *m_items; }
    int count() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The operations, each given the chosen row (-1 for none) and giving the
    // row to choose afterwards (-1 for none).  Rows out of range change
    // nothing.
    int Add(const QStringList &paths, int selected);
    int Remove(int selected);
    int MoveUp(int selected);
    int MoveDown(int selected);
    // The entry's text again, after its item was changed in place.
    void refreshRow(int row);

    struct Buttons
    {
        bool remove = false;
        bool up = false;
        bool down = false;
        bool settings = false;
        bool operator==(const Buttons &) const = default;
    };
    Buttons ButtonsFor(int selected) const;

    // The small picture of path; null until it has arrived, and for a file
    // that is no picture.
    QPixmap thumbnail(const QString &path) const { return m_thumbnails.value(path); }
    bool hasThumbnail(const QString &path) const { return m_thumbnails.contains(path); }
    // Takes picture as the small picture of path, made from a reading of its
    // file done anyway: the file is not read again for it.
    void provide(const QString &path, const QImage &picture);
    ThumbnailLoader &thumbnails() const { return *m_loader; }

private:
    void want(const QString &path);
    void arrived(const QString &path, const QImage &picture);
    bool valid(int row) const { return row >= 0 && row < count(); }

    std::unique_ptr<PictureItems> m_items;
    ThumbnailLoader *m_loader;
    // Arrived pictures by path (null for a failed one), and the paths asked for.
    QHash<QString, QPixmap> m_thumbnails;
    QHash<QString, bool> m_asked;
    // What a row shows while its picture is on the way: nothing, as large
    // as a picture, so that every row is as high from the start.
    QPixmap m_blank;
};
