/*
 * Holds the core of one project document: it creates the site's styles, reserved area, intro page
 * and home page, and answers questions that span all its pages. The home page is stored apart from
 * the page map, so the site-wide walks here visit it first and then the map. Deleting pages
 * records their names under case-folded keys, and the build report and the project file read them
 * from that table. The last two functions belong to Page, because their answers depend on the
 * owning site's build mode and page map.
 */
#include "Site.h"

#include "AppError.h"
#include "AppFolders.h"
#include "PageObject.h"
#include "TransitionShapes.h"
#include "UiTexts.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr int TextDefaultAdministratorPassword = 2023;

// A function-local static is created at its first use, so a maker can be installed before any site
// exists. All sites share it.
Site::RenderHostMaker &renderHostMaker()
{
    static Site::RenderHostMaker maker;
    return maker;
}

} // namespace

Site::Site()
    : m_menuMain(std::make_unique<MenuButtonStyle>())
    , m_menuLevel(std::make_unique<MenuLevelStyle>())
    , m_menuSub(std::make_unique<SubMenuStyle>())
    , m_linkStyle(std::make_unique<::LinkStyle>())
    , m_scrollBarStyle(std::make_unique<ScrollbarStyle>())
    , m_pagesTitle(std::make_unique<TitleBarStyle>())
    , m_custom(std::make_unique<CustomModel>())
    , m_pagesLocked(std::make_unique<ReservedArea>())
    , m_pageIntro(std::make_unique<IntroPage>())
    , m_pageHome(std::make_unique<Page>())
    , m_exportFolder(AppFolders::homeFolder(QStringLiteral("MioSito")))
    , m_groupFolder(AppFolders::homeFolder(QStringLiteral("MioLavoro")))
{
    m_pagesLocked->setSite(this);
    m_pageHome->setSite(this);
    m_pageHome->setKey(Page::HomeKey);
    // HasReservedPages counts an entry only when Child is set, so without this a locked home page
    // would go unnoticed.
    m_pageHome->setChild(true);
    m_pageHome->setTitle(GetResText(3004));
    m_pageHome->setIsSingle(true);
    m_pageHome->setHidden(false);
}

Site::~Site() = default;

void Site::BuildStatus(const QString &sMessage, qint16 iPercent) const
{
    if (m_buildStatus)
        m_buildStatus(sMessage, iPercent);
}

void Site::BuildPulse() const
{
    if (m_buildPulse)
        m_buildPulse();
}

void Site::setRenderHostMaker(RenderHostMaker maker)
{
    renderHostMaker() = std::move(maker);
}

RenderHost *Site::RenderHost()
{
    // A host already made is kept even if another maker is installed later. If the maker returns
    // null, the next call asks it again.
    if (!m_renderHost && renderHostMaker())
        m_renderHost = renderHostMaker()(*this);
    return m_renderHost.get();
}

RenderHost &Site::RequiredRenderHost()
{
    ::RenderHost *host = RenderHost();
    if (!host)
        throw AppError(AppError::InvalidCall);
    return *host;
}

bool Site::HasReservedPages() const
{
    auto locked = [](const Page &page) { return page.Child() && page.Locked(); };
    return locked(*m_pageHome) || std::any_of(m_pages.begin(), m_pages.end(), locked);
}

std::optional<QString> Site::PublishingRefusal() const
{
    // The page test comes first, so a site without reserved pages skips the password check, which
    // may have to test bcrypt hashes.
    if (HasReservedPages() && m_pagesLocked->AdministratorPasswordIsDefault())
        return GetResText(TextDefaultAdministratorPassword);
    return std::nullopt;
}

QString Site::StillTransitionStyle() const
{
    auto playsTransition = [](const Page &page) { return page.Effect().Index() > 0; };
    if (!playsTransition(*m_pageHome) && std::none_of(m_pages.begin(), m_pages.end(), playsTransition))
        return {};
    return PageTransition::StyleElement(TransitionShapes::StillCss());
}

void Site::Reset()
{
    m_pagesLocked->setSite(nullptr);
    m_pageHome->Objects().Reset();
    // From here the home page has no site: GetFullPath then finds no ancestors, and GetExt treats
    // the page as outside a test build.
    m_pageHome->setSite(nullptr);
    m_pages.Reset();
}

