#pragma once

#include "KeyedCollection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

class ByteReader;
class ByteWriter;
class Page;
class Site;

// Every menu level and page of a site but the home page, keyed by their Key,
// in the order of adding.  The collection owns them.
//
// Beside the list it keeps where each entry stands in the tree (by Index,
// by exact Key, under each Parent), made afresh on the first look-up after
// a page was added, taken out, or given another Key, Parent or Index; so
// the menu and every page's sub-menu column find their entries in constant
// time and a build grows with the pages, not with their square.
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

    // The tree in map order: for each Index from 0 to Count - 1 (at most the
    // 16-bit range), the page GetItemByIndex gives, skipping indexes that no
    // page has.
    const QList<Page *> &MapOrder() const;
    // The entries of MapOrder whose Parent is parentKey, in the same order.
    // Both lists hold until the tree next changes.
    const QList<Page *> &EntriesUnder(const QString &parentKey) const;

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
    friend class Page;

    struct TreeIndex
    {
        QHash<qint16, Page *> byIndex;
        QHash<QString, Page *> byExactKey;
        QList<Page *> mapOrder;
        QHash<QString, QList<Page *>> byParent;
    };

    // A page of the collection changed its place in the tree.
    void TreeChanged() { m_tree.reset(); }
    const TreeIndex &Tree() const;
    void Detach(Page &page);

    KeyedCollection<Page> m_items;
    mutable std::optional<TreeIndex> m_tree;
};

// The tree as read from a file: no page of pages is keyed "home" (the home
// page is not among them), and no chain of Parent keys runs in a circle.
// Error 10000 otherwise.  A parent that names no page is left to the callers,
// which already stop there.
void ValidateLoadedTree(const Pages &pages);
