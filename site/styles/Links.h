#pragma once

#include "Link.h"

#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <vector>

class ByteReader;
class ByteWriter;
class QWidget;
class Site;

// The links of a text or table object, in the order of adding, each known to
// its marks or cells by an id that is unique in the collection.  The
// collection owns its links.
class Links
{
public:
    using Storage = std::vector<std::unique_ptr<Link>>;

    // Iterates the links in order, yielding Link&.
    class Iterator
    {
    public:
        explicit Iterator(Storage::const_iterator at) : m_at(at) {}
        Link &operator*() const { return **m_at; }
        Link *operator->() const { return m_at->get(); }
        Iterator &operator++() { ++m_at; return *this; }
        bool operator==(const Iterator &) const = default;

    private:
        Storage::const_iterator m_at;
    };

    Links() = default;
    Links(const Links &) = delete;
    Links &operator=(const Links &) = delete;

    // Edits the link with id linkId (or, when none has it, a new link) in the
    // link editor with tool tips.  Returns the link's id: a confirmed new link
    // is appended with a fresh id; 0 when the link was cancelled while new or
    // confirmed with the action None (an existing one then stays, with None).
    qint16 Add(QWidget *ownerForm, Site &site, qint16 linkId);

    // What Add did, told apart: the id Add answers, and whether the user
    // confirmed the editor (a cancelled new link and one confirmed with the
    // action None both answer 0).
    struct EditOutcome
    {
        qint16 id = 0;
        bool confirmed = false;

        bool operator==(const EditOutcome &) const = default;
    };
    [[nodiscard]] EditOutcome Edit(QWidget *ownerForm, Site &site, qint16 linkId);

    qint32 Count() const { return static_cast<qint32>(m_links.size()); }
    // Position 1 to Count; another one fails with error 9.
    void Remove(qint32 index);
    Link &Item(qint32 index) const;
    // The first link with that id; none when no link has it.
    Link *GetItem(qint16 id) const;

    Iterator begin() const { return Iterator(m_links.cbegin()); }
    Iterator end() const { return Iterator(m_links.cend()); }

    // The number of links (16-bit) and each link's record.  Reading appends
    // the links read after those already held.
    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);

    // The pages the links name, in order: Link::NamedPageKey of each.
    QStringList NamedPageKeys() const;
    // Each link's claim, in order (Link::ClaimWebNames).
    void ClaimWebNames(BuildContext &context) const;

    // Replaces the links by copies of source's, ids included.
    void CopyProperties(const Links &source);

private:
    // The smallest positive id that no link carries.
    qint16 NewId() const;
    void checkPosition(qint32 index) const;

    Storage m_links;
};
