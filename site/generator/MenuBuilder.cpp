#include "MenuBuilder.h"

#include "BuildContext.h"

#include "AppError.h"
#include "ColorValues.h"
#include "CurrentFolder.h"
#include "FileRoutines.h"
#include "ScriptEscaping.h"
#include "StringRoutines.h"
#include "UiTexts.h"
#include "Page.h"
#include "Site.h"
#include "RenderHost.h"

#include <QList>

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

const QString MenuMarker = QStringLiteral("[QX_MENU]");
constexpr qint32 VerticalMenu = 0;
constexpr qint32 HorizontalMenu = 1;
constexpr qint32 ItemWidth = MenuItemWidth;
constexpr int TooManyEntriesText = 1118;

using EntryList = QList<const Page *>;

// One entry of the main list with the names the pages and scripts know it by.
struct MenuEntry
{
    const Page *page;
    // Position in the main list, from 1.
    qint32 i;
    // "elpage" and i for a page, "elmenu" and the level's number for a level.
    QString buttonName;
};

bool isHorizontal(const Site &site)
{
    return site.MenuType() == HorizontalMenu;
}

// The tree's entries in map order (a level before its contents).  The
// indexes run from 0 without gaps; a gap only leaves that index out.
template <typename Keep>
EntryList entriesInMapOrder(const Site &site, Keep keep)
{
    EntryList entries;
    for (const Page *page : site.Pages().MapOrder()) {
        if (keep(*page))
            entries.append(page);
    }
    return entries;
}

// The home page unless hidden, then the visible pages and levels of the top
// level.
QList<MenuEntry> mainList(const Site &site)
{
    EntryList pages;
    if (!site.PageHome().Hidden())
        pages.append(&site.PageHome());
    pages += entriesInMapOrder(site, [](const Page &page) {
        return page.Parent() == Page::TopLevelKey && !page.Hidden();
    });

    QList<MenuEntry> entries;
    qint32 levels = 0;
    for (const Page *page : pages) {
        const qint32 i = qint32(entries.size()) + 1;
        const QString name = page->Child() ? QStringLiteral("elpage") + QString::number(i)
                                           : QStringLiteral("elmenu") + QString::number(++levels);
        entries.append({page, i, name});
    }
    return entries;
}

// Every visible entry that a drop-down level can show: all but the hidden
// ones and the pages of the top level, which stand in the main menu only.
EntryList subMenuList(const Site &site)
{
    return entriesInMapOrder(site, [](const Page &page) {
        return !page.Hidden() && !(page.Child() && page.Parent() == Page::TopLevelKey);
    });
}

void warnTooManyEntries(BuildContext &context)
{
    context.addNotice(SiteNotice::Kind::Warning, GetResText(TooManyEntriesText));
}

// How many entries the menu shows: a horizontal menu only what fits in its
// width, with a warning when that cuts entries off.
qint32 shownEntryCount(const Site &site, qint32 listed, BuildContext &context)
{
    switch (site.MenuType()) {
    case VerticalMenu:
        return listed;
    case HorizontalMenu: {
        const qint32 capacity = HorizontalMenuCapacity(site.MenuHWidth());
        if (listed <= capacity)
            return listed;
        warnTooManyEntries(context);
        return capacity;
    }
    default:
        return 0;
    }
}

QString imagePath(const MenuEntry &entry, int state)
{
    return QStringLiteral("res/") + entry.buttonName + QString::number(state) + QStringLiteral(".gif");
}

// What the button pictures depend on beyond the style (whose editor marks
// them for drawing itself): where they are, the menu type and every shown
// entry's name and caption.
QString drawingRecord(const Site &site, const QList<MenuEntry> &entries, qint32 shown)
{
    QString record = CurrentFolder::path() + u'\n' + QString::number(site.MenuType());
    for (qint32 i = 0; i < shown; ++i)
        record += u'\n' + entries[i].buttonName + u'\t' + entries[i].page->Title();
    return record;
}

bool imagesPresent(const QList<MenuEntry> &entries, qint32 shown)
{
    for (qint32 i = 0; i < shown; ++i) {
        if (!FileExists(imagePath(entries[i], 0)) || !FileExists(imagePath(entries[i], 1)))
            return false;
    }
    return true;
}

// A test build keeps the pictures of the last one, unless something they
// show changed since (a top-level title, the order, a hidden entry, the menu
// type, the output folder) or some are missing.
void markStaleImages(Site &site, const QList<MenuEntry> &entries, qint32 shown)
{
    MenuButtonStyle &style = site.MenuMain();
    if (style.BackAsImage()
        && (style.ImagesDrawnFor() != drawingRecord(site, entries, shown) || !imagesPresent(entries, shown)))
        style.setReBuildBackImages(true);
}

