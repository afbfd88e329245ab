#pragma once

#include "PageMeasureRecord.h"
#include "PageObjects.h"
#include "PageTransition.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class BuildContext;
class ByteReader;
class ByteWriter;
class Pages;
class ProjectFileCollector;
class Site;

// One node of the page tree: a page ("pg" keys, Child True), a menu level
// ("lv" keys, Child False) or the home page ("home").  It owns its effect and
// its page objects; Site is a plain back-reference.  What a page asks of its
// site (GetExt, GetFullPath) is implemented in Site.cpp, and what it tells
// its collection (PlaceChanged) in Pages.cpp, so that the page needs neither.
class Page
{
public:
    // The home page's key, and the Parent of the top level's entries.
    static inline const QString HomeKey = QStringLiteral("home");
    static inline const QString TopLevelKey = QStringLiteral("menu");

    Page() = default;
    Page(const Page &) = delete;
    Page &operator=(const Page &) = delete;

    // Makes this (new) page a deep copy of source: the same site, new copies
    // of the effect and of every page object (each pointing at this page),
    // and ReBuild set.  Objects already on this page stay.
    void CopyProperties(const Page &source);

    // "php" for a locked page outside a test build, "html" otherwise (no dot).
    QString GetExt() const;

    ::Site *Site() const { return m_site; }
    void setSite(::Site *site) { m_site = site; }
    PageObjects &Objects() { return m_objects; }
    const PageObjects &Objects() const { return m_objects; }

    // The page's content in the built site: the title and path bars, the
    // objects' boxes on the grid and, when shown, the sub-menu column.
    // Rebuilds the objects that need it on the way, into context.  frame:
    // the page the content stands in, the model's page with "[QX_CONTENT]"
    // where it goes, which a page holding typed HTML is measured in (empty:
    // the blank measuring page).
    QString Build_HTML(BuildContext &context, const QString &frame = QString());
    // The width left for the content of oObj, a page object of this page.
    qint16 GetObjectWidth(PageObject &oObj) const;

    // The titles of the levels above this entry, outermost first, joined by
    // separator; with showThisPage the page's own title is added (the home
    // page gives its title alone).
    QString GetFullPath(const QString &separator, bool showThisPage) const;

    // The width the grid spreads over: the site's, less the sub-menu column
    // when this page shows it.
    qint16 ContentWidth() const;

    // Key, Parent and Index place the entry in the tree; changing one tells
    // the collection that holds the page, whose look-ups by them follow.
    const QString &Key() const { return m_key; }
    void setKey(const QString &key);
    // The Key of the level holding the entry; "menu" for the top level.
    const QString &Parent() const { return m_parent; }
    void setParent(const QString &parent);
    // Position in the whole tree, depth first, a level before its contents.
    qint16 Index() const { return m_index; }
    void setIndex(qint16 index);
    const QString &Title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    // True for a page, False for a menu level.
    bool Child() const { return m_child; }
    void setChild(bool child) { m_child = child; }
    bool Hidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    // Shown without the sub-menu column.
    bool IsSingle() const { return m_isSingle; }
    void setIsSingle(bool isSingle) { m_isSingle = isSingle; }
    PageTransition &Effect() { return m_effect; }
    const PageTransition &Effect() const { return m_effect; }
    qint16 Rows() const { return m_rows; }
    void setRows(qint16 rows) { m_rows = rows; }
    qint16 Cols() const { return m_cols; }
    void setCols(qint16 cols) { m_cols = cols; }
    // The page belongs to the reserved area.
    bool Locked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }
    // Working state of the editors and the build; never saved.
    bool ReBuild() const { return m_reBuild; }
    void setReBuild(bool reBuild) { m_reBuild = reBuild; }
    bool ToDelete() const { return m_toDelete; }
    void setToDelete(bool toDelete) { m_toDelete = toDelete; }
    qint16 ScrollValue() const { return m_scrollValue; }
    void setScrollValue(qint16 scrollValue) { m_scrollValue = scrollValue; }
    // What the last measure of the page's typed HTML gave; never saved.
    PageMeasureRecord &LastMeasure() { return m_lastMeasure; }

    // The page record of the project file, the page's objects last.  Reading
    // fills this page in place and refuses (error 10000) a key without its
    // form or a grid without rows or columns; the previous layout's reader
    // renames the old keys "index" and "Menu".
    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);
    void GetFromFile_v3(ByteReader &file);

    // Collecting a project: each object hands its files and links to
    // collector, whose current folder is the group folder.
    void GroupFile(ProjectFileCollector &collector);
    // The pages the objects' links and forms name (PageObject::NamedPageKeys).
    QStringList NamedPageKeys() const;

private:
    friend class ::Pages;

    void CopyObjectsFrom(const Page &source);
    void PlaceChanged();

    // The collection holding the page, while it does; not owned.
    ::Pages *m_collection = nullptr;
    ::Site *m_site = nullptr;
    QString m_key;
    QString m_parent;
    qint16 m_index = 0;
    QString m_title;
    bool m_child = false;
    bool m_hidden = false;
    bool m_isSingle = false;
    PageTransition m_effect;
    PageObjects m_objects;
    qint16 m_rows = 2;
    qint16 m_cols = 2;
    bool m_locked = false;
    bool m_reBuild = false;
    bool m_toDelete = false;
    qint16 m_scrollValue = 0;
    PageMeasureRecord m_lastMeasure;
};

// A page as read from a file: a valid key and at least one row and one
// column.  Anything else fails with error 10000 (invalid file format).
void ValidateLoadedPage(const Page &page);
