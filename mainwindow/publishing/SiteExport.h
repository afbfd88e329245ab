#pragma once

#include "BuildReport.h"

#include <QString>
#include <functional>
#include <optional>

class Prompter;
class Site;

// The three roads out of the wizard, without their widgets: the export of
// the site into a folder (panel 8), the build for an upload into the
// publish folder (panel 9 with Internet chosen) and the grouping of the
// project with every file it refers to into one folder (panel 12).  Each
// asks and tells through the prompter; a build or a grouping that did not
// go wholly well ends with its report instead of the plain success message.
class SiteExport
{
public:
    using ReportShower = std::function<void(const BuildReport &report)>;

    SiteExport(Site &site, Prompter &prompter, ReportShower showReport);

    // Leaving panel 8 forward: the folder as typed becomes the site's
    // ExportFolder; a folder that may not receive an export is refused
    // (DestinationFolder::IsRefused), so is a site that may not be
    // published; ordinary files in the folder ask 1132 first.  The whole
    // site is built there for publishing: text 1130 (or the report) and
    // true; a failed build shows what failed (text 8) and gives false.
    [[nodiscard]] bool ExportToFolder(const QString &typed);

    // Leaving panel 9 forward with Internet chosen: the publish folder is
    // emptied and the whole site built into it for the upload.  A site that
    // may not be published, or a failed build (text 8 and what failed),
    // gives false: the upload must not start.
    [[nodiscard]] bool BuildForUpload();

    // Leaving panel 12 forward: the folder as typed becomes the site's
    // GroupFolder (1132 first when files lie in it), every file the project
    // refers to is copied there and the project saved there under
    // GroupProjectFileName.  The saved project's path, after text 1131 (or
    // the report of the files that could not be copied, whose references
    // stay as they were); nothing when the folder could not be made, the
    // user cancelled, or the project could not be saved (an error says so).
    [[nodiscard]] std::optional<QString> GroupProject(const QString &typed, const QString &projectPath);

    // The grouped project's file name: the file name of the project's path,
    // else the site's title, else "MioSito", the last two with ".vkd"; made
    // one plain name (separators and control characters become "_").
    static QString GroupProjectFileName(const QString &projectPath, const QString &siteTitle);

private:
    bool MayPublish();
    bool MayOverwrite(const QString &folder);
    void TellBuildFailed();

    Site &m_site;
    Prompter &m_prompter;
    ReportShower m_showReport;
};
