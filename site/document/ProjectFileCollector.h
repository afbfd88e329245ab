#pragma once

#include "SiteNotice.h"

#include <QString>
#include <QStringList>

#include <optional>

class Link;
class Links;
class Site;

// Collecting a project: every file the project refers to is copied into
// the site's GroupFolder and each reference is rewritten to name the copy,
// so that the project and its files move together as one folder.  Progress
// goes out through the site's BuildStatus, ending with the empty message.
class ProjectFileCollector
{
public:
    explicit ProjectFileCollector(Site &site) : m_site(site) {}

    // Collects the whole project.  False when the group folder cannot be
    // created (nothing is then changed; Notices holds the warning for the
    // person) or when some file could not be copied (Failures names them;
    // their references are kept as they were).
    bool GroupFile();
    // The sources that could not be copied, in the order they were met.
    const QStringList &Failures() const { return m_failures; }
    const SiteNotices &Notices() const { return m_notices; }

    // One reference, with the group folder current: the copy's full path, or
    // the empty reference itself; nothing when the file cannot be copied
    // (Failures then names it), so the owner can keep what it had.
    std::optional<QString> TryCollect(const QString &reference);
    // The same, for a reference that simply stays as it was on a failure.
    QString Collect(const QString &reference);
    // Page objects collect their links through the collector as they do
    // their files; the link itself knows which of its fields is a file.
    void Collect(Link &link);
    void Collect(Links &links);

private:
    void CollectSiteFiles();
    void CollectPages();

    Site &m_site;
    QStringList m_failures;
    SiteNotices m_notices;
};
