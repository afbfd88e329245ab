/*
 * Holds the site's pages, owns them, and moves them to and from the project file. Lookups go
 * either through the keyed list or by walking the pages and asking each for its present index or
 * key; callers get plain pointers that last only while the page stays in the list. Loading appends
 * page after page and ties each to its site, and Reset undoes that tie before dropping them.
 */
#include "classPages.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "SiteValidation.h"
#include "classPage.h"

#include <limits>

namespace {

// The fewest bytes a page record takes: empty strings, no objects.
constexpr qint64 SmallestPageRecord = 32;
constexpr qint64 SmallestPageRecord_v3 = 30;

} // namespace

classPages::classPages() = default;
classPages::~classPages() = default;

void classPages::Add(std::unique_ptr<classPage> &&page)
{
    m_items.Add(std::move(page));
}

bool classPages::ItemExist(const QString &key) const noexcept
{
    return m_items.ItemExist(key);
}

classPage *classPages::GetItemByIndex(qint16 index) const
{
    for (classPage &page : m_items) {
        if (page.Index() == index)
            return &page;
    }
    return nullptr;
}

// Walks indexes upward from index itself and returns the first page whose child and hidden flags
// both match. The indexes must run without a gap: with pages at 1, 2 and 4, a walk from 1 ends at
// 3 and never sees 4.
classPage *classPages::GetNextItem(qint16 index, bool child, bool hidden) const
{
    // The indexes are 16-bit: the walk cannot go past the largest one.
    for (int at = index; at <= std::numeric_limits<qint16>::max(); ++at) {
        classPage *page = GetItemByIndex(static_cast<qint16>(at));
        if (!page)
            return nullptr;
        if (page->Child() == child && page->Hidden() == hidden)
            return page;
    }
    return nullptr;
}

qint32 classPages::Count() const
{
    return m_items.Count();
}

std::unique_ptr<classPage> classPages::Remove(const QString &key)
{
    return m_items.Remove(key);
}

std::unique_ptr<classPage> classPages::Remove(qint32 position)
{
    return m_items.Remove(position);
}

classPage &classPages::Item(const QString &key) const
{
    return m_items.Item(key);
}

classPage &classPages::Item(qint32 position) const
{
    return m_items.Item(position);
}

classPages::Iterator classPages::begin() const
{
    return m_items.begin();
}

classPages::Iterator classPages::end() const
{
    return m_items.end();
}

// Compares with the key the page has now, so a page whose key changed after it was added is still
// found.
classPage *classPages::FindByExactKey(const QString &key) const
{
    for (classPage &page : m_items) {
        if (page.Key() == key)
            return &page;
    }
    return nullptr;
}

// Pages are emptied and detached while they are still alive, so nothing keeps a pointer to the
// site as the list is cleared.
void classPages::Reset()
{
    for (classPage &page : m_items) {
        page.Objects().Reset();
        page.setSite(nullptr);
    }
    m_items.clear();
}

void classPages::PutInFile(ByteWriter &file) const
{
    file.writeInt16(static_cast<qint16>(Count()));
    for (const classPage &page : m_items)
        page.PutInFile(file);
}

void classPages::GetFromFile(ByteReader &file, classSite *oSite)
{
    const qint16 count = file.readInt16();
    // The count comes from the file, so it is checked against the smallest possible record before
    // the loop trusts it.
    ValidateLoadedCount(file, count, SmallestPageRecord);
    for (qint16 i = 0; i < count; ++i) {
        auto page = std::make_unique<classPage>();
        page->GetFromFile(file);
        page->setSite(oSite);
        Add(std::move(page));
    }
}

void classPages::GetFromFile_v3(ByteReader &file, classSite *oSite)
{
    const qint16 count = file.readInt16();
    ValidateLoadedCount(file, count, SmallestPageRecord_v3);
    for (qint16 i = 0; i < count; ++i) {
        auto page = std::make_unique<classPage>();
        page->GetFromFile_v3(file);
        page->setSite(oSite);
        Add(std::move(page));
    }
}
