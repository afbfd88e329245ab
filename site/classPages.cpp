#include "classPages.h"

#include "classPage.h"

#include <limits>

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

classPage *classPages::FindByExactKey(const QString &key) const
{
    for (classPage &page : m_items) {
        if (page.Key() == key)
            return &page;
    }
    return nullptr;
}

void classPages::Reset()
{
    for (classPage &page : m_items) {
        page.Objects().Reset();
        page.setSite(nullptr);
    }
    m_items.clear();
}
