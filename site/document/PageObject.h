#pragma once

#include "AppError.h"
#include "BuildContext.h"
#include "HolderBuild.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class ByteReader;
class ByteWriter;
class ProjectFileCollector;
class BoxStyle;
class Page;

// The kind numbers of page objects, as the project file writes them in front
// of each object record.
namespace ObjKind {
enum : qint32 {
    Text = 0,
    Image = 1,
    Flash = 2,
    Video = 3,
    Table = 4,
    Browser = 5,
    SlideShow = 6,
    HTML = 7,
    Form = 8,
};
inline constexpr qint32 Count = 9;
} // namespace ObjKind

// The common face of the nine kinds of page object, as the site, the project
// file, the build and the page layout use them.  The fields every kind shares
// live here so that each kind keeps them the same way; the kinds themselves
// derive from the page-object library's PageObjectBase, which keeps their
// box style, their record head and the frame of their build.
class PageObject
{
public:
    virtual ~PageObject();
    PageObject(const PageObject &) = delete;
    PageObject &operator=(const PageObject &) = delete;

    // The kind number, a constant of each class.
    virtual qint32 ObjType() const = 0;
    // The object's own box style.
    virtual BoxStyle *Aspect() = 0;
    // Produces the markup into HTMLCode and the files it needs (through
    // context, into the build's output folder) and sets Height_Content.  False when the content
    // could not be produced; a markup to show is kept all the same.  The real
    // kinds report their own failures to the running build as warnings and
    // throw nothing: one object's failure never ends its page's build.
    virtual bool Build_HTML(BuildContext &context) = 0;
    // Makes this object a deep copy of source, an object of the same class.
    virtual void CopyProperties(const PageObject &source) = 0;
    // The object's record: Filled, Index, Key, Hor, Ver, the box style, then the
    // kind's own fields.
    virtual void PutInFile(ByteWriter &file) const = 0;
    virtual void GetFromFile(ByteReader &file) = 0;
    // The record of the previous project-file layout.  The kinds that layout
    // did not know (HTML code, e-mail form) keep this default, which refuses
    // the file as damaged.
    virtual void GetFromFile_v3(ByteReader &file);

    // Collecting a project: hands collector each file the object shows and
    // each link it holds, in the object's own order, and takes back the
    // rewritten references.  The kinds without files keep this default.
    virtual void GroupFile(ProjectFileCollector &collector);

    // Claiming the web names of the object's files.  Before a build writes
    // anything it walks the whole project in one fixed order (the home page,
    // then the pages in tree order, on each page its filled objects in the
    // order of their keys, then the styles and the special pages) and asks
    // every object to claim, through context.webNameFor, the name of each
    // file its Build_HTML will copy into the site under its web name
    // (context.copyIntoSite), in the order it copies them, its links'
    // files included (Link::ClaimWebNames).  The names then depend on the
    // project alone, so a build of one page gives each file the name a build
    // of all of them gives it and never copies a file over another one's.
    // An object that claims nothing more than it copies, and copies nothing
    // it did not claim, keeps to this.  The kinds without files keep this
    // default, which claims nothing.
    virtual void ClaimWebNames(BuildContext &context) const;

    // The keys of the pages the object's links name, and of the page it
    // leads the visitor to (a form's confirmation page), whether those pages
    // are still in the site or not.  The page map gives no new page such a
    // key, so that a link to a deleted page never comes to name another one.
    // An empty key (a link of another action) names no page.  The kinds
    // without links keep this default: none.
    virtual QStringList NamedPageKeys() const { return {}; }

    // Whether the object builds a full-screen page of its own, the page that
    // a slide-show link to its page opens (a slide show with its full-screen
    // version on).  The link editor lists a page under its slide shows by
    // the same rule, so a link chosen there always names a page the build
    // writes.  The other kinds keep this default: no such page.
    virtual bool ShowsFullScreen() const { return false; }

    // The build's record of the names claimed in the running build and of
    // those the object's markup holds since it was last built: an object
    // whose names changed since is built again, so that its markup never
    // names a file that now holds another one's content.
    void setClaimedWebNames(const QStringList &names) { m_claimedWebNames = names; }
    bool WebNamesChanged() const { return m_claimedWebNames != m_builtWebNames; }
    void KeepBuiltWebNames() { m_builtWebNames = m_claimedWebNames; }

    // What the object's last build reported and which files of the author's
    // its last Test took: a Test that keeps the object's markup reports the
    // rows again, as an export would, and builds the object after all when
    // one of those files changed since.
    const HolderBuild &LastBuild() const { return m_lastBuild; }
    HolderBuild &LastBuild() { return m_lastBuild; }

    // The owning page; set when the object is loaded, copied or placed, cleared
    // when its collection is reset.  Not owned.
    ::Page *Page() const { return m_page; }
    void setPage(::Page *page) { m_page = page; }

    // The kind number, "_" and two digits; unique on its page.
    const QString &Key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }
    // The top-left cell it occupies: row * Cols + column, from 0.
    qint16 Index() const { return m_index; }
    void setIndex(qint16 index) { m_index = index; }
    // The columns and rows it spans.
    qint16 Hor() const { return m_hor; }
    void setHor(qint16 hor) { m_hor = hor; }
    qint16 Ver() const { return m_ver; }
    void setVer(qint16 ver) { m_ver = ver; }
    // The object has content; only filled objects are built and placed.
    bool Filled() const { return m_filled; }
    void setFilled(bool filled) { m_filled = filled; }
    // The markup must be produced again at the next build.
    bool ReBuild() const { return m_reBuild; }
    void setReBuild(bool reBuild) { m_reBuild = reBuild; }

    // What the last Build_HTML left.  The height is 32-bit: a tall gallery
    // or table passes 32767 pixels.
    const QString &HTMLCode() const { return m_htmlCode; }
    qint32 Height_Content() const { return m_heightContent; }

    // Whether the object holds HTML an author typed: a page that holds some
    // is laid out whole in the browsers, as its visitors see it, since a
    // typed style sheet reaches every box of the page (PageLayout).  The
    // kinds without typed HTML keep this default.
    virtual bool HoldsTypedHtml() const { return false; }
    // Whether its content is typed HTML whose height the page's measure
    // gives (SetContentHeight), built where the page measures it
    // (BuildContext::typedTextsMeasuredByPage).
    virtual bool ContentMeasuredByPage() const { return false; }
    void SetContentHeight(qint32 heightContent) { m_heightContent = heightContent; }

protected:
    PageObject() = default;

    // The shared part of CopyProperties: Page, Filled, Index, Key, Hor, Ver;
    // afterwards no cached markup, Height_Content 0 and ReBuild True.
    void CopyCommonProperties(const PageObject &source);
    void SetBuiltContent(const QString &htmlCode, qint32 heightContent);

    // source as the calling kind's class; a source of another kind is a type
    // mismatch.
    template <typename Kind>
    static const Kind &SourceOfKind(const PageObject &source)
    {
        const auto *same = dynamic_cast<const Kind *>(&source);
        if (!same)
            throw AppError(AppError::TypeMismatch);
        return *same;
    }

private:
    ::Page *m_page = nullptr;
    QString m_key;
    qint16 m_index = 0;
    qint16 m_hor = 1;
    qint16 m_ver = 1;
    bool m_filled = false;
    bool m_reBuild = true;
    QString m_htmlCode;
    qint32 m_heightContent = 0;
    QStringList m_claimedWebNames;
    QStringList m_builtWebNames;
    HolderBuild m_lastBuild;
};
