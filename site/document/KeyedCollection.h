#pragma once

#include "AppError.h"

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

// An owning collection of elements in the order of adding, each stored under
// the Key it had when it was added.  Keys compare without regard to case;
// positions count from 1.  The pages of a site and the objects of a page are
// kept this way, and both lean on the same failure rules: a duplicate key is
// refused, an absent key or position is an error, a lookup by ItemExist is not.
template <typename T>
class KeyedCollection
{
    struct Entry
    {
        QString foldedKey;
        std::unique_ptr<T> element;
    };
    using Entries = std::vector<Entry>;

public:
    // Walks the elements in order of adding, giving the element itself.
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T *;
        using reference = T &;

        Iterator() = default;
        explicit Iterator(typename Entries::const_iterator it) : m_it(it) {}
        T &operator*() const { return *m_it->element; }
        T *operator->() const { return m_it->element.get(); }
        Iterator &operator++()
        {
            ++m_it;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++m_it;
            return before;
        }
        bool operator==(const Iterator &other) const { return m_it == other.m_it; }

    private:
        typename Entries::const_iterator m_it;
    };

    // Appends element under its current Key.  A key already present fails with
    // error 457; the collection is unchanged and the caller keeps the element.
    void Add(std::unique_ptr<T> &&element)
    {
        if (!element)
            throw AppError(AppError::InvalidCall);
        QString folded = element->Key().toCaseFolded();
        if (find(folded) >= 0)
            throw AppError(AppError::KeyAlreadyInCollection);
        m_entries.push_back(Entry{std::move(folded), std::move(element)});
    }

    bool ItemExist(const QString &key) const noexcept { return find(key.toCaseFolded()) >= 0; }

    qint32 Count() const { return static_cast<qint32>(m_entries.size()); }

    // The element stored under key; error 5 when there is none.
    T &Item(const QString &key) const { return *m_entries[requireKey(key)].element; }
    // The element at position (1 to Count); error 9 outside.
    T &Item(qint32 position) const { return *m_entries[requirePosition(position)].element; }

    // Takes the element out and hands it back; the same errors as Item.
    std::unique_ptr<T> Remove(const QString &key) { return takeAt(requireKey(key)); }
    std::unique_ptr<T> Remove(qint32 position) { return takeAt(requirePosition(position)); }

    // Drops every element.
    void clear() { m_entries.clear(); }

    Iterator begin() const { return Iterator(m_entries.cbegin()); }
    Iterator end() const { return Iterator(m_entries.cend()); }

private:
    qsizetype find(const QString &foldedKey) const noexcept
    {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].foldedKey == foldedKey)
                return static_cast<qsizetype>(i);
        }
        return -1;
    }

    size_t requireKey(const QString &key) const
    {
        const qsizetype at = find(key.toCaseFolded());
        if (at < 0)
            throw AppError(AppError::InvalidCall);
        return static_cast<size_t>(at);
    }

    size_t requirePosition(qint32 position) const
    {
        if (position < 1 || position > Count())
            throw AppError(AppError::SubscriptOutOfRange);
        return static_cast<size_t>(position - 1);
    }

    std::unique_ptr<T> takeAt(size_t at)
    {
        std::unique_ptr<T> element = std::move(m_entries[at].element);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
        return element;
    }

    Entries m_entries;
};