QStringList Site::NamedPageKeys() const
{
    QStringList keys = m_pageHome->NamedPageKeys();
    for (const Page &page : m_pages)
        keys += page.NamedPageKeys();
    // Added even when empty, so callers must expect an empty key in the list.
    keys.append(m_pagesLocked->PageToJump());
    return keys;
}

void Site::NotePagesDeleted(const QList<const Page *> &pages)
{
    QSet<QString> deleted;
    for (const Page *page : pages) {
        const QString key = page->Key().toCaseFolded();
        deleted.insert(key);
        // The path is taken now because GetFullPath looks the ancestors up in the page map, which
        // still holds them. A page "Orari" under the level "Negozio" is kept as "Negozio\Orari".
        m_deletedPageNames.insert(key, page->GetFullPath(QStringLiteral("\\"), true));
    }
    auto rebuildHolders = [&deleted](Page &page) {
        for (PageObject &object : page.Objects()) {
            const QStringList named = object.NamedPageKeys();
            if (std::any_of(named.cbegin(), named.cend(),
                            [&deleted](const QString &key) { return deleted.contains(key.toCaseFolded()); }))
                object.setReBuild(true);
        }
    };
    rebuildHolders(*m_pageHome);
    for (Page &page : m_pages)
        rebuildHolders(page);
}

QString Site::DeletedPageName(const QString &key) const
{
    return m_deletedPageNames.value(key.toCaseFolded(), key);
}

Site::DeletedPageNames Site::NamesOfDeletedPages() const
{
    QSet<QString> named;
    for (const QString &key : NamedPageKeys())
        named.insert(key.toCaseFolded());
    DeletedPageNames names;
    for (auto entry = m_deletedPageNames.cbegin(); entry != m_deletedPageNames.cend(); ++entry) {
        // A page of the site under that key is no deleted page.
        if (named.contains(entry.key()) && !m_pages.ItemExist(entry.key()) && entry.key() != Page::HomeKey)
            names.append({entry.key(), entry.value()});
    }
    // A QHash has no dependable order, so sorting gives the same list for the same names.
    std::sort(names.begin(), names.end());
    return names;
}

void Site::KeepDeletedPageNames(const DeletedPageNames &names)
{
    for (const auto &[key, name] : names) {
        if (!key.isEmpty())
            m_deletedPageNames.insert(key.toCaseFolded(), name);
    }
}

template <typename Style>
void Site::replaceStyle(std::unique_ptr<Style> &held, std::unique_ptr<Style> replacement)
{
    // The site always has every style: an empty replacement is a caller's slip.
    if (!replacement)
        throw AppError(AppError::InvalidCall);
    // The previous style is destroyed here, so references obtained earlier from the getter are no
    // longer valid.
    held = std::move(replacement);
}

void Site::setMenuMain(std::unique_ptr<MenuButtonStyle> style)
{
    replaceStyle(m_menuMain, std::move(style));
}

void Site::setMenuLevel(std::unique_ptr<MenuLevelStyle> style)
{
    replaceStyle(m_menuLevel, std::move(style));
}

// A page's answers that depend on the site holding it.

QString Page::GetExt() const
{
    // A page without a site counts as not being in a test build, so a locked one gets "php".
    const bool testBuild = m_site && m_site->BuildTest();
    return m_locked && !testBuild ? QStringLiteral("php") : QStringLiteral("html");
}

QString Page::GetFullPath(const QString &separator, bool showThisPage) const
{
    QString path;
    if (m_site) {
        // A tree that lost a level, or a cycle from a damaged file, must not
        // hang: a sound tree has fewer ancestors than there are pages.
        const Pages &pages = m_site->Pages();
        // The walk climbs from the parent and puts each title in front. For a page C in level B
        // inside level A, path becomes "B", then "A", separator, "B", and C's own title is added
        // last.
        QString current = m_parent;
        for (qint32 step = 0; step < pages.Count(); ++step) {
            const Page *ancestor = pages.FindByExactKey(current);
            if (!ancestor)
                break;
            path = path.isEmpty() ? ancestor->Title() : ancestor->Title() + separator + path;
            current = ancestor->Parent();
            if (current.isEmpty() || current == TopLevelKey)
                break;
        }
    }
    if (!showThisPage)
        return path;
    if (m_key == HomeKey)
        return m_title;
    return path.isEmpty() ? m_title : path + separator + m_title;
}
