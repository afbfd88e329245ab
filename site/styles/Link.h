#pragma once

#include "ColorValues.h"

#include <QString>
#include <QtGlobal>

class BuildContext;
class ByteReader;
class ByteWriter;
class Page;
class PageObject;
class ProjectFileCollector;
class QWidget;
class Site;

// What a click on a run of text, a table cell, an image, a slide or a gallery
// image does in the generated site, with its parameters packed in Data, and
// the tool tip shown while the mouse is over it.
class Link
{
public:
    // What a click does.
    enum LinkAction : qint32 {
        None = 1,
        Page = 2,
        File = 3,
        Url = 4,
        Email = 5,
        Print = 6,
        AddToFav = 7,
        Alert = 8,
        SlideShow = 9,
        DefaultPage = 10,
    };

    qint32 Action() const { return m_action; }
    void setAction(qint32 action) { m_action = action; }
    // The action's name for the editors (texts 3901 to 3910).
    QString GetDescription() const;
    // Collecting a project: a file link's file is collected and Data names
    // the copy, with exactly the five fields of a file link.  A file that
    // cannot be copied leaves Data as it was (the collector records it);
    // links of other actions stay as they are.
    void GroupFile(ProjectFileCollector &collector);
    // Claims the web name of a file link's file, which Build_HTML copies
    // into the site (see PageObject::ClaimWebNames); other links claim none.
    void ClaimWebNames(BuildContext &context) const;
    // The page of site whose key a page link, a form or the reserved area
    // stores (the home page's key, or a page on any level of its tree), the
    // one lookup of a page by its key wherever a visitor is led to it;
    // nothing for a page since deleted, nor for a menu level, which has no
    // file.
    static const ::Page *PageOf(const ::Site &site, const QString &key);
    // The key of the page the link names: a page link's page, or the page
    // whose slide show a slide-show link opens; "" for the other actions.
    // The page may have been deleted since.
    QString NamedPageKey() const;
    // Whether site no longer holds that page, neither as its home page nor
    // in its tree: the link then leads nowhere.
    bool NamesDeletedPage(const ::Site &site) const;

    // Number within its Links, positive and unique there; 0 outside one.
    qint16 id() const { return m_id; }
    void setId(qint16 id) { m_id = id; }
    // The action's parameters, fields separated by "|".
    const QString &Data() const { return m_data; }
    void setData(const QString &data) { m_data = data; }
    // Tool-tip text, possibly of several lines; empty means no tool tip.
    const QString &Description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    Colour BackgColor() const { return m_backgColor; }
    void setBackgColor(Colour colour) { m_backgColor = colour; }
    Colour TextColor() const { return m_textColor; }
    void setTextColor(Colour colour) { m_textColor = colour; }
    Colour BorderColor() const { return m_borderColor; }
    void setBorderColor(Colour colour) { m_borderColor = colour; }
    bool DoFade() const { return m_doFade; }
    void setDoFade(bool doFade) { m_doFade = doFade; }
    // Position 0 to 6 in the editor's size list "1" to "7".
    qint16 TextSize() const { return m_textSize; }
    void setTextSize(qint16 textSize) { m_textSize = textSize; }

    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);
    // Every field, id included.
    void CopyProperties(const Link &source);

    // Runs the link editor over ownerForm, offering the pages of site; without
    // tool tips the editor shows only the action.  True when confirmed.
    bool ShowDialog(QWidget *ownerForm, Site &site, bool withToolTip);

    // The opening anchor tag of the link for owner, the page object holding it.
    // A linked file is copied into the site through context, and a linked
    // image that opens in a pop-up window gets a page showing it.  itemPosition is the
    // 1-based position of the gallery image or slide holding a link of id 0,
    // which keeps the pop-up pages of one owner's items apart; 0 otherwise.
    QString Build_HTML(BuildContext &context, const PageObject &owner, int itemPosition = 0) const;

    // The full-screen page of the slide show objectKey on the page pageKey,
    // as the show writes it and the slide-show action opens it.
    static QString SlideShowPage(const QString &pageKey, const QString &objectKey);

    // Why the build report lists a link of action (AddToFav, DefaultPage)
    // that only Internet Explorer carried out: elsewhere the click tells
    // the visitor how to do it by hand.
    static QString ManualOnlyReason(qint32 action);

private:
    QString toolTipAttributes() const;
    QString slideShowAddress(const PageObject &owner) const;
    // A slide-show link's call of the show's full-screen page; "#" and a
    // warning for a page since deleted.
    QString slideShowTarget(const PageObject &owner, BuildContext &context) const;
    QString targetAddress(const PageObject &owner, int itemPosition, BuildContext &context) const;
    // A page link's file; "#" and a warning for a page since deleted.
    QString pageAddress(const PageObject &owner, BuildContext &context) const;
    QString fileAddress(const PageObject &owner, int itemPosition, BuildContext &context) const;
    QString popUpPageFor(const PageObject &owner, int itemPosition, const QString &webName,
                         BuildContext &context) const;
    bool opensNewWindow() const;
    QString field(int n) const;

    qint32 m_action = None;
    qint16 m_id = 0;
    QString m_data;
    QString m_description;
    Colour m_backgColor = 0xE1FFFF;
    Colour m_textColor = 0;
    Colour m_borderColor = 0;
    bool m_doFade = true;
    qint16 m_textSize = 2;
};
