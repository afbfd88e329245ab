/*
 * Stores a new attachment and returns a reference, good until the list is cleared or destroyed.
 */
#include "TAttachedFiles.h"

TAttachedFile &TAttachedFiles::Add(const QByteArray &name)
{
    m_items.push_back(std::make_unique<TAttachedFile>(name));
    return *m_items.back();
}