void styleFirstButton(Site &site, Button3D &button, const QString &caption)
{
    const MenuButtonStyle &style = site.MenuMain();
    const qint32 width = isHorizontal(site) ? ItemWidth - style.MARGIN() : ItemWidth;
    button.resize(width, style.Height());
    RenderHost::Button3D_Set(button, style.TransparentColor(), style.BackColor(), style.BackOverColor(),
                           style.SwapColor(), style.Shape(), style.Style(), style.Border(), style.Light(),
                           style.Corner(), style.Gradient(), caption, &style.Font(), style.FontColor(),
                           style.FontOverColor(), style.Align(), style.FontStyle(), style.AntiAlias());
}

void joinIntoOneShape(Site &site, Button3D &button, qint32 i, qint32 shown)
{
    const MenuButtonStyle &style = site.MenuMain();
    ButtonCorners corners{static_cast<qint16>(button.cornerFactor()), button.corners()};
    MenuButtonStyle::SetOneShape(corners, style.Shape(), style.Corner(), site.MenuType(), static_cast<qint16>(i),
                               static_cast<qint16>(shown));
    button.setCornerFactor(corners.cornerFactor);
    button.setCorners(corners.cornerSet);
}

void saveButtonPictures(RenderHost &host, const MenuEntry &entry, BuildContext &context)
{
    for (qint32 state : {0, 1}) {
        host.Button3D_Save(imagePath(entry, state), state);
        context.noteWritten(imagePath(entry, state));
    }
}

// Draws the shown entries' pictures and returns the lines that preload their
// mouse-over pictures.  The first button sets size and style; the others
// change only the caption (and their corners for one shape).
QString drawButtonImages(Site &site, const QList<MenuEntry> &entries, qint32 shown, BuildContext &context)
{
    RenderHost &host = site.RequiredRenderHost();
    Button3D &button = host.btnButton;
    QString preload;
    for (qint32 i = 1; i <= shown; ++i) {
        const MenuEntry &entry = entries[i - 1];
        if (i == 1)
            styleFirstButton(site, button, entry.page->Title());
        else
            button.setCaption(entry.page->Title());
        if (site.MenuMain().OneShape())
            joinIntoOneShape(site, button, i, shown);
        saveButtonPictures(host, entry, context);
        preload += QStringLiteral("<img src=\"res/") + entry.buttonName
                   + QStringLiteral("1.gif\" style=\"position:absolute; visibility:hidden\">") + CRLF;
    }
    return preload;
}

// A test build that keeps the last one's pictures counts them among what it
// wrote: they are the site's still.
void keepImages(const QList<MenuEntry> &entries, qint32 shown, const BuildContext &context)
{
    for (qint32 i = 0; i < shown; ++i) {
        for (qint32 state : {0, 1})
            context.noteWritten(imagePath(entries[i], state));
    }
}

QString drawImagesWhenDue(Site &site, const QList<MenuEntry> &entries, qint32 shown, BuildContext &context)
{
    MenuButtonStyle &style = site.MenuMain();
    if (!style.BackAsImage())
        return QString();
    if (!style.ReBuildBackImages() && site.BuildTest()) {
        keepImages(entries, shown, context);
        return QString();
    }
    const QString preload = drawButtonImages(site, entries, shown, context);
    style.setReBuildBackImages(false);
    style.setImagesDrawnFor(drawingRecord(site, entries, shown));
    return preload;
}

// The border that closes the last of the touching text buttons.
QString separator(Site &site)
{
    const MenuButtonStyle &style = site.MenuMain();
    if (style.BackAsImage() || style.BorderWidth() <= 0 || style.MARGIN() != 0)
        return QString();
    return (isHorizontal(site) ? QStringLiteral("border-right") : QStringLiteral("border-bottom"))
           + QStringLiteral(": ") + QString::number(style.BorderWidth()) + QStringLiteral("px solid ")
           + ColorToHTML(style.BorderColor());
}

QString cellHeight(Site &site)
{
    if (site.MenuType() != VerticalMenu)
        return QString();
    const MenuButtonStyle &style = site.MenuMain();
    return QStringLiteral(" height=\"") + QString::number(qint32(style.MARGIN()) + style.Height())
           + QStringLiteral("\" valign=\"top\"");
}

