#pragma once

#include "AppError.h"
#include "BoxStyle.h"
#include "BuildContext.h"
#include "PageObject.h"

#include <QString>
#include <QtGlobal>

class ByteReader;
class ByteWriter;
class RenderHost;

// What the nine kinds of page object share beyond the face the site sees:
// the box style each owns, the head of every object record in both layouts
// of the project file, the common part of CopyProperties, and the frame of
// Build_HTML, which keeps one object's failure from ending the build of its
// page or of the site.
//
// A kind derives from it, hands its kind number to the constructor, fills in
// the hooks below and is registered in PageObjectKinds.cpp.  The site never
// sees the hooks: it calls PageObject's members, which are final here.
class PageObjectBase : public PageObject
{
public:
    qint32 ObjType() const final { return m_objType; }
    BoxStyle *Aspect() final { return &m_aspect; }
    const BoxStyle *Aspect() const { return &m_aspect; }

    // Builds through BuildContent in context.  An AppError on the way
    // is trapped: it is logged, reported as a warning of kind ObjectContent,
    // the object's box stays empty, and the result is False, so that the
    // page and the rest of the site are still built.
    bool Build_HTML(BuildContext &context) final;
    // The common part (Page, Filled, Index, Key, Hor, Ver, a deep copy of the
    // box style), then CopyOwnProperties; afterwards HTMLCode "",
    // Height_Content 0 and ReBuild True.  A source of another class is a
    // type mismatch, refused before anything changes.
    void CopyProperties(const PageObject &source) final;
    // The head (Filled, Index, Key, Hor, Ver, the box-style record), then
    // the kind's own fields.
    void PutInFile(ByteWriter &file) const final;
    void GetFromFile(ByteReader &file) final;
    // The previous layout's head (Filled, Index, Key, the box's horizontal
    // and vertical alignment, Hor, Ver, the box style's shorter record),
    // then GetOwnFields_v3.
    void GetFromFile_v3(ByteReader &file) final;

    // The object as the build report and the log name it: its page's key,
    // "/" and its own key ("pg002/2_01"); the key alone without a page.
    QString ObjectName() const;
    // The file of the object's page as a build report names it ("pg002.html");
    // nothing without a page.
    QString PageFile() const;
    // The object's key as its element names and script calls carry it, so
    // that several objects of a kind stay apart on one page: a key is a
    // digit, "_" and digits, and any other character a damaged project
    // could hold (all but letters, digits and "_") is dropped, so that it
    // never needs escaping in a name or a script.
    QString NameKey() const;
    // What the object's element names start with: NameKey() and "_"
    // ("2_01_movie").
    QString NamePrefix() const;

    // The error text of e: its number, ": " and its description, as the
    // copy routine gives it and the build report tells it in words.
    static QString ErrorText(const AppError &e);

    // Raises the site's BuildPulse between the long steps of the object's
    // build (each picture of a gallery or a slide show); nothing without a
    // page or a site.
    void BuildPulse() const;

    // The site's folder for the pictures and media the objects copy.
    static inline const QString ImagesFolder = QStringLiteral("images");

protected:
    explicit PageObjectBase(qint32 objType);

    // The kind's content: HTMLCode and Height_Content through
    // SetBuiltContent, files into the site through context.  True when the
    // content is whole.  May throw AppError (see Build_HTML).
    virtual bool BuildContent(BuildContext &context) = 0;
    // The kind's own properties from source, an object of the same class
    // (SourceOfKind gives it as such).
    virtual void CopyOwnProperties(const PageObject &source) = 0;
    // The kind's own fields after the head.  A reader clamps each number to
    // what the kind's editor accepts and throws AppError(BadFileHeader) on a
    // value it cannot take.
    virtual void PutOwnFields(ByteWriter &file) const = 0;
    virtual void GetOwnFields(ByteReader &file) = 0;
    // The kind's fields in the previous layout.  The kinds that layout did
    // not hold keep this default, which refuses the file.
    virtual void GetOwnFields_v3(ByteReader &file);

    // The width left for the content in the object's box on its page.
    // Without a page there is none: AppError(InvalidCall).
    qint16 ObjectWidth();

    // The render host of the object's site: its imaging surfaces and its
    // measuring.  Without a page, a site or a host: AppError(InvalidCall).
    RenderHost &PageRenderHost() const;

    // A player of width x height scaled down, proportions kept, to fit
    // available pixels: never enlarged; the height's fraction is dropped.
    struct Size
    {
        qint16 width;
        qint16 height;
        bool operator==(const Size &) const = default;
    };
    [[nodiscard]] static Size FitToWidth(qint16 width, qint16 height, qint16 available);

    // Tells whether a file is of the kind the object shows: throws AppError
    // when it is not.
    using SourceCheck = void (*)(const QString &sourcePath);
    // Copies one of the object's source files into folder of the site under
    // its web name, once check accepted it.  A refused or failed copy is
    // logged, reported as a warning of kind ObjectFile naming this object,
    // and its error text comes back in the result, whose name is the one
    // the file would have had.
    [[nodiscard]] BuildContext::Copy CopySourceFile(BuildContext &context, const QString &sourcePath,
                                                    const QString &folder, SourceCheck check) const;
    // Leaves the content empty where it failed: nothing of a failure goes
    // into a page, the visitor sees the object's box without content and
    // the build report tells the author what went wrong.
    void SetFailedContent();

private:
    void PutHead(ByteWriter &file) const;
    void GetHead(ByteReader &file);
    void GetHead_v3(ByteReader &file);
    void ShowFailure(BuildContext &context, const AppError &e);

    qint32 m_objType;
    BoxStyle m_aspect;
};
