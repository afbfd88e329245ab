#pragma once

#include "TAttachedFile.h"

#include <memory>
#include <vector>

// The attachments of a mail message, in the order they were found.
class TAttachedFiles
{
public:
    // Appends an item for name, with no data yet.
    TAttachedFile &Add(const QByteArray &name);
    TAttachedFile &Items(qsizetype index) { return *m_items.at(index); }
    const TAttachedFile &Items(qsizetype index) const { return *m_items.at(index); }
    qsizetype Count() const { return static_cast<qsizetype>(m_items.size()); }
    void Clear() { m_items.clear(); }

private:
    // Items keep their address while others are added.
    std::vector<std::unique_ptr<TAttachedFile>> m_items;
};
