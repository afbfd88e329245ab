/*
 * Runs an export, an upload build or a grouping from its first checks to its closing message. Each
 * run checks first, works on the shared site, shows the notices the site gathered, and only then
 * decides between failure and success. The two builds hold a guard that keeps the site's test flag
 * off until they return. A grouping saves the project after the files are copied and hands back
 * the path it saved to.
 */
#include "SiteExport.h"

#include "AppError.h"
#include "AppFolders.h"
#include "DestinationFolder.h"
#include "ErrorLog.h"
#include "FileRoutines.h"
#include "PathRoutines.h"
#include "Prompter.h"
#include "SafePath.h"
#include "ShowSiteNotices.h"
#include "Site.h"
#include "UiTexts.h"

namespace {

constexpr int TextBuildFailed = 8;
constexpr int TextFolderFailed = 10;
constexpr int TextSaveFailed = 4;
constexpr int TextExported = 1130;
constexpr int TextGrouped = 1131;
constexpr int TextFolderHoldsFiles = 1132;
constexpr int TextFolderRefused = 1151;
constexpr int TextDefaultName = 3006;

const QString ProjectExtension = QStringLiteral(".vkd");

// A message about a file or folder: its path, two carriage returns and the text.
QString aboutPath(const QString &path, int text)
{
    return path.isEmpty() ? GetResText(text) : FileMessage(path, GetResText(text));
}

// Makes the build a publishing build for as long as it runs, whatever it
// was before.
class PublishingBuild
{
public:
    // The old flag is read before it is cleared: m_wasTest is initialised in the member list, and
    // the body runs after it. The destructor puts it back on each way out, also when the build
    // throws.
    explicit PublishingBuild(Site &site) : m_site(site), m_wasTest(site.BuildTest()) { site.setBuildTest(false); }
    ~PublishingBuild() { m_site.setBuildTest(m_wasTest); }
    PublishingBuild(const PublishingBuild &) = delete;
    PublishingBuild &operator=(const PublishingBuild &) = delete;

private:
    Site &m_site;
    bool m_wasTest;
};

} // namespace

SiteExport::SiteExport(Site &site, Prompter &prompter, ReportShower showReport)
    : m_site(site)
    , m_prompter(prompter)
    , m_showReport(std::move(showReport))
{
}

bool SiteExport::MayPublish()
{
    if (const std::optional<QString> refusal = m_site.PublishingRefusal()) {
        m_prompter.warn(*refusal);
        return false;
    }
    return true;
}

bool SiteExport::MayOverwrite(const QString &folder)
{
    // The question is asked only when the folder holds files; an answer other than Ok counts as a
    // refusal.
    return !DestinationFolder::HoldsFiles(folder)
           || m_prompter.question(GetResText(TextFolderHoldsFiles), Prompter::Buttons::OkCancel) == Prompter::Answer::Ok;
}

void SiteExport::TellBuildFailed()
{
    // A failed build may still leave an empty report. The plain text is then shown, so that the
    // user learns of the failure either way.
    const BuildReport report = BuildReport::OfBuild(m_site, false);
    if (report.isEmpty())
        m_prompter.warn(GetResText(TextBuildFailed));
    else
        m_showReport(report);
}

bool SiteExport::ExportToFolder(const QString &typed)
{
    const QString folder = DestinationFolder::FromBox(typed);
    // Stored before the checks, so the site keeps the typed folder even when the export is refused
    // or cancelled.
    m_site.setExportFolder(folder);
    if (DestinationFolder::IsRefused(folder)) {
        m_prompter.warn(aboutPath(folder, TextFolderRefused));
        return false;
    }
    // The order matters to the user: a site that may not be published is turned away before the
    // question about overwriting is asked.
    if (!MayPublish() || !MayOverwrite(folder))
        return false;
    // Lives until the function returns, so the report too is made while the site counts as a
    // publishing build.
    PublishingBuild publishing(m_site);
    const bool built = m_site.Build_All(folder, QString());
    // Shown before the result is looked at, because a failed build can have notices as well.
    ShowSiteNotices(m_prompter, m_site.BuildNotices());
    if (!built) {
        TellBuildFailed();
        return false;
    }
    const BuildReport report = BuildReport::OfBuild(m_site, true);
    if (report.isEmpty())
        m_prompter.inform(GetResText(TextExported));
    else
        m_showReport(report);
    return true;
}

