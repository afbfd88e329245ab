#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

// The pictures of a slide show or a gallery as their editors' list works on
// them: the working copy's items in display order, each known here by its
// picture file alone.  The list (PictureListModel) changes them only through
// this face, so one list serves both kinds of item.
class PictureItems
{
public:
    virtual ~PictureItems() = default;

    virtual int count() const = 0;
    // The full path of the picture at row (from 0).
    virtual QString fileName(int row) const = 0;
    // A new item (no caption, a link that does nothing) for the picture at
    // path, put at row (0 to count()).
    virtual void insert(int row, const QString &path) = 0;
    virtual void remove(int row) = 0;
    // The items at the two rows change places, each with all it holds.
    virtual void swap(int row, int other) = 0;
};

// PictureItems over an object's list of Item (SlideItem, GalleryItem): the
// list itself, changed in place.
template <typename Item>
class PictureItemsOf : public PictureItems
{
public:
    using List = std::vector<std::unique_ptr<Item>>;

    explicit PictureItemsOf(List &items)
        : m_items(items)
    {
    }

    int count() const override { return static_cast<int>(m_items.size()); }
    QString fileName(int row) const override { return m_items.at(static_cast<std::size_t>(row))->FileName(); }
    void insert(int row, const QString &path) override
    {
        auto item = std::make_unique<Item>();
        item->setFileName(path);
        m_items.insert(m_items.begin() + row, std::move(item));
    }
    void remove(int row) override { m_items.erase(m_items.begin() + row); }
    void swap(int row, int other) override
    {
        std::swap(m_items.at(static_cast<std::size_t>(row)), m_items.at(static_cast<std::size_t>(other)));
    }

    Item &item(int row) const { return *m_items.at(static_cast<std::size_t>(row)); }

private:
    List &m_items;
};
