/*
 * Keeps one maker per kind number in a table that registration fills and creation reads.
 */
#include "PageObjectFactory.h"

#include <array>

namespace {

std::array<PageObjectMaker, ObjKind::Count> &makers()
{
    // Built on first use, so registering works however early it runs.
    static std::array<PageObjectMaker, ObjKind::Count> table;
    return table;
}

bool isKnownKind(qint32 objType)
{
    return objType >= 0 && objType < ObjKind::Count;
}

} // namespace

void RegisterPageObjectKind(qint32 objType, PageObjectMaker maker)
{
    if (!isKnownKind(objType))
        throw AppError(AppError::InvalidCall);
    makers()[static_cast<size_t>(objType)] = std::move(maker);
}

std::unique_ptr<PageObject> CreatePageObject(qint32 objType)
{
    if (!isKnownKind(objType))
        return nullptr;
    const PageObjectMaker &maker = makers()[static_cast<size_t>(objType)];
    // Calling an empty std::function would throw, so an unregistered kind gives null instead.
    return maker ? maker() : nullptr;
}
