/*
 * Turns a link's action and its data string into the opening anchor tag of a page, and also
 * stores, copies and edits the link. During a build Build_HTML asks targetAddress for the address,
 * which switches on the action and leaves pages, files and slide shows to their own helpers; the
 * window target and the tool tip are added afterwards. The data is one string whose meaning
 * depends on the action: some actions split it at "|", others use it whole. Building has side
 * effects on the BuildContext, as it can copy a file, write a pop-up page or add a warning.
 */
#include "Link.h"

#include "BuildContext.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "LinkEditor.h"
#include "PageObject.h"
#include "PathRoutines.h"
#include "ProjectString.h"
#include "ScriptEscaping.h"
#include "SiteAddress.h"
#include "StringRoutines.h"
#include "UiTexts.h"
#include "Page.h"
#include "Site.h"

#include <QStringList>

namespace {

constexpr int TextLeadsNowhere = 1155;

// The code passes through up to three layers of escaping: its strings by EscapeJsString, the whole
// as a URL here, and the HTML attribute in Build_HTML. The browser undoes them in the opposite
// order, so the layers must not be swapped.
QString javascriptAddress(const QString &code)
{
    return QStringLiteral("javascript:") + EscapeJavascriptUrl(code);
}

// A number field of Data; 0 when it holds no whole number.
int numberValue(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// A number field as the script receives it: its integer value, so that no
// other text can reach the script outside a string.
QString numberField(const QString &text)
{
    // " 640 " becomes 640, while "640px" or an empty field becomes 0.
    return QString::number(numberValue(text));
}

// A picture of these kinds is shown through a small page written around it; another file is opened
// in the pop-up window directly.
bool isPictureForPopUp(const QString &webName)
{
    const QString ext = GetFileExt(webName);
    return ext == QLatin1String("gif") || ext == QLatin1String("jpg") || ext == QLatin1String("png");
}

QString popUpPageText(const QString &siteTitle, const QString &pictureName)
{
    const QStringList lines = {
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("   <title>") + siteTitle + QStringLiteral("</title>"),
        // The site's scroll bars, for a picture larger than the window.
        QStringLiteral("   ") + SiteAddress::StyleSheetLink(QString()),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" height=\"100%\">"),
        QStringLiteral("   <tr><td width=\"100%\" valign=\"middle\" align=\"center\">"),
        QStringLiteral("<img src=\"") + EscapeHtmlAttribute(pictureName) + QStringLiteral("\" border=\"0\">"),
        QStringLiteral("   </td></tr>"),
        QStringLiteral("</table>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    return lines.join(CRLF);
}

// Null when the object is on no page, so callers test the result before they look up pages or the
// title.
const Site *siteOf(const PageObject &owner)
{
    return owner.Page() ? owner.Page()->Site() : nullptr;
}

// What the visitor is told where the browser does not do it by itself.
const QString FavouritesByHand = QStringLiteral(
    "Il browser non aggiunge i preferiti da una pagina: premi Ctrl+D (Cmd+D sul Mac) per aggiungere questa "
    "pagina ai preferiti.");
const QString HomePageByHand = QStringLiteral(
    "Il browser non cambia la pagina iniziale da una pagina: apri le impostazioni del browser e scegli come pagina "
    "iniziale ");

// The call only Internet Explorer knows where the browser has it; elsewhere
// the call would be a script error, so the visitor is told how to do it.
QString callOrTell(const QString &test, const QString &call, const QString &message)
{
    // For a test t and a call c this gives if(t)c;else alert('...'); with the message escaped
    // here. The test and the call go in as finished script, so the caller must already have
    // escaped the strings inside them.
    return QStringLiteral("if(") + test + QStringLiteral(")") + call + QStringLiteral(";else alert('")
           + EscapeJsString(message) + QStringLiteral("');");
}

} // namespace

QString Link::GetDescription() const
{
    // The action code is the offset of its text from 3900, and PutInFile stores the same code.
    // Renumbering an action would therefore change both its text and the meaning of saved links.
    return GetResText(3900 + m_action);
}

// The order the code relies on: a page link holds a name, the page key and the new-window flag; a
// Url link holds the address and that flag; a file link holds the file, the way to open it, two
// numbers for popUpWin and the scroll flag.
QString Link::field(int n) const
{
    return GetField(m_data, n, QStringLiteral("|"));
}

// GetFromFile reads these nine fields back in the same order and widths, and CopyProperties copies
// the same nine. A change to one of the three methods has to be carried into the others.
void Link::PutInFile(ByteWriter &file) const
{
    file.writeInt32(m_action);
    PutString(file, m_data);
    file.writeInt16(m_id);
    PutString(file, m_description);
    file.writeUInt32(m_backgColor);
    file.writeUInt32(m_textColor);
    file.writeUInt32(m_borderColor);
    file.writeBool16(m_doFade);
    file.writeInt16(m_textSize);
}

void Link::GetFromFile(ByteReader &file)
{
    m_action = file.readInt32();
    GetString(file, m_data);
    m_id = file.readInt16();
    GetString(file, m_description);
    m_backgColor = file.readUInt32();
    m_textColor = file.readUInt32();
    m_borderColor = file.readUInt32();
    m_doFade = file.readBool16();
    m_textSize = file.readInt16();
}

// The id is copied as well. It is part of the pop-up page's file name, so a copy kept on the same
// object can arrive at the same name as its source.
void Link::CopyProperties(const Link &source)
{
    m_action = source.m_action;
    m_id = source.m_id;
    m_data = source.m_data;
    m_description = source.m_description;
    m_backgColor = source.m_backgColor;
    m_textColor = source.m_textColor;
    m_borderColor = source.m_borderColor;
    m_doFade = source.m_doFade;
    m_textSize = source.m_textSize;
}

bool Link::ShowDialog(QWidget *ownerForm, Site &site, bool withToolTip)
{
    const auto editor = LinkEditor::load();
    editor->setSite(site);
    editor->SetLink(*this);
    if (withToolTip) {
        LinkEditor::ToolTipControls controls;
        controls.txtDescr = m_description;
        controls.cmdBackgColor = m_backgColor;
        controls.cmdTextColor = m_textColor;
        controls.cmdBorderColor = m_borderColor;
        controls.chkDoFade = BoolToCheck(m_doFade);
        controls.cboSize = m_textSize;
        editor->setToolTipControls(controls);
    } else {
        editor->removeOptionsTab();
    }
    // Any result other than "1" returns before the editor's values are read back.
    if (editor->showModal(ownerForm) != QLatin1String("1"))
        return false;
    editor->GetLink(*this);
    // Read back also without tool tips: the untouched controls then leave an
    // empty description, so the link has no tool tip.
    const LinkEditor::ToolTipControls controls = editor->toolTipControls();
    m_description = controls.txtDescr;
    m_backgColor = controls.cmdBackgColor;
    m_textColor = controls.cmdTextColor;
    m_borderColor = controls.cmdBorderColor;
    m_doFade = CheckToBool(controls.chkDoFade);
    m_textSize = static_cast<qint16>(controls.cboSize);
    return true;
}

QString Link::toolTipAttributes() const
{
    if (m_description.isEmpty())
        return QString();
    // The line breaks become the tool tip's own markup; every piece between
    // them is a script string inside a double-quoted attribute.
    QStringList lines = m_description.split(CRLF);
    // Each line is escaped first for the script and then for the attribute, and the breaks are
    // joined in afterwards so that they stay markup. The lines "a" and "b" arrive at ViewTip as
    // 'a<br>b'.
    for (QString &line : lines)
        line = EscapeHtmlAttribute(EscapeJsString(line));
    return QStringLiteral(" onmouseover=\"ViewTip('") + lines.join(QStringLiteral("<br>")) + QStringLiteral("','")
           + ColorToHTML(m_backgColor) + QStringLiteral("','") + ColorToHTML(m_textColor) + QStringLiteral("','")
           + ColorToHTML(m_borderColor) + QStringLiteral("',") + QString::number(m_textSize) + QLatin1Char(',')
           + (m_doFade ? QLatin1Char('1') : QLatin1Char('0')) + QStringLiteral(")\"")
           + QStringLiteral(" onMouseOut=\"HideTip()\"");
}

// The home page is compared on its own before the Pages collection is searched. The result points
// into the site and is not the caller's to delete; it is null for an unknown key and for a menu
// level.
const ::Page *Link::PageOf(const ::Site &site, const QString &key)
{
    if (key == site.PageHome().Key())
        return &site.PageHome();
    // A menu level has no file to lead to.
    if (site.Pages().ItemExist(key) && site.Pages().Item(key).Child())
        return &site.Pages().Item(key);
    return nullptr;
}

// A page link keeps the key in its second field, while for a slide show the whole data is the key.
// Other actions name no page and give an empty string.
QString Link::NamedPageKey() const
{
    switch (m_action) {
    case Page:
        return field(2);
    case SlideShow:
        return m_data;
    default:
        return {};
    }
}

// A menu level still exists, so it does not count as deleted here, although PageOf returns null
// for it.
bool Link::NamesDeletedPage(const ::Site &site) const
{
    const QString key = NamedPageKey();
    return !key.isEmpty() && key != site.PageHome().Key() && !site.Pages().ItemExist(key);
}

QString Link::pageAddress(const PageObject &owner, BuildContext &context) const
{
    const Site *site = siteOf(owner);
    const ::Page *page = site ? PageOf(*site, field(2)) : nullptr;
    // The click stays on the page; the report says which page holds it.
    if (site && !page)
        context.addDeletedPageWarning(field(1), GetResText(TextLeadsNowhere, owner.Page()->Title()));
    // An owner without a site also ends here, but without a warning, since there was nothing to
    // search.
    if (!page)
        return QStringLiteral("#");
    // The page's own key is its file's name, whatever case the link stored.
    return page->Key() + QLatin1Char('.') + page->GetExt();
}

QString Link::slideShowTarget(const PageObject &owner, BuildContext &context) const
{
    // The show went with its page: the click stays on the page, as a page
    // link's does, and the report says which page holds it.
    if (const Site *site = siteOf(owner); site && NamesDeletedPage(*site)) {
        context.addDeletedPageWarning(site->DeletedPageName(m_data),
                                      GetResText(TextLeadsNowhere, owner.Page()->Title()));
        return QStringLiteral("#");
    }
    // Without a site the check above is skipped and the address is still built from the data.
    return javascriptAddress(QStringLiteral("popUpWin('") + EscapeJsString(slideShowAddress(owner))
                             + QStringLiteral("',-1,-1)"));
}

QString Link::popUpPageFor(const PageObject &owner, int itemPosition, const QString &webName,
                                BuildContext &context) const
{
    const QString pageKey = owner.Page() ? owner.Page()->Key() : QString();
    // With page "home", object "7" and id 2 the name is "home_pop72.html". Links with id 0 would
    // share one name within an object, so the item position sets them apart: item 3 gives
    // "home_pop70_3.html".
    QString name = pageKey + QStringLiteral("_pop") + owner.Key() + QString::number(m_id);
    if (m_id == 0 && itemPosition > 0)
        name += QLatin1Char('_') + QString::number(itemPosition);
    name += QStringLiteral(".html");
    const Site *site = siteOf(owner);
    context.writeTextFile(name, popUpPageText(site ? site->Title() : QString(), webName));
    return name;
}

// Asks for the web name of the same file that fileAddress copies. The name itself is dropped, and
// nothing is copied by this method.
void Link::ClaimWebNames(BuildContext &context) const
{
    if (m_action == File)
        context.webNameFor(field(1));
}

QString Link::fileAddress(const PageObject &owner, int itemPosition, BuildContext &context) const
{
    // The copy comes before the way of opening is looked at, so the file is requested for the site
    // even when the switch ends in an empty address.
    const QString webName = context.copyIntoSite(field(1), QString(), BuildContext::WarningKind::LinkedFile);
    // A field without a whole number counts as 0. Ways 0 and 1 share an address because the new
    // window of 1 comes from the target attribute that opensNewWindow decides on.
    switch (numberValue(field(2))) {
    case 0:
    case 1:
        return webName;
    case 2: {
        const QString shown = isPictureForPopUp(webName) ? popUpPageFor(owner, itemPosition, webName, context)
                                                         : webName;
        // Just "0" turns the scroll bars off; an empty or absent field leaves them on. Fields
        // "400", "300" and "0" end the call with 400,300,'no'.
        const QString scroll = field(5) == QLatin1String("0") ? QStringLiteral("no") : QStringLiteral("yes");
        return javascriptAddress(QStringLiteral("popUpWin('") + EscapeJsString(shown) + QStringLiteral("',")
                                 + numberField(field(3)) + QLatin1Char(',') + numberField(field(4))
                                 + QStringLiteral(",'") + scroll + QStringLiteral("');"));
    }
    default:
        return QString();
    }
}

// The address is returned without HTML escaping, which Build_HTML applies once for all actions;
// escaping it here too would spoil it. An action with no case gives an empty address.
QString Link::targetAddress(const PageObject &owner, int itemPosition, BuildContext &context) const
{
    switch (m_action) {
    case None:
        return QStringLiteral("#");
    case Page:
        return pageAddress(owner, context);
    case File:
        return fileAddress(owner, itemPosition, context);
    case Url:
        return field(1);
    case Email:
        return QStringLiteral("mailto:") + m_data;
    case Print:
        return QStringLiteral("javascript:window.print()");
    case AddToFav:
        context.addWarning(BuildContext::WarningKind::ManualOnlyLink, field(1), ManualOnlyReason(AddToFav));
        return javascriptAddress(callOrTell(QStringLiteral("window.external&&('AddFavorite' in window.external)"),
                                            QStringLiteral("window.external.AddFavorite('") + EscapeJsString(field(1))
                                                + QStringLiteral("','") + EscapeJsString(field(2))
                                                + QStringLiteral("')"),
                                            FavouritesByHand));
    case Alert:
        return javascriptAddress(QStringLiteral("alert('") + EscapeJsString(m_data) + QStringLiteral("')"));
    case SlideShow:
        return slideShowTarget(owner, context);
    case DefaultPage:
        context.addWarning(BuildContext::WarningKind::ManualOnlyLink, m_data, ManualOnlyReason(DefaultPage));
        // In Internet Explorer this behaviour is what gives the body its setHomePage method, so it
        // has to be set before the test looks for it.
        return javascriptAddress(
            QStringLiteral("document.body.style.behavior='url(#default#homepage)';")
            + callOrTell(QStringLiteral("'setHomePage' in document.body"),
                         QStringLiteral("document.body.setHomePage('") + EscapeJsString(m_data) + QStringLiteral("')"),
                         HomePageByHand + m_data + QLatin1Char('.')));
    default:
        return QString();
    }
}

// Page "home" and object "5" give "ss_home_5.html".
QString Link::SlideShowPage(const QString &pageKey, const QString &objectKey)
{
    return QStringLiteral("ss_") + pageKey + QLatin1Char('_') + objectKey + QStringLiteral(".html");
}

QString Link::slideShowAddress(const PageObject &owner) const
{
    // Data names the page; its slide show with a full-screen page names that
    // page (the link editor offers a page by that show).  Without the site
    // to look in, or without such a show, the page's own name.
    if (const Site *site = siteOf(owner)) {
        const ::Page *page = m_data == site->PageHome().Key() ? &site->PageHome()
                             : site->Pages().ItemExist(m_data) ? &site->Pages().Item(m_data)
                                                               : nullptr;
        if (page) {
            // The first full-screen slide show in the page's object order wins when there are
            // several.
            for (const PageObject &object : page->Objects()) {
                if (object.ObjType() == ObjKind::SlideShow && object.ShowsFullScreen())
                    return SlideShowPage(m_data, object.Key());
            }
        }
    }
    return QStringLiteral("ss_") + m_data + QStringLiteral(".html");
}

// The flag is the third field of a page link but the second of a file or Url link. For a file, the
// value 2 means a script pop-up and so gets no target.
bool Link::opensNewWindow() const
{
    if (m_action == Page)
        return field(3) == QLatin1String("1");
    if (m_action == File || m_action == Url)
        return field(2) == QLatin1String("1");
    return false;
}

QString Link::ManualOnlyReason(qint32 action)
{
    return GetResText(3900 + action) + QStringLiteral(": i browser attuali non lo fanno, il visitatore "
                                                                "riceve le istruzioni per farlo da solo");
}

// Returns the opening tag alone; the caller writes the content and the closing tag. The item
// position matters just for the name of a pop-up page.
QString Link::Build_HTML(BuildContext &context, const PageObject &owner, int itemPosition) const
{
    const QString toolTip = toolTipAttributes();
    const QString href = EscapeHtmlAttribute(targetAddress(owner, itemPosition, context));
    QString html = QStringLiteral("<a ");
    if (owner.ObjType() == ObjKind::Text || owner.ObjType() == ObjKind::Table)
        html += QStringLiteral("class=\"QxLink\" ");
    html += QStringLiteral("href=\"") + href + QLatin1Char('"');
    if (opensNewWindow())
        html += QStringLiteral(" target=\"new\"");
    // The tool tip's attributes bring their own leading blank, so an empty tool tip leaves no gap
    // before the bracket.
    return html + toolTip + QLatin1Char('>');
}
