/*
 * Saves, loads, copies and edits one gallery picture. The two file methods work by position, so a
 * field added to one must take the same place in the other. The link handles its own record and
 * its own copying.
 */
#include "GalleryItem.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "GalleryItemDialog.h"
#include "ProjectString.h"

void GalleryItem::PutInFile(ByteWriter &file) const
{
    PutString(file, m_fileName);
    PutString(file, m_title);
    PutString(file, m_description);
    m_link.PutInFile(file);
}

void GalleryItem::GetFromFile(ByteReader &file)
{
    GetString(file, m_fileName);
    GetString(file, m_title);
    GetString(file, m_description);
    m_link.GetFromFile(file);
}

void GalleryItem::CopyProperties(const GalleryItem &source)
{
    m_fileName = source.m_fileName;
    m_title = source.m_title;
    m_description = source.m_description;
    m_link.CopyProperties(source.m_link);
}

bool GalleryItem::ShowDialog(QWidget *ownerForm, Site &site, bool createPopUp)
{
    const auto dialog = GalleryItemDialog::load();
    GalleryItemDialog::Controls controls;
    controls.txtTitle = m_title;
    controls.txtDescr = m_description;
    controls.descriptionEnabled = createPopUp;
    controls.txtLink = m_link.GetDescription();
    // The dialog works on its own copy, so this item's link stays as it was until GetLink runs
    // after Ok.
    dialog->SetLink(m_link);
    dialog->setSite(site);
    // Any result but Ok leaves before the first assignment to the item.
    if (dialog->showModal(ownerForm, controls) != GalleryItemDialog::TagOk)
        return false;
    m_title = controls.txtTitle;
    m_description = controls.txtDescr;
    dialog->GetLink(m_link);
    return true;
}
