#pragma once

#include "ConvertedTextCache.h"
#include "Links.h"
#include "PageObjectBase.h"
#include "RenderHost.h"
#include "ScrollingText.h"

#include <QString>
#include <QtGlobal>

class ProjectFileCollector;

// A formatted text written in the text editor: kept as the editor's rich
// text, with the links its hypertext marks refer to, whether markup typed
// into it reaches the page as markup, and an optional scrolling effect.
//
// The build turns the rich text into paragraphs of spans (RichTextHtml),
// writing its pictures into the site's "images"; wraps it in a marquee when
// the text scrolls; and measures its height in the box's width on the
// render host.  A Test build keeps the text converted for its output folder
// while its pictures are still there and every page its links name is too
// (only the height is measured again); an export or upload build always
// converts.
class TextObject : public PageObjectBase
{
public:
    static constexpr qint32 TypeCode = ObjKind::Text;

    TextObject();

    // The rich text as the editor gives it; "" for none.
    const QString &Text() const { return m_text; }
    void setText(const QString &text);
    // The links the text's marks name by id.
    ::Links &Links() { return m_links; }
    const ::Links &Links() const { return m_links; }
    // Markup typed into the text (&, <, >, ") reaches the page as markup
    // instead of being shown as typed.
    bool HTMLEnabled() const { return m_htmlEnabled; }
    void setHTMLEnabled(bool htmlEnabled);
    // The scrolling effect; off on a new object.
    ScrollingText &RollOver() { return m_rollOver; }
    const ScrollingText &RollOver() const { return m_rollOver; }

    // The web names of the files the links open, in the links' order.
    void ClaimWebNames(BuildContext &context) const override;
    // The files the links open go into the group folder; the links name
    // the copies.
    void GroupFile(ProjectFileCollector &collector) override;
    // The pages the links name.
    QStringList NamedPageKeys() const override { return m_links.NamedPageKeys(); }
    // Typed HTML, whose page the browsers lay out whole; its height is the
    // page's to give unless it scrolls up or down, in a marquee of its own
    // height.
    bool HoldsTypedHtml() const override { return m_htmlEnabled; }
    bool ContentMeasuredByPage() const override;


protected:
    // HTMLCode: the converted text, in its marquee when it scrolls.
    // Height_Content: the marquee's height when it scrolls up or down, else
    // the measured height, which a page that measures its typed texts
    // gives typed HTML afterwards (0 meanwhile).  False when a picture of the text could not be
    // written: the build then carries a failure, the page a red note in the
    // picture's place, and the next Test build converts again.
    bool BuildContent(BuildContext &context) override;
    // Text, copies of the links, HTMLEnabled, the scrolling setting.
    void CopyOwnProperties(const PageObject &source) override;
    // Text (string), the links' record, HTMLEnabled (16-bit Boolean), the
    // scrolling setting's record; the previous layout holds the same.
    void PutOwnFields(ByteWriter &file) const override;
    void GetOwnFields(ByteReader &file) override;
    void GetOwnFields_v3(ByteReader &file) override;

private:
    struct Conversion
    {
        QString html;
        // False when a picture could not be written.
        bool whole = true;
    };
    // The text converted for the output folder of context: kept from the
    // cache in a Test build when it is there and no link names a page since
    // deleted, else converted anew (and, in a Test build, cached when whole).
    [[nodiscard]] Conversion ConvertedFor(BuildContext &context, RenderHost &host);
    // Whether a link names a page the site no longer holds.
    [[nodiscard]] bool LinksToDeletedPage() const;
    // Whether the text scrolls up or down, in a marquee of its own height.
    [[nodiscard]] bool ScrollsVertically() const;
    // The height the text's box is measured, and, when its HTML would cost
    // too much to lay out and it is given a height that holds it whole, a
    // warning that says so.
    [[nodiscard]] qint32 MeasuredHeight(BuildContext &context, RenderHost &host, const QString &html);
    // The render host of the object's site; AppError(InvalidCall) when
    // the object has no page, its page no site or its site no host.
    [[nodiscard]] RenderHost &Host() const;

    QString m_text;
    ::Links m_links;
    bool m_htmlEnabled = false;
    ScrollingText m_rollOver;
    ConvertedTextCache m_cache;
};
