#pragma once

#include "KeyedCollection.h"

#include <QString>
#include <QtGlobal>
#include <memory>

class ByteReader;
class ByteWriter;
class Page;
class Site;

// Every menu level and page of a site but the home page, keyed by their Key,
// in the order of adding.  The collection owns them.
class Pages
{
public:
    using Iterator = KeyedCollection<Page>::Iterator;

    Pages();
    ~Pages();
    Pages(const Pages &) = delete;
    Pages &operator=(const Pages &) = delete;

    // Appends page under its Key; a key already there fails with error 457 and
    // the caller keeps the page.
    void Add(std::unique_ptr<Page> &&page);
    // Never fails.
    bool ItemExist(const QString &key) const noexcept;
    // The first page, in order of adding, whose Index is index; none otherwise.
    Page *GetItemByIndex(qint16 index) const;
    // The first entry at or after index (walking the indexes upward one by one,
    // stopping at the first index no entry has) whose Child and Hidden are
    // child and hidden; none when the walk ends first.
    Page *GetNextItem(qint16 index, bool child, bool hidden) const;
    qint32 Count() const;
    // Takes the page out and hands it back; error 5 for an absent key and 9 for
    // a position outside 1 to Count.
    std::unique_ptr<Page> Remove(const QString &key);
    std::unique_ptr<Page> Remove(qint32 position);
    // The same errors as Remove.
    Page &Item(const QString &key) const;
    Page &Item(qint32 position) const;

    Iterator begin() const;
    Iterator end() const;

    // The first element whose current Key equals key exactly (case counts).
    Page *FindByExactKey(const QString &key) const;

    // Detaches every page (its objects from it, it from the site) and drops
    // it; afterwards the collection is empty.
    void Reset();

    // The pages record: the count (16-bit), then each page's record.  Reading
    // appends the pages in file order, each with Site set to oSite, and fails
    // on a damaged count or a key already taken.
    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file, Site *oSite);
    void GetFromFile_v3(ByteReader &file, Site *oSite);

private:
    KeyedCollection<Page> m_items;
};
