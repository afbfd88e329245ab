#pragma once

#include "Attachment.h"

#include <memory>
#include <vector>

// The attachments of a mail message, in the order they were found.
class Attachments
{
public:
    // Appends an item for name, with no data yet.
    Attachment &Add(const QByteArray &name);
    Attachment &Items(qsizetype index) { return *m_items.at(index); }
    const Attachment &Items(qsizetype index) const { return *m_items.at(index); }
    qsizetype Count() const { return static_cast<qsizetype>(m_items.size()); }
    void Clear() { m_items.clear(); }

private:
    // Items keep their address while others are added.
    std::vector<std::unique_ptr<Attachment>> m_items;
};
