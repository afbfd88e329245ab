/*
 * Keeps a site's pages in an owning keyed list and answers tree questions from an index derived
 * from that list. The index is built on the first look-up and dropped whole when a page is added,
 * taken out or moved; a moved page reaches its collection through m_collection, which is set on
 * adding and cleared on removal and reset. Loading reads each record into a new page before adding
 * it. ValidateLoadedTree follows Parent keys from page to page, so it needs the whole list loaded
 * first.
 */
#include "Pages.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "SiteValidation.h"
#include "Page.h"

#include <algorithm>
#include <limits>

namespace {

// The fewest bytes a page record takes: empty strings, no objects.
constexpr qint64 SmallestPageRecord = 32;
constexpr qint64 SmallestPageRecord_v3 = 30;

} // namespace

Pages::Pages() = default;
Pages::~Pages() = default;

void Pages::Add(std::unique_ptr<Page> &&page)
{
    // Taken before the move empties page. If the list refuses the key, the throw comes before
    // m_collection is set, so the caller's page stays unattached.
    Page *added = page.get();
    m_items.Add(std::move(page));
    added->m_collection = this;
    TreeChanged();
}

void Pages::Detach(Page &page)
{
    page.m_collection = nullptr;
    TreeChanged();
}

// A page that moved in the tree tells the collection holding it.

void Page::PlaceChanged()
{
    if (m_collection)
        m_collection->TreeChanged();
}

const Pages::TreeIndex &Pages::Tree() const
{
    if (m_tree)
        return *m_tree;
    // Filled as a local and stored only when complete, so an exception midway leaves no half-built
    // index behind.
    TreeIndex tree;
    // The first page in order of adding wins, as a walk of the list finds it.
    for (Page &page : m_items) {
        if (!tree.byIndex.contains(page.Index()))
            tree.byIndex.insert(page.Index(), &page);
        if (!tree.byExactKey.contains(page.Key()))
            tree.byExactKey.insert(page.Key(), &page);
    }
    // Indexes at or past Count stay out of the map order: with three pages at 0, 1 and 5, the list
    // holds the first two, though GetItemByIndex(5) still finds the third.
    const qint32 last = std::min<qint32>(Count(), std::numeric_limits<qint16>::max() + 1);
    for (qint32 index = 0; index < last; ++index) {
        Page *page = tree.byIndex.value(static_cast<qint16>(index));
        if (!page)
            continue;
        tree.mapOrder.append(page);
        tree.byParent[page->Parent()].append(page);
    }
    return m_tree.emplace(std::move(tree));
}

const QList<Page *> &Pages::MapOrder() const
{
    return Tree().mapOrder;
}

const QList<Page *> &Pages::EntriesUnder(const QString &parentKey) const
{
    // The result is a reference, so a parent without entries needs an empty list that outlives the
    // call.
    static const QList<Page *> none;
    const TreeIndex &tree = Tree();
    const auto entries = tree.byParent.constFind(parentKey);
    return entries == tree.byParent.constEnd() ? none : *entries;
}

bool Pages::ItemExist(const QString &key) const noexcept
{
    return m_items.ItemExist(key);
}

Page *Pages::GetItemByIndex(qint16 index) const
{
    return Tree().byIndex.value(index);
}

Page *Pages::GetNextItem(qint16 index, bool child, bool hidden) const
{
    // The indexes are 16-bit: the walk cannot go past the largest one.
    for (int at = index; at <= std::numeric_limits<qint16>::max(); ++at) {
        Page *page = GetItemByIndex(static_cast<qint16>(at));
        // A gap ends the walk even when later indexes are taken; an entry that merely fails the
        // Child or Hidden test is stepped over.
        if (!page)
            return nullptr;
        if (page->Child() == child && page->Hidden() == hidden)
            return page;
    }
    return nullptr;
}

qint32 Pages::Count() const
{
    return m_items.Count();
}

std::unique_ptr<Page> Pages::Remove(const QString &key)
{
    std::unique_ptr<Page> page = m_items.Remove(key);
    Detach(*page);
    return page;
}

std::unique_ptr<Page> Pages::Remove(qint32 position)
{
    std::unique_ptr<Page> page = m_items.Remove(position);
    Detach(*page);
    return page;
}

Page &Pages::Item(const QString &key) const
{
    return m_items.Item(key);
}

Page &Pages::Item(qint32 position) const
{
    return m_items.Item(position);
}

Pages::Iterator Pages::begin() const
{
    return m_items.begin();
}

Pages::Iterator Pages::end() const
{
    return m_items.end();
}

Page *Pages::FindByExactKey(const QString &key) const
{
    return Tree().byExactKey.value(key);
}

void Pages::Reset()
{
    for (Page &page : m_items) {
        page.Objects().Reset();
        page.setSite(nullptr);
        page.m_collection = nullptr;
    }
    m_items.clear();
    // The index holds bare pointers to the pages just destroyed, so it must go too.
    TreeChanged();
}

void Pages::PutInFile(ByteWriter &file) const
{
    file.writeInt16(static_cast<qint16>(Count()));
    for (const Page &page : m_items)
        page.PutInFile(file);
}

void Pages::GetFromFile(ByteReader &file, Site *oSite)
{
    const qint16 count = file.readInt16();
    ValidateLoadedCount(file, count, SmallestPageRecord);
    for (qint16 i = 0; i < count; ++i) {
        auto page = std::make_unique<Page>();
        // The key comes from the record, so reading has to precede Add. A repeated key throws
        // there, and the pages read before it stay in the collection.
        page->GetFromFile(file);
        page->setSite(oSite);
        Add(std::move(page));
    }
}

void Pages::GetFromFile_v3(ByteReader &file, Site *oSite)
{
    const qint16 count = file.readInt16();
    ValidateLoadedCount(file, count, SmallestPageRecord_v3);
    for (qint16 i = 0; i < count; ++i) {
        auto page = std::make_unique<Page>();
        page->GetFromFile_v3(file);
        page->setSite(oSite);
        Add(std::move(page));
    }
}

void ValidateLoadedTree(const Pages &pages)
{
    QHash<QString, QString> parentOf;
    for (const Page &page : pages) {
        if (page.Key() == Page::HomeKey)
            RefuseLoadedFile();
        parentOf.insert(page.Key(), page.Parent());
    }
    // A sound chain reaches the top within as many steps as there are pages.
    for (const Page &page : pages) {
        QString current = page.Parent();
        for (qsizetype steps = 0; !current.isEmpty() && current != Page::TopLevelKey; ++steps) {
            const auto parent = parentOf.constFind(current);
            if (parent == parentOf.constEnd())
                break;
            // Two pages A and B naming each other give a size of 2: from A the walk goes B, A, B
            // and is refused at step 2. A sound chain over two pages ends after one look-up at
            // most.
            if (steps >= parentOf.size())
                RefuseLoadedFile();
            current = *parent;
        }
    }
}
