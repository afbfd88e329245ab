/*
 * Turns a link's stored action and Data text into editable fields and back. SetLink chooses the
 * kind and unpacks Data into that kind's fields, ValidateLink checks them, and Data() packs them
 * again for GetLink. Unpacking and packing must agree on the order of the fields. The slide-show
 * kind holds a position in the list that LoadSlideShowPages builds, so that list has to be loaded
 * before SetLink can find a stored key.
 */
#include "LinkFields.h"

#include "Link.h"
#include "Page.h"
#include "PageObject.h"
#include "Pages.h"
#include "Site.h"
#include "StringRoutines.h"
#include "UiTexts.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <optional>

namespace {

const QString Separator = QStringLiteral("|");
const std::array<QString, 2> WebSchemes = {QStringLiteral("http://"), QStringLiteral("https://")};

QString field(const QString &data, int n)
{
    return GetField(data, n, Separator);
}

// Empty, non-numeric or int-overflowing text gives nullopt, which lets callers tell a missing
// number from a real 0.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// An option's number from Data; the kind's first option when the text names
// none of them.
int option(const QString &text, int last)
{
    const std::optional<int> value = wholeNumber(text);
    return value && *value >= 0 && *value <= last ? *value : 0;
}

// A pop-up size from Data: 0 (or no number) shows the default, any other
// number is held to the spin bar's range.
int popUpSize(const QString &text, int low, int high)
{
    const int value = wholeNumber(text).value_or(0);
    // Zero is tested before the clamp, which would otherwise raise it to low. For a width, "0"
    // gives 500, "50" gives 100 and "2000" gives 1280.
    return value == 0 ? LinkFields::DefaultPopSize : std::clamp(value, low, high);
}

// The built page shows scroll bars unless the field is "0"; so does the box.
int scrollBars(const QString &text)
{
    const std::optional<int> value = wholeNumber(text);
    return value && *value == 0 ? 0 : 1;
}

// Only for kinds with two window options: whatever is not SameWindow becomes "1". Files have a
// third option, so Data() writes their number directly.
QString windowDigit(int window)
{
    return window == LinkFields::SameWindow ? QStringLiteral("0") : QStringLiteral("1");
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

bool holdsFullScreenSlideShow(const Page &page)
{
    // The rule the built link follows to name the show's page.
    for (const PageObject &object : page.Objects()) {
        // Returning at the first match keeps a page with several such shows from being listed more
        // than once.
        if (object.ObjType() == ObjKind::SlideShow && object.ShowsFullScreen())
            return true;
    }
    return false;
}

} // namespace

void LinkFields::LoadSlideShowPages(const Site &site)
{
    m_slideShowPages.clear();
    for (const Page &page : site.Pages()) {
        if (holdsFullScreenSlideShow(page))
            m_slideShowPages.append({page.Title(), page.Key()});
    }
    // The selection is a position, so a shorter list can leave it past the end: with three pages,
    // 3 becomes -1. An existing -1 stays, even when the list is empty.
    if (slideShow >= m_slideShowPages.size())
        slideShow = -1;
}

bool LinkFields::ShowKind(int kind)
{
    if (kind < FirstKind || kind > LastKind || kind == m_shownKind)
        return false;
    m_shownKind = kind;
    return true;
}

bool LinkFields::DropDeletedPage(const Site &site)
{
    // An empty key means no page was chosen, which is not a deletion. Otherwise path and key are
    // cleared together, and the blank path then makes ValidateLink answer NoPageText; the window
    // option is kept.
    if (page.key.isEmpty() || Link::PageOf(site, page.key))
        return false;
    page.path.clear();
    page.key.clear();
    return true;
}

void LinkFields::SetLink(const Link &link)
{
    const int action = link.Action();
    const QString &data = link.Data();
    if (action < FirstKind || action > LastKind) {
        ShowKind(Link::None);
        return;
    }
    // The result is ignored on purpose of refilling: a link of the kind already shown must still
    // replace that kind's fields.
    ShowKind(action);
    switch (action) {
    case Link::Page:
        page.path = field(data, 1);
        page.key = field(data, 2);
        page.window = option(field(data, 3), NewWindow);
        break;
    case Link::File:
        file.path = field(data, 1);
        file.window = option(field(data, 2), PopUpWindow);
        file.width = popUpSize(field(data, 3), MinPopWidth, MaxPopWidth);
        file.height = popUpSize(field(data, 4), MinPopHeight, MaxPopHeight);
        file.scroll = scrollBars(field(data, 5));
        break;
    case Link::Url:
        url.address = field(data, 1);
        url.window = option(field(data, 2), NewWindow);
        break;
    case Link::Email: email = data; break;
    case Link::AddToFav:
        favourite.address = field(data, 1);
        favourite.title = field(data, 2);
        break;
    case Link::Alert: alert = data; break;
    case Link::SlideShow: {
        const auto found = std::find_if(m_slideShowPages.cbegin(), m_slideShowPages.cend(),
                                        [&data](const SlideShowPage &each) { return each.key == data; });
        // A key that matches no loaded page becomes -1, which ValidateLink refuses and Data()
        // packs as an empty string.
        slideShow = found == m_slideShowPages.cend() ? -1 : static_cast<int>(found - m_slideShowPages.cbegin());
        break;
    }
    case Link::DefaultPage: defaultPage = data; break;
    default: break;
    }
}

void LinkFields::GetLink(Link &link) const
{
    link.setAction(m_shownKind == NoKind ? Link::None : m_shownKind);
    link.setData(Data());
}

QString LinkFields::Data() const
{
    switch (m_shownKind) {
    // Path "Home|News", key "k7" and a new window pack as "Home¦News|k7|1", so the key is still
    // field 2 when SetLink reads it.
    case Link::Page: return QStringList{PathForData(page.path), page.key, windowDigit(page.window)}.join(Separator);
    case Link::File:
        // The pop-up's size and scroll setting are packed whatever the window option, so they
        // survive a save with another option chosen.
        return QStringList{file.path, QString::number(file.window), QString::number(file.width),
                           QString::number(file.height), QString::number(file.scroll)}
            .join(Separator);
    case Link::Url: return url.address + Separator + windowDigit(url.window);
    case Link::Email: return email;
    case Link::AddToFav: return favourite.address + Separator + favourite.title;
    case Link::Alert: return alert;
    case Link::SlideShow:
        // The range check must come before at(), which requires a valid position.
        return slideShow >= 0 && slideShow < m_slideShowPages.size() ? m_slideShowPages.at(slideShow).key : QString();
    case Link::DefaultPage: return defaultPage;
    default: return {};
    }
}

LinkFields::Refusal LinkFields::ValidateLink() const
{
    switch (m_shownKind) {
    case Link::Page: return isBlank(page.path) ? NoPageText : Passes;
    case Link::File:
        if (isBlank(file.path))
            return NoFileText;
        // Unlike a page's path, this one is packed unchanged, so a bar in it would shift the
        // window option and sizes after it.
        return file.path.contains(Separator) ? FileWithBarText : Passes;
    case Link::Url: {
        // Blanks around the address are allowed (and stored); the scheme is
        // read without regard to case.
        const QString address = url.address.trimmed();
        if (address.isEmpty())
            return NoUrlPageText;
        for (const QString &scheme : WebSchemes) {
            if (address.startsWith(scheme, Qt::CaseInsensitive))
                return address.size() == scheme.size() ? NoUrlPageText : Passes;
        }
        return NotHttpText;
    }
    case Link::Email: return isBlank(email) || !IsValidEmail(email) ? BadEmailText : Passes;
    case Link::AddToFav: return isBlank(favourite.address) || isBlank(favourite.title) ? NoFavouriteText : Passes;
    case Link::Alert: return isBlank(alert) ? NoAlertText : Passes;
    case Link::SlideShow:
        return slideShow >= 0 && slideShow < m_slideShowPages.size() ? Passes : NoSlideShowText;
    case Link::DefaultPage: return isBlank(defaultPage) ? NoDefaultPageText : Passes;
    default: return Passes;
    }
}

QString LinkFields::RefusalMessage(Refusal refusal) const
{
    if (refusal == FileWithBarText)
        return file.path + QStringLiteral("\r\r") + GetResText(refusal);
    return GetResText(refusal);
}

QString LinkFields::PathForData(const QString &path)
{
    // Works on a copy because replace() edits in place. SetLink does not reverse the substitution,
    // so a reopened link shows the broken bar.
    QString stored = path;
    return stored.replace(Separator, QString(BarInPath));
}
