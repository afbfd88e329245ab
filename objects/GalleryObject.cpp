/*
 * Holds a gallery's pictures and settings for saving, loading, copying and grouping. The item list
 * comes first in both file layouts, so both readers share GetItems and then take the settings by
 * position. Ranges are enforced on loading only: the writer stores the numbers as they are held.
 * Each gallery owns its items, so copying makes new ones.
 */
#include "GalleryObject.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "Numeric.h"
#include "Page.h"
#include "ProjectFileCollector.h"
#include "RenderHost.h"
#include "Site.h"

#include <algorithm>

GalleryObject::GalleryObject()
    : PageObjectBase(TypeCode)
{
}

GalleryObject::~GalleryObject() = default;

void GalleryObject::ClaimWebNames(BuildContext &context) const
{
    for (const std::unique_ptr<GalleryItem> &item : m_listItem) {
        // Called for its effect on the context; the name it returns is not kept here.
        context.webNameFor(item->FileName());
        item->Link().ClaimWebNames(context);
    }
}

QStringList GalleryObject::NamedPageKeys() const
{
    // One entry for each picture, in list order, with repeats kept.
    QStringList keys;
    for (const std::unique_ptr<GalleryItem> &item : m_listItem)
        keys.append(item->Link().NamedPageKey());
    return keys;
}

void GalleryObject::GroupFile(ProjectFileCollector &collector)
{
    for (const std::unique_ptr<GalleryItem> &item : m_listItem) {
        // The item then names the file by the path Collect returns, so the gallery's file names
        // change for good.
        item->setFileName(collector.Collect(item->FileName()));
        collector.Collect(item->Link());
    }
}

void GalleryObject::CopyOwnProperties(const PageObject &source)
{
    const auto &same = SourceOfKind<GalleryObject>(source);
    // The copies are complete before the old list is replaced, so a throw while copying leaves
    // this gallery unchanged, and copying a gallery onto itself still reads intact items.
    Items copies;
    copies.reserve(same.m_listItem.size());
    for (const std::unique_ptr<GalleryItem> &item : same.m_listItem) {
        auto copy = std::make_unique<GalleryItem>();
        copy->CopyProperties(*item);
        copies.push_back(std::move(copy));
    }
    m_listItem = std::move(copies);
    m_createPopUp = same.m_createPopUp;
    m_popWidth = same.m_popWidth;
    m_popHeight = same.m_popHeight;
    m_imagePerRow = same.m_imagePerRow;
    m_backImage = same.m_backImage;
    m_shape = same.m_shape;
    m_style = same.m_style;
    m_border = same.m_border;
    m_borderWidth = same.m_borderWidth;
    m_backColor = same.m_backColor;
    m_descriptionColor = same.m_descriptionColor;
    m_popBgColor = same.m_popBgColor;
    m_popTxtColor = same.m_popTxtColor;
}

void GalleryObject::PutOwnFields(ByteWriter &file) const
{
    // Checked before the first write, so a list that is too long adds none of these fields to the
    // file. Without it 32768 pictures would be cast to -32768, which GetItems reads as none.
    if (!Numeric::fitsInt16(qint64(m_listItem.size())))
        throw AppError(AppError::Overflow);
    file.writeInt16(static_cast<qint16>(m_listItem.size()));
    for (const std::unique_ptr<GalleryItem> &item : m_listItem)
        item->PutInFile(file);
    file.writeBool16(m_createPopUp);
    file.writeInt16(m_popWidth);
    file.writeInt16(m_popHeight);
    file.writeInt16(m_imagePerRow);
    file.writeBool16(m_backImage);
    file.writeInt16(m_shape);
    file.writeInt16(m_style);
    file.writeInt16(m_border);
    file.writeInt16(m_borderWidth);
    file.writeUInt32(m_backColor);
    file.writeUInt32(m_descriptionColor);
    file.writeUInt32(m_popBgColor);
    file.writeUInt32(m_popTxtColor);
}

void GalleryObject::GetItems(ByteReader &file)
{
    const qint16 count = file.readInt16();
    // Read into a local list, so a read that throws partway keeps the old pictures. A zero or
    // negative count skips the loop and empties the gallery.
    Items items;
    for (qint16 i = 0; i < count; ++i) {
        auto item = std::make_unique<GalleryItem>();
        item->GetFromFile(file);
        items.push_back(std::move(item));
    }
    m_listItem = std::move(items);
}

void GalleryObject::GetOwnFields(ByteReader &file)
{
    GetItems(file);
    m_createPopUp = file.readBool16();
    // A number out of range is moved to the nearest limit: a stored width of 100 becomes 200, and
    // 2000 becomes 1280.
    m_popWidth = std::clamp(file.readInt16(), MinPopWidth, MaxPopWidth);
    m_popHeight = std::clamp(file.readInt16(), MinPopHeight, MaxPopHeight);
    m_imagePerRow = std::clamp(file.readInt16(), MinImagePerRow, MaxImagePerRow);
    m_backImage = file.readBool16();
    // The type is named because the literal 0 is an int and the other arguments are qint16, so
    // std::clamp could not deduce one type.
    m_shape = std::clamp<qint16>(file.readInt16(), 0, MaxShape);
    m_style = std::clamp<qint16>(file.readInt16(), 0, MaxStyle);
    m_border = std::clamp<qint16>(file.readInt16(), 0, MaxBorder);
    m_borderWidth = std::clamp(file.readInt16(), MinBorderWidth, MaxBorderWidth);
    m_backColor = file.readUInt32();
    m_descriptionColor = file.readUInt32();
    m_popBgColor = file.readUInt32();
    m_popTxtColor = file.readUInt32();
}

void GalleryObject::GetOwnFields_v3(ByteReader &file)
{
    GetItems(file);
    m_createPopUp = file.readBool16();
    m_popWidth = std::clamp(file.readInt16(), MinPopWidth, MaxPopWidth);
    m_popHeight = std::clamp(file.readInt16(), MinPopHeight, MaxPopHeight);
    m_imagePerRow = std::clamp(file.readInt16(), MinImagePerRow, MaxImagePerRow);
    // Here the border width directly follows the pictures per row; reading the four background
    // fields in between would shift everything after them.
    m_borderWidth = std::clamp(file.readInt16(), MinBorderWidth, MaxBorderWidth);
    m_backColor = file.readUInt32();
    m_descriptionColor = file.readUInt32();
    m_popBgColor = file.readUInt32();
    m_popTxtColor = file.readUInt32();
    // That layout had no rendered background.
    m_backImage = false;
    // Assigned outright, so values the object held before loading do not survive.
    m_shape = 0;
    m_style = 0;
    m_border = 0;
}