QString navigationTo(const Page &target)
{
    return QStringLiteral(" onclick=\"javascript:window.location='") + target.Key() + u'.' + target.GetExt()
           + QStringLiteral("';\"");
}

QString entryAttributes(const Site &site, const MenuEntry &entry)
{
    const Page &page = *entry.page;
    if (page.Child()) {
        const QString i = QString::number(entry.i);
        return QStringLiteral(" id=\"ID_elpage") + i + u'"' + navigationTo(page)
               + QStringLiteral(" onmouseover=\"chgPageStl(1,") + i + QStringLiteral(")\" onmouseout=\"chgPageStl(0,")
               + i + QStringLiteral(")\"");
    }
    // A level opens the first visible page after it; one with no such page
    // (a map the site map editor would not have let through) only drops
    // down.
    const Page *target = site.Pages().GetNextItem(static_cast<qint16>(page.Index() + 1), true, false);
    const QString name = entry.buttonName;
    return QStringLiteral(" id=\"ID_") + name + u'"' + (target ? navigationTo(*target) : QString())
           + QStringLiteral(" onmouseover=\"popUp('") + name + QStringLiteral("',event)\" onmouseout=\"popDown('")
           + name + QStringLiteral("')\"");
}

QString entryContent(Site &site, const MenuEntry &entry)
{
    if (site.MenuMain().BackAsImage())
        return QString();
    if (entry.page->Child() || site.MenuType() != VerticalMenu)
        return entry.page->Title();
    return QStringLiteral("<img src=\"images/ar_menu.gif\" border=\"0\" vspace=\"3\" align=\"right\">")
           + entry.page->Title();
}

QString entryStyle(Site &site, const MenuEntry &entry, bool last, const QString &border)
{
    if (site.MenuMain().BackAsImage())
        return QStringLiteral(" style=\"background-image: url('res/") + entry.buttonName + QStringLiteral("0.gif')\"");
    if (border.isEmpty())
        return QString();
    return QStringLiteral(" style=\"") + (last ? border : QString()) + u'"';
}

QString entryCell(Site &site, const MenuEntry &entry, bool last, const QString &border, const QString &height)
{
    const bool vertical = site.MenuType() == VerticalMenu;
    QString text;
    if (vertical) {
        text += QStringLiteral("   <tr>") + CRLF + QStringLiteral("      <td width=\"")
                + QString::number(site.MenuSpan()) + u'"' + height + QStringLiteral("></td>") + CRLF;
    }
    text += QStringLiteral("      <td width=\"120\"") + height + u'>' + CRLF + QStringLiteral("<div class=\"mainMenu\"")
            + entryAttributes(site, entry) + entryStyle(site, entry, last, border) + u'>' + entryContent(site, entry)
            + QStringLiteral("</div>") + CRLF + QStringLiteral("      </td>") + CRLF;
    if (vertical)
        text += QStringLiteral("   </tr>") + CRLF;
    return text;
}

QString menuTable(Site &site, const QList<MenuEntry> &entries, qint32 shown, const QString &preload)
{
    const bool horizontal = isHorizontal(site);
    const qint32 span = site.MenuSpan();
    const qint32 width = span + (horizontal ? shown : 1) * ItemWidth;
    const QString border = separator(site);
    const QString height = cellHeight(site);

    QString text = CRLF + QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" width=\"")
                   + QString::number(width) + QStringLiteral("\">") + CRLF;
    if (horizontal) {
        text += QStringLiteral("   <tr>") + CRLF + QStringLiteral("      <td width=\"") + QString::number(span)
                + QStringLiteral("\"></td>") + CRLF;
    }
    for (qint32 i = 1; i <= shown; ++i)
        text += entryCell(site, entries[i - 1], i == shown, border, height);
    if (horizontal)
        text += QStringLiteral("   </tr>") + CRLF;
    text += QStringLiteral("</table>") + CRLF;
    if (!preload.isEmpty())
        text += preload + CRLF;
    return text;
}

// Where each entry of the sub-menu list stands, found in one walk of it: the
// position of its parent level among the entries up to it (0 when not
// there, as for the top level) and how many of those entries share its
// parent, itself included; and the entries directly under each level.
class MenuPositions
{
public:
    explicit MenuPositions(const EntryList &list)
        : m_parentPosition(list.size() + 1, 0), m_siblingNumber(list.size() + 1, 0)
    {
        QHash<QString, qint32> positionOfKey;
        QHash<QString, qint32> siblingsSoFar;
        for (qint32 position = 1; position <= list.size(); ++position) {
            const Page *entry = list[position - 1];
            // Only the entries up to this one are known yet, and the first
            // position of a key is the one that counts.
            if (!positionOfKey.contains(entry->Key()))
                positionOfKey.insert(entry->Key(), position);
            m_parentPosition[position] = positionOfKey.value(entry->Parent(), 0);
            m_siblingNumber[position] = ++siblingsSoFar[entry->Parent()];
            m_entriesUnder[entry->Parent()].append(entry);
        }
    }

