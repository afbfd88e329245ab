#pragma once

#include "KeyedCollection.h"
#include "PageObject.h"

#include <memory>

class ByteReader;
class ByteWriter;
class Page;

// The page objects on one page's grid, keyed by their Key, in the order of
// adding.  The collection owns them.
class PageObjects
{
public:
    using Iterator = KeyedCollection<PageObject>::Iterator;

    // Appends object under its Key; a key already there fails with error 457
    // and the caller keeps the object.
    void Add(std::unique_ptr<PageObject> &&object) { m_items.Add(std::move(object)); }
    // Never fails.
    bool ItemExist(const QString &key) const noexcept { return m_items.ItemExist(key); }
    // The first filled object, in order of adding, whose top-left cell is
    // index; none when there is no such object.
    PageObject *GetItemByIndex(qint16 index) const;
    qint32 Count() const { return m_items.Count(); }
    // Takes the object out and hands it back; error 5 for an absent key and
    // 9 for a position outside 1 to Count.
    std::unique_ptr<PageObject> Remove(const QString &key) { return m_items.Remove(key); }
    std::unique_ptr<PageObject> Remove(qint32 position) { return m_items.Remove(position); }
    // The same errors as Remove.
    PageObject &Item(const QString &key) const { return m_items.Item(key); }
    PageObject &Item(qint32 position) const { return m_items.Item(position); }

    Iterator begin() const { return m_items.begin(); }
    Iterator end() const { return m_items.end(); }

    // A new object of kind objType with its class's defaults, neither added
    // nor given a page or key; none for a kind outside 0 to 8.
    static std::unique_ptr<PageObject> CreateNew(qint32 objType);

    // Detaches every object from its page and drops it; afterwards the
    // collection is empty.
    void Reset();

    // The objects record: the count (16-bit), then each object's kind
    // (32-bit) and record.  Reading appends the objects in file order, each
    // with Page set to oPage, and fails on a damaged count, an unknown kind
    // or a key already taken.  A page may hold several slide shows: the
    // editor places one a page, but each show builds under names of its
    // own (its folders, pages and elements carry its key).
    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file, Page *oPage);
    void GetFromFile_v3(ByteReader &file, Page *oPage);

private:
    void ReadObjects(ByteReader &file, Page *oPage, void (PageObject::*readRecord)(ByteReader &));

    KeyedCollection<PageObject> m_items;
};
