/*
 * Ties the whole site together: it owns the styles, the intro and home pages and the page list,
 * and hands building, loading, saving and file collecting to helper objects made for a single
 * call. Those helpers work on this site by reference, and the failures of a build or a collection
 * are copied back here before the helper goes. The home page is held apart from the page list, so
 * code that treats all pages must handle it separately.
 */
#include "classSite.h"

#include "AppError.h"
#include "AppFolders.h"
#include "ProjectFile.h"
#include "ProjectFileCollector.h"
#include "SiteBuilder.h"
#include "UiTexts.h"

namespace {

// One maker serves all sites. Being a static inside a function, it is constructed at first use,
// whatever the order in which other statics start.
classSite::RenderHostMaker &renderHostMaker()
{
    static classSite::RenderHostMaker maker;
    return maker;
}

} // namespace

classSite::classSite()
    : m_menuMain(std::make_unique<classMenuMain>())
    , m_menuLevel(std::make_unique<classMenuLevel>())
    , m_menuSub(std::make_unique<classMenuSub>())
    , m_linkStyle(std::make_unique<classLinkStyle>())
    , m_scrollBarStyle(std::make_unique<classScrollbarStyle>())
    , m_pagesTitle(std::make_unique<classPagesTitle>())
    , m_custom(std::make_unique<classCustom>())
    , m_pagesLocked(std::make_unique<classPagesLocked>())
    , m_pageIntro(std::make_unique<classPageIntro>())
    , m_pageHome(std::make_unique<classPage>())
    , m_exportFolder(AppFolders::homeFolder(QStringLiteral("MioSito")))
    , m_groupFolder(AppFolders::homeFolder(QStringLiteral("MioLavoro")))
{
    // These two point back at the site, and Reset clears both pointers again.
    m_pagesLocked->setSite(this);
    m_pageHome->setSite(this);
    m_pageHome->setKey(classPage::HomeKey);
    m_pageHome->setChild(true);
    m_pageHome->setTitle(GetResText(3004));
    m_pageHome->setIsSingle(true);
    m_pageHome->setHidden(false);
}

classSite::~classSite() = default;

void classSite::BuildStatus(const QString &sMessage, qint16 iPercent) const
{
    if (m_buildStatus)
        m_buildStatus(sMessage, iPercent);
}

void classSite::setRenderHostMaker(RenderHostMaker maker)
{
    renderHostMaker() = std::move(maker);
}

// The host is made on first request and then kept. Without a maker the result is null, and a later
// call tries again, so a maker may be set after the site exists.
frmClass *classSite::RenderHost()
{
    if (!m_renderHost && renderHostMaker())
        m_renderHost = renderHostMaker()(*this);
    return m_renderHost.get();
}

bool classSite::Build_All(const QString &sExportFolder, const QString &sPageKeyToBuild)
{
    SiteBuilder builder(*this);
    const bool built = builder.Build_All(sExportFolder, sPageKeyToBuild);
    // Taken whether or not the build succeeded, since the builder and its list end with this call.
    m_buildFailures = builder.Failures();
    return built;
}

bool classSite::Load(const QString &sFileName)
{
    return ProjectFile(*this).Load(sFileName);
}

bool classSite::Save(const QString &sFileName)
{
    return ProjectFile(*this).Save(sFileName);
}

void classSite::GetFromFile(ByteReader &file)
{
    ProjectFile(*this).GetFromFile(file);
}

void classSite::GetFromFile_v3(ByteReader &file)
{
    ProjectFile(*this).GetFromFile_v3(file);
}

bool classSite::GroupFile()
{
    ProjectFileCollector collector(*this);
    const bool collected = collector.GroupFile();
    m_groupFailures = collector.Failures();
    return collected;
}

void classSite::LoadModelSettings()
{
    SiteBuilder::LoadModelSettings(*this);
}

QString classSite::GetModelsFolder() const
{
    return SiteBuilder::GetModelsFolder(*this);
}

// Cuts the links back to this site and empties the page list. The home page object itself stays,
// with its objects gone and no site.
void classSite::Reset()
{
    m_pagesLocked->setSite(nullptr);
    m_pageHome->Objects().Reset();
    m_pageHome->setSite(nullptr);
    m_pages.Reset();
}

template <typename Style>
void classSite::replaceStyle(std::unique_ptr<Style> &held, std::unique_ptr<Style> replacement)
{
    // The site always has every style: an empty replacement is a caller's slip.
    if (!replacement)
        throw AppError(AppError::InvalidCall);
    // The style held until now is destroyed here, so a reference a caller took to it earlier must
    // not be used afterwards.
    held = std::move(replacement);
}

void classSite::setMenuMain(std::unique_ptr<classMenuMain> style)
{
    replaceStyle(m_menuMain, std::move(style));
}

void classSite::setMenuLevel(std::unique_ptr<classMenuLevel> style)
{
    replaceStyle(m_menuLevel, std::move(style));
}

void classSite::setMenuSub(std::unique_ptr<classMenuSub> style)
{
    replaceStyle(m_menuSub, std::move(style));
}

void classSite::setLinkStyle(std::unique_ptr<classLinkStyle> style)
{
    replaceStyle(m_linkStyle, std::move(style));
}

void classSite::setScrollBarStyle(std::unique_ptr<classScrollbarStyle> style)
{
    replaceStyle(m_scrollBarStyle, std::move(style));
}

void classSite::setPagesTitle(std::unique_ptr<classPagesTitle> style)
{
    replaceStyle(m_pagesTitle, std::move(style));
}

void classSite::setCustom(std::unique_ptr<classCustom> style)
{
    replaceStyle(m_custom, std::move(style));
}