    // GetMenuPosition of the entry at position (from 1).
    void GetMenuPosition(qint32 position, qint32 &parentPosition, qint32 &siblingNumber) const
    {
        parentPosition = m_parentPosition[position];
        siblingNumber = m_siblingNumber[position];
    }

    const EntryList &entriesUnder(const QString &levelKey) const
    {
        static const EntryList none;
        const auto entries = m_entriesUnder.constFind(levelKey);
        return entries == m_entriesUnder.constEnd() ? none : *entries;
    }

private:
    std::vector<qint32> m_parentPosition;
    std::vector<qint32> m_siblingNumber;
    QHash<QString, EntryList> m_entriesUnder;
};

// "arMenu" and up to three numbers: the level's place under its parent, and
// the places of its parent and grandparent in front of it.
QString arrayName(const MenuPositions &positions, qint32 position)
{
    qint32 parent = 0;
    qint32 sibling = 0;
    positions.GetMenuPosition(position, parent, sibling);
    QString name = QString::number(sibling);
    if (parent != 0) {
        qint32 grandParent = 0;
        qint32 parentSibling = 0;
        positions.GetMenuPosition(parent, grandParent, parentSibling);
        name = QString::number(parentSibling) + u'_' + name;
        if (grandParent != 0) {
            qint32 unused = 0;
            qint32 grandParentSibling = 0;
            positions.GetMenuPosition(grandParent, unused, grandParentSibling);
            name = QString::number(grandParentSibling) + u'_' + name;
        }
    }
    return QStringLiteral("arMenu") + name;
}

QString quoted(const QString &value)
{
    return u'"' + EscapeJsString(value) + u'"';
}

// The level's array: title, target and level flag of every entry directly
// under it; "" when it holds none.
QString BuildSubMenuArray(const MenuPositions &positions, qint32 position, const QString &levelKey)
{
    QString lines;
    for (const Page *entry : positions.entriesUnder(levelKey)) {
        const QString target = entry->Child() ? entry->Key() + u'.' + entry->GetExt() : QString();
        lines += quoted(entry->Title()) + u',' + quoted(target) + u',' + (entry->Child() ? u'0' : u'1') + u','
                 + CRLF;
    }
    if (lines.isEmpty())
        return QString();
    lines.chop(3);
    return arrayName(positions, position) + QStringLiteral(" = new Array(") + CRLF + lines + CRLF + u')' + CRLF;
}

QString arraysScript(const Site &site)
{
    const EntryList list = subMenuList(site);
    const MenuPositions positions(list);
    QString text;
    for (qint32 position = 1; position <= list.size(); ++position) {
        const Page *entry = list[position - 1];
        if (!entry->Child())
            text += BuildSubMenuArray(positions, position, entry->Key()) + CRLF;
    }
    return text;
}

QString settingsScript(Site &site)
{
    return site.MenuMain().GetJSCode() + CRLF + site.MenuLevel().GetJSCode(site.MenuType());
}

} // namespace

qint32 HorizontalMenuCapacity(qint32 menuHWidth)
{
    return std::max<qint32>(menuHWidth / MenuItemWidth, 0);
}

qint32 MainMenuEntryCount(const Site &site)
{
    return qint32(mainList(site).size());
}

void BuildMenu(Site &site, QString &sTemplate, BuildContext &context, QString *measuredTemplate)
{
    const QList<MenuEntry> entries = mainList(site);
    const qint32 shown = shownEntryCount(site, qint32(entries.size()), context);

    markStaleImages(site, entries, shown);
    const QString preload = drawImagesWhenDue(site, entries, shown, context);
    if (measuredTemplate) {
        *measuredTemplate = ReplaceText(sTemplate, MenuMarker,
                                        menuTable(site, entries, std::min(shown, MeasuredMenuEntries), QString()), 1);
    }
    sTemplate = ReplaceText(sTemplate, MenuMarker, menuTable(site, entries, shown, preload), 1);

    // A failed write is logged and counted as a failure of the build, which goes on.
    context.writeTextFile(QStringLiteral("res/arrays.js"), arraysScript(site));
    context.writeTextFile(QStringLiteral("res/settings.js"), settingsScript(site));
}
