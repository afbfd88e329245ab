#pragma once

#include "AppError.h"

#include <QHash>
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
// A look-up by key takes the same time however many elements there are, so
// loading and building a large site stays linear.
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
        if (m_byKey.contains(folded))
            throw AppError(AppError::KeyAlreadyInCollection);
        T *added = element.get();
        m_entries.push_back(Entry{folded, std::move(element)});
        m_byKey.insert(folded, added);
    }

    bool ItemExist(const QString &key) const noexcept { return m_byKey.contains(key.toCaseFolded()); }

    qint32 Count() const { return static_cast<qint32>(m_entries.size()); }

    // The element stored under key; error 5 when there is none.
    T &Item(const QString &key) const { return *requireElement(key); }
    // The element at position (1 to Count); error 9 outside.
    T &Item(qint32 position) const { return *m_entries[requirePosition(position)].element; }

    // Takes the element out and hands it back; the same errors as Item.
    std::unique_ptr<T> Remove(const QString &key) { return takeAt(requireKey(key)); }
    std::unique_ptr<T> Remove(qint32 position) { return takeAt(requirePosition(position)); }

    // Drops every element.
    void clear()
    {
        m_byKey.clear();
        m_entries.clear();
    }

    Iterator begin() const { return Iterator(m_entries.cbegin()); }
    Iterator end() const { return Iterator(m_entries.cend()); }

private:
    T *requireElement(const QString &key) const
    {
        T *element = m_byKey.value(key.toCaseFolded());
        if (!element)
            throw AppError(AppError::InvalidCall);
        return element;
    }

    // Taking an element out shifts the ones after it anyway, so finding its
    // position may walk the list.
    size_t requireKey(const QString &key) const
    {
        const T *element = requireElement(key);
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].element.get() == element)
                return i;
        }
        throw AppError(AppError::InvalidCall);
    }

    size_t requirePosition(qint32 position) const
    {
        if (position < 1 || position > Count())
            throw AppError(AppError::SubscriptOutOfRange);
        return static_cast<size_t>(position - 1);
    }

    std::unique_ptr<T> takeAt(size_t at)
    {
        m_byKey.remove(m_entries[at].foldedKey);
        std::unique_ptr<T> element = std::move(m_entries[at].element);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
        return element;
    }

    Entries m_entries;
    // Each element under its folded key, kept with the list.
    QHash<QString, T *> m_byKey;
};
