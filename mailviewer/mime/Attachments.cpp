#include "Attachments.h"

Attachment &Attachments::Add(const QByteArray &name)
{
    m_items.push_back(std::make_unique<Attachment>(name));
    return *m_items.back();
}
