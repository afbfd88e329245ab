#include "PageObjects.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "PageObjectFactory.h"
#include "SiteValidation.h"

#include <utility>

namespace {

// The fewest bytes an object takes in the file: its kind number alone.
constexpr qint64 SmallestObjectRecord = 4;

} // namespace

PageObject *PageObjects::GetItemByIndex(qint16 index) const
{
    for (PageObject &object : m_items) {
        if (object.Index() == index && object.Filled())
            return &object;
    }
    return nullptr;
}

std::unique_ptr<PageObject> PageObjects::CreateNew(qint32 objType)
{
    return CreatePageObject(objType);
}

void PageObjects::Reset()
{
    // Everything is detached before anything is dropped, and the whole list is
    // cleared at once: removing one by one under its current Key would miss an
    // object whose Key changed after it was added.
    for (PageObject &object : m_items)
        object.setPage(nullptr);
    m_items.clear();
}

void PageObjects::PutInFile(ByteWriter &file) const
{
    file.writeInt16(static_cast<qint16>(Count()));
    for (const PageObject &object : m_items) {
        file.writeInt32(object.ObjType());
        object.PutInFile(file);
    }
}

void PageObjects::GetFromFile(ByteReader &file, Page *oPage)
{
    ReadObjects(file, oPage, &PageObject::GetFromFile);
}

void PageObjects::GetFromFile_v3(ByteReader &file, Page *oPage)
{
    ReadObjects(file, oPage, &PageObject::GetFromFile_v3);
}

void PageObjects::ReadObjects(ByteReader &file, Page *oPage, void (PageObject::*readRecord)(ByteReader &))
{
    const qint16 count = file.readInt16();
    ValidateLoadedCount(file, count, SmallestObjectRecord);
    for (qint16 i = 0; i < count; ++i) {
        const qint32 kind = file.readInt32();
        std::unique_ptr<PageObject> object = CreateNew(kind);
        if (!object)
            throw AppError(AppError::BadFileHeader,
                           AppError::standardDescription(AppError::BadFileHeader)
                               + QStringLiteral(": no page object of kind %1").arg(kind));
        ((*object).*readRecord)(file);
        ValidateLoadedObject(*object);
        // Attached only once added: an object refused for a repeated key is
        // dropped here and must not point at the page.
        PageObject &added = *object;
        Add(std::move(object));
        added.setPage(oPage);
    }
}
