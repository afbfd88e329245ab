#pragma once

#include "Link.h"

#include <QString>

class ByteReader;
class ByteWriter;
class QWidget;
class Site;

// One picture of an image gallery: the picture file, the title shown under
// its thumbnail, the description shown in its pop-up window, and the link a
// click on the thumbnail follows.  A picture whose link does nothing gets the
// pop-up window when the gallery makes pop-ups.
class GalleryItem
{
public:
    GalleryItem() = default;
    GalleryItem(const GalleryItem &) = delete;
    GalleryItem &operator=(const GalleryItem &) = delete;

    // The picture file's full path as the user chose it.
    const QString &FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    // Shown under the thumbnail; blank keeps no room for it.
    const QString &Title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    // Shown under the enlarged picture in the pop-up window.
    const QString &Description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    // The item's own link; a new one does nothing (action None).
    ::Link &Link() { return m_link; }
    const ::Link &Link() const { return m_link; }

    // FileName, Title, Description (strings), then the link's record; the
    // same in both layouts of the project file.
    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);
    // The fields, and the link's settings into this item's own link.
    void CopyProperties(const GalleryItem &source);

    // Edits title, description and link in the gallery's item dialog, the
    // link editor offering the pages of site.  The description can be edited
    // only when createPopUp is set (the gallery editor's pop-up option); it
    // is shown either way and stored back as the dialog leaves it.  True
    // after Ok; Annulla changes nothing.
    bool ShowDialog(QWidget *ownerForm, Site &site, bool createPopUp);

private:
    QString m_fileName;
    QString m_title;
    QString m_description;
    ::Link m_link;
};
