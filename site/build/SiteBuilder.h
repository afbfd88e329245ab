#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class BuildContext;
class Page;
class Site;

// Builds an open project into a static web site in one folder: the model's
// template filled, "res/main.css", the head block, the menu, one file per
// page, the reserved area and the intro page, and the model's and the
// program's shared files.  A Test build goes into the per-user scratch
// folder; an export build into a folder the user chose; an upload build
// into the scratch folder emptied first.
//
// A run never stops half-way: every error ends in a False result, the
// current folder is always given back and the last progress message is
// always the empty one.
class SiteBuilder
{
public:
    explicit SiteBuilder(Site &site);

    // Builds into sExportFolder ("" for the scratch folder), every page or
    // only the page whose Key is sPageKeyToBuild.  True when everything was
    // written; the failures stay readable afterwards.
    bool Build_All(const QString &sExportFolder, const QString &sPageKeyToBuild);
    // What could not be written or copied in the last run.
    const QStringList &Failures() const { return m_failures; }

    // The models of the site's menu type: "Models/Vertical" or
    // "Models/Horizontal" in the program folder; "" for another type.
    static QString GetModelsFolder(const Site &site);
    // The site's ContentWidth, MenuSpan and MenuHWidth and the menu styles'
    // model defaults, from the model's "Settings.ini" or the custom model.
    static void LoadModelSettings(Site &site);

private:
    static bool IsCustomModel(const Site &site);
    static QString ModelFolder(const Site &site);
    static QString SettingsFile(const Site &site);

    bool Run(const QString &sExportFolder, const QString &sPageKeyToBuild);
    bool ProjectIsBuildable() const;
    bool CreateOutputFolders(const QString &folder) const;
    void ReserveSiteNames(BuildContext &context) const;
    QString LoadModelTemplate(BuildContext &context) const;
    QString CustomModelTemplate(QString text, BuildContext &context) const;
    QString FooterNote() const;
    QString EmailLink(BuildContext &context) const;
    void BuildMainCss(BuildContext &context) const;
    QString FooterRule() const;
    void BuildHeadMeta(QString &sTemplate, BuildContext &context) const;
    bool BuildPages(const QString &sTemplate, const QString &sPageKeyToBuild, BuildContext &context) const;
    void WritePageFile(Page &page, const QString &sTemplate, BuildContext &context) const;
    void CopyModelFiles(BuildContext &context) const;
    void ReportPage(const Page &page, double fraction, int scale) const;

    Site &m_site;
    QStringList m_failures;
};
