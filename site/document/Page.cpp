/*
 * Holds a page's own data handling: deep copying, the two project file readers and the writer, and
 * the passing of requests on to the page's objects. Setters and readers that alter Key, Parent or
 * Index finish by calling PlaceChanged, so the collection's look-ups follow the page. Both readers
 * take the page's own fields first, check them, and only then let the objects read the rest of the
 * record.
 */
#include "Page.h"

#include "AppError.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "ProjectString.h"
#include "SiteValidation.h"

#include <vector>

namespace {

// The previous layout named the home page and the top level otherwise.
const QString OldHomeKey = QStringLiteral("index");
const QString OldTopLevelKey = QStringLiteral("Menu");

} // namespace

void Page::setKey(const QString &key)
{
    m_key = key;
    PlaceChanged();
}

void Page::setParent(const QString &parent)
{
    m_parent = parent;
    PlaceChanged();
}

void Page::setIndex(qint16 index)
{
    m_index = index;
    PlaceChanged();
}

void Page::CopyProperties(const Page &source)
{
    m_site = source.m_site;
    m_key = source.m_key;
    m_parent = source.m_parent;
    m_index = source.m_index;
    m_title = source.m_title;
    m_child = source.m_child;
    m_hidden = source.m_hidden;
    m_isSingle = source.m_isSingle;
    m_effect.CopyProperties(source.m_effect);
    CopyObjectsFrom(source);
    m_rows = source.m_rows;
    m_cols = source.m_cols;
    m_locked = source.m_locked;
    // Working state isn't taken from source: the copy has to be built, isn't marked for deletion
    // and starts unscrolled.
    m_reBuild = true;
    m_toDelete = false;
    m_scrollValue = 0;
    PlaceChanged();
}

void Page::CopyObjectsFrom(const Page &source)
{
    // The source list is taken first, so that copying a page onto itself meets
    // its own keys (and fails as a duplicate) instead of walking a list that
    // grows under it.
    std::vector<const PageObject *> originals;
    for (const PageObject &object : source.m_objects)
        originals.push_back(&object);

    for (const PageObject *original : originals) {
        std::unique_ptr<PageObject> copy = PageObjects::CreateNew(original->ObjType());
        if (!copy)
            throw AppError(AppError::InvalidCall);
        copy->CopyProperties(*original);
        // The page pointer is set after CopyProperties, so the copy ends up pointing at this page
        // whatever that call did with it.
        copy->setPage(this);
        m_objects.Add(std::move(copy));
    }
}

// The format has no field names, so the order and width of these writes must match GetFromFile
// exactly.
void Page::PutInFile(ByteWriter &file) const
{
    PutString(file, m_key);
    PutString(file, m_parent);
    file.writeInt16(m_index);
    PutString(file, m_title);
    file.writeBool16(m_child);
    file.writeBool16(m_hidden);
    file.writeBool16(m_isSingle);
    m_effect.PutInFile(file);
    file.writeInt16(m_rows);
    file.writeInt16(m_cols);
    file.writeBool16(m_locked);
    m_objects.PutInFile(file);
}

void Page::GetFromFile(ByteReader &file)
{
    GetString(file, m_key);
    GetString(file, m_parent);
    m_index = file.readInt16();
    GetString(file, m_title);
    m_child = file.readBool16();
    m_hidden = file.readBool16();
    m_isSingle = file.readBool16();
    m_effect.GetFromFile(file);
    m_rows = file.readInt16();
    m_cols = file.readInt16();
    m_locked = file.readBool16();
    PlaceChanged();
    // Checked before the objects are read, so a bad key or grid stops the load at this point.
    ValidateLoadedPage(*this);
    m_objects.GetFromFile(file, this);
}

// IsSingle and Locked aren't in this layout and keep the values the page already had, false on a
// new one.
void Page::GetFromFile_v3(ByteReader &file)
{
    GetString(file, m_key);
    // Renamed before PlaceChanged and the check, so both see current names: a record with key
    // "index" and parent "Menu" becomes "home" under "menu".
    if (m_key == OldHomeKey)
        m_key = HomeKey;
    GetString(file, m_parent);
    if (m_parent == OldHomeKey)
        m_parent = HomeKey;
    else if (m_parent == OldTopLevelKey)
        m_parent = TopLevelKey;
    m_index = file.readInt16();
    GetString(file, m_title);
    m_child = file.readBool16();
    m_effect.setIndex(file.readInt16());
    m_effect.setTime(file.readInt16());
    file.readInt16(); // a field the current layout no longer keeps
    m_hidden = file.readBool16();
    m_rows = file.readInt16();
    m_cols = file.readInt16();
    PlaceChanged();
    ValidateLoadedPage(*this);
    m_objects.GetFromFile_v3(file, this);
}

void Page::GroupFile(ProjectFileCollector &collector)
{
    for (PageObject &object : m_objects)
        object.GroupFile(collector);
}

QStringList Page::NamedPageKeys() const
{
    QStringList keys;
    for (const PageObject &object : m_objects)
        keys += object.NamedPageKeys();
    return keys;
}

void ValidateLoadedPage(const Page &page)
{
    // A grid of 1 by 1 passes, 0 by 3 is refused; no upper limit is checked here.
    if (!IsValidPageKey(page.Key()) || page.Rows() < 1 || page.Cols() < 1)
        RefuseLoadedFile();
}
