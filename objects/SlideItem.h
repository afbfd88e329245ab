#pragma once

#include "Link.h"

#include <QString>

class BuildContext;
class ByteReader;
class ByteWriter;
class ProjectFileCollector;
class QWidget;
class Site;

// One slide of a slide show: a picture file, the caption shown under it
// (also the picture's alternative text) and what a click on it does.
class SlideItem
{
public:
    SlideItem() = default;
    SlideItem(const SlideItem &) = delete;
    SlideItem &operator=(const SlideItem &) = delete;

    // The picture's full path on the user's machine.
    const QString &FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    // The caption, written into the show as it stands; "" for none.
    const QString &Description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    // The slide's own link; action None for no link.
    const ::Link &Link() const { return m_link; }
    ::Link &Link() { return m_link; }

    // FileName, Description, then the link's record.
    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);
    // The previous layout kept the file name alone; caption and link stay
    // as they are (a new slide's: none).
    void GetFromFile_v3(ByteReader &file);
    // The file, the caption and the link's settings; the slide keeps its
    // own link object.
    void CopyProperties(const SlideItem &source);

    // Edits caption and link in the slide dialog, shown over the program's
    // main frame (ownerForm is not used); the link button offers the pages
    // of site.  True, and the slide changed, when confirmed with Ok;
    // otherwise nothing changes.
    bool ShowDialog(QWidget *ownerForm, Site &site);

    // The web names of the picture and of the link's file, in that order.
    void ClaimWebNames(BuildContext &context) const;
    // The picture and the link's file go into the group folder; FileName
    // and the link name the copies.
    void GroupFile(ProjectFileCollector &collector);

private:
    QString m_fileName;
    QString m_description;
    ::Link m_link;
};
