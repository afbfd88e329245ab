#pragma once

#include <QString>
#include <QStringList>

class classLink;
class classLinks;
class classSite;

// Collecting a project: every file the project refers to is copied into
// the site's GroupFolder and each reference is rewritten to name the copy,
// so that the project and its files move together as one folder.  Progress
// goes out through the site's BuildStatus, ending with the empty message.
class ProjectFileCollector
{
public:
    explicit ProjectFileCollector(classSite &site) : m_site(site) {}

    // Collects the whole project.  False when the group folder cannot be
    // created (nothing is then changed) or when some file could not be
    // copied (Failures names them; their references are kept as they were).
    bool GroupFile();
    // The sources that could not be copied, in the order they were met.
    const QStringList &Failures() const { return m_failures; }

    // One reference, with the group folder current: the copy's full path; an
    // empty reference, or one that cannot be copied, comes back unchanged.
    QString Collect(const QString &reference);
    // A file link's file (other links stay as they are).
    void Collect(classLink &link);
    void Collect(classLinks &links);

private:
    void CollectSiteFiles();
    void CollectPages();

    classSite &m_site;
    QStringList m_failures;
};