bool SiteExport::BuildForUpload()
{
    // Checked before the publish folder is emptied, so a refusal leaves its files as they were.
    if (!MayPublish())
        return false;
    // Nothing of an earlier build may be sent along, even when this one
    // stops before it writes.
    EmptyFolder(AppFolders::publishFolder(), false);
    PublishingBuild publishing(m_site);
    const bool built = m_site.Build_All(QString(), QString());
    ShowSiteNotices(m_prompter, m_site.BuildNotices());
    if (!built) {
        TellBuildFailed();
        return false;
    }
    const BuildReport report = BuildReport::OfBuild(m_site, true);
    if (!report.isEmpty())
        m_showReport(report);
    return true;
}

std::optional<QString> SiteExport::GroupProject(const QString &typed, const QString &projectPath)
{
    const QString folder = DestinationFolder::FromBox(typed);
    m_site.setGroupFolder(folder);
    // Cancelling here ends the grouping before a file is copied, but the site already has the new
    // group folder.
    if (!MayOverwrite(folder))
        return std::nullopt;
    bool grouped = false;
    try {
        // An exception is logged and told as a folder failure, and nothing is saved. A plain false
        // is weighed further down, together with the list of failures.
        grouped = m_site.GroupFile();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("frmMain.GroupFile"), ErrorState::from(e));
        m_prompter.warn(aboutPath(folder, TextFolderFailed));
        return std::nullopt;
    }
    ShowSiteNotices(m_prompter, m_site.GroupNotices());
    // Without failures, the folder itself could not be made (the notices
    // told the user); with them, the project goes on with the files it kept.
    if (!grouped && m_site.GroupFailures().isEmpty())
        return std::nullopt;

    const QString path = SafePath::joinUnder(folder, GroupProjectFileName(projectPath, m_site.Title()));
    // Saving comes after GroupFile, so the file is written with the site as the grouping left it.
    const SaveResult saved = m_site.Save(path);
    ShowSiteNotices(m_prompter, saved.notices);
    if (!saved) {
        m_prompter.warn(aboutPath(path, TextSaveFailed));
        return std::nullopt;
    }
    // The report also takes the characters lost in saving, so a grouping that copied every file
    // can still end with a report instead of the plain message.
    const BuildReport report = BuildReport::OfGrouping(m_site, saved.lostCharacters);
    if (report.isEmpty())
        m_prompter.inform(GetResText(TextGrouped));
    else
        m_showReport(report);
    return path;
}

QString SiteExport::GroupProjectFileName(const QString &projectPath, const QString &siteTitle)
{
    QString name = projectPath.trimmed().isEmpty() ? QString() : GetFileName(projectPath.trimmed());
    if (name.isEmpty()) {
        // Trimming only tests for a blank title; a title with text keeps its outer spaces in the
        // name.
        const QString stem = siteTitle.trimmed().isEmpty() ? GetResText(TextDefaultName) : siteTitle;
        name = stem + ProjectExtension;
    }
    // Replaced one for one, so the length stays the same: without a project path, the title "A/B"
    // first becomes "A/B.vkd" and then "A_B.vkd".
    for (QChar &each : name) {
        if (each == QLatin1Char('/') || each == QLatin1Char('\\') || each.unicode() < 0x20 || each.unicode() == 0x7F)
            each = QLatin1Char('_');
    }
    // A last check for names that the replacement does not make plain; such a name is dropped
    // whole for the default one.
    if (!SafePath::isPlainName(name))
        name = GetResText(TextDefaultName) + ProjectExtension;
    return name;
}
