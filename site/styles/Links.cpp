/*
 * Holds the links of one object and hands out the ids by which they are found again. Edit runs the
 * link editor on a held link or on a new one, and a new link joins the collection only once
 * confirmed with a real action. Positions count from 1 and shift on removal, while ids stay.
 */
#include "Links.h"

#include "AppError.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "Numeric.h"

#include <algorithm>
#include <limits>

qint16 Links::Add(QWidget *ownerForm, Site &site, qint16 linkId)
{
    return Edit(ownerForm, site, linkId).id;
}

Links::EditOutcome Links::Edit(QWidget *ownerForm, Site &site, qint16 linkId)
{
    // An id of 0 or less skips the search, and an id that no link carries also falls through to a
    // new link.
    if (Link *existing = linkId > 0 ? GetItem(linkId) : nullptr) {
        const bool confirmed = existing->ShowDialog(ownerForm, site, true);
        return {confirmed && existing->Action() == Link::None ? qint16(0) : existing->id(), confirmed};
    }
    auto link = std::make_unique<Link>();
    const bool confirmed = link->ShowDialog(ownerForm, site, true);
    if (!confirmed || link->Action() == Link::None)
        return {0, confirmed};
    link->setId(NewId());
    m_links.push_back(std::move(link));
    // The id is read back through the collection because link is empty after the move.
    return {m_links.back()->id(), true};
}

qint16 Links::NewId() const
{
    // The counter is wider than the id so that it can pass 32767 and end the loop. With ids 1, 2
    // and 4 taken the answer is 3, so a removed link's id is given out again.
    for (qint32 candidate = 1; candidate <= std::numeric_limits<qint16>::max(); ++candidate) {
        const bool taken = std::any_of(m_links.cbegin(), m_links.cend(),
                                       [candidate](const auto &link) { return link->id() == candidate; });
        if (!taken)
            return static_cast<qint16>(candidate);
    }
    throw AppError(AppError::Overflow);
}

void Links::checkPosition(qint32 index) const
{
    if (index < 1 || index > Count())
        throw AppError(AppError::SubscriptOutOfRange);
}

void Links::Remove(qint32 index)
{
    checkPosition(index);
    m_links.erase(m_links.begin() + (index - 1));
}

Link &Links::Item(qint32 index) const
{
    checkPosition(index);
    return *m_links[index - 1];
}

Link *Links::GetItem(qint16 id) const
{
    const auto found = std::find_if(m_links.cbegin(), m_links.cend(),
                                    [id](const auto &link) { return link->id() == id; });
    return found == m_links.cend() ? nullptr : found->get();
}

void Links::PutInFile(ByteWriter &file) const
{
    file.writeInt16(Numeric::toInt16(Count()));
    for (const auto &link : m_links)
        link->PutInFile(file);
}

void Links::GetFromFile(ByteReader &file)
{
    const qint16 count = file.readInt16();
    // A count of zero or less reads no link.
    for (qint16 i = 0; i < count; ++i) {
        auto link = std::make_unique<Link>();
        link->GetFromFile(file);
        m_links.push_back(std::move(link));
    }
}

void Links::CopyProperties(const Links &source)
{
    // The copies are built aside, so copying a collection onto itself works; pointers to the
    // former links dangle after the assignment.
    Storage copies;
    for (const auto &link : source.m_links) {
        auto copy = std::make_unique<Link>();
        copy->CopyProperties(*link);
        copies.push_back(std::move(copy));
    }
    m_links = std::move(copies);
}

QStringList Links::NamedPageKeys() const
{
    QStringList keys;
    for (const std::unique_ptr<Link> &link : m_links)
        keys.append(link->NamedPageKey());
    return keys;
}

void Links::ClaimWebNames(BuildContext &context) const
{
    for (const std::unique_ptr<Link> &link : m_links)
        link->ClaimWebNames(context);
}
