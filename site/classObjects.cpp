#include "classObjects.h"

#include "PageObjectFactory.h"

PageObject *classObjects::GetItemByIndex(qint16 index) const
{
    for (PageObject &object : m_items) {
        if (object.Index() == index && object.Filled())
            return &object;
    }
    return nullptr;
}

std::unique_ptr<PageObject> classObjects::CreateNew(qint32 objType)
{
    return CreatePageObject(objType);
}

void classObjects::Reset()
{
    // Everything is detached before anything is dropped, and the whole list is
    // cleared at once: removing one by one under its current Key would miss an
    // object whose Key changed after it was added.
    for (PageObject &object : m_items)
        object.setPage(nullptr);
    m_items.clear();
}
