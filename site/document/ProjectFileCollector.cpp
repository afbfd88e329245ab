/*
 * Copies the files a site refers to into its group folder and points the references at the copies.
 * GroupFile makes the folder current, then walks the site's own images and sounds, the home page
 * and the other pages; pages hand their references back to this collector. Each reference ends in
 * TryCollect, which notes a failed copy and lets the walk go on, so one run gathers all such
 * failures. The site keeps the failures and notices once the run returns.
 */
#include "ProjectFileCollector.h"

#include "AppError.h"
#include "CurrentFolder.h"
#include "FileRoutines.h"
#include "Numeric.h"
#include "UiTexts.h"
#include "Links.h"
#include "Site.h"

namespace {

constexpr int PageStatusText = 5002;

QString pageStatus(const Page &page)
{
    return GetResText(PageStatusText) + QLatin1Char(' ') + page.Title();
}

} // namespace

bool ProjectFileCollector::GroupFile()
{
    m_failures.clear();
    m_notices.clear();
    // Without the folder nothing is collected: the result is false with a notice, while the
    // failures list stays empty.
    if (const QString failure = CreatePathFailure(m_site.GroupFolder()); !failure.isEmpty()) {
        m_notices.append({SiteNotice::Kind::Warning, failure});
        return false;
    }
    // The group folder is current only while collecting runs: every copy's
    // path is absolute, so nothing after it depends on the folder.
    CurrentFolderScope inGroupFolder(m_site.GroupFolder());
    if (!inGroupFolder.changed())
        throw AppError(AppError::PathNotFound);
    CollectSiteFiles();
    CollectPages();
    m_site.BuildStatus(QString(), 0);
    return m_failures.isEmpty();
}

void ProjectFileCollector::CollectSiteFiles()
{
    m_site.setIcon(Collect(m_site.Icon()));
    m_site.MenuSub().setBullet(Collect(m_site.MenuSub().Bullet()));
    m_site.LinkStyle().setIcon(Collect(m_site.LinkStyle().Icon()));

    CustomModel &custom = m_site.Custom();
    custom.setBodyImage(Collect(custom.BodyImage()));
    custom.setBottomImage(Collect(custom.BottomImage()));
    custom.setMainImage(Collect(custom.MainImage()));
    custom.setMenuImage(Collect(custom.MenuImage()));
    custom.setTopImage(Collect(custom.TopImage()));

    IntroPage &intro = m_site.PageIntro();
    intro.setFileName(Collect(intro.FileName()));
    intro.setSound(Collect(intro.Sound()));
    for (int language = 0; language < IntroPage::LanguageCount; ++language)
        intro.setLangFile(language, Collect(intro.LangFile(language)));
}

void ProjectFileCollector::CollectPages()
{
    const qint32 pageCount = m_site.Pages().Count();
    // A double, so the divisions below keep their fractions. With four pages steps is 5: the home
    // page reports 18, the others 20, 40, 60 and 80.
    const double steps = pageCount + 1;
    m_site.PageHome().GroupFile(*this);
    m_site.BuildStatus(pageStatus(m_site.PageHome()), Numeric::toInt16(1 / steps * 90));
    qint32 done = 0;
    for (Page &page : m_site.Pages()) {
        page.GroupFile(*this);
        ++done;
        m_site.BuildStatus(pageStatus(page), Numeric::toInt16(done / steps * 100));
    }
}

std::optional<QString> ProjectFileCollector::TryCollect(const QString &reference)
{
    // No file is named, so this counts as success and not as a failed copy.
    if (reference.isEmpty())
        return reference;
    const QString copy = FileUniqueCopy(reference);
    if (copy.isEmpty()) {
        m_failures << reference;
        return std::nullopt;
    }
    return copy;
}

QString ProjectFileCollector::Collect(const QString &reference)
{
    // After a failed copy the old reference stays in place.
    return TryCollect(reference).value_or(reference);
}

void ProjectFileCollector::Collect(Link &link)
{
    link.GroupFile(*this);
}

void ProjectFileCollector::Collect(Links &links)
{
    for (Link &link : links)
        link.GroupFile(*this);
}

// The doors of the site and of a link to collecting.

bool Site::GroupFile()
{
    ProjectFileCollector collector(*this);
    const bool collected = collector.GroupFile();
    // The collector ends with this call, so its lists are copied out first.
    m_groupFailures = collector.Failures();
    m_groupNotices = collector.Notices();
    return collected;
}

void Link::GroupFile(ProjectFileCollector &collector)
{
    if (m_action != File)
        return;
    const std::optional<QString> copy = collector.TryCollect(field(1));
    // The failure is already noted, and the link keeps its data untouched.
    if (!copy)
        return;
    // Only field 1 is the file; fields 2 to 5 are read from the old data before it is overwritten,
    // so "a|b|c|d|e" becomes "copy|b|c|d|e".
    QStringList fields = {*copy};
    for (int n = 2; n <= 5; ++n)
        fields << field(n);
    m_data = fields.join(QLatin1Char('|'));
}
