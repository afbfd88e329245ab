#pragma once

#include "BuildContext.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class BuildRecord;
class Page;
class PageTransition;
class Site;

// Builds an open project into a static web site in one folder: the model's
// template filled, "res/main.css", the head block, the menu, one file per
// page, the reserved area and the intro page, and the model's and the
// program's shared files.  A Test build goes into the per-user scratch
// folder; an export build into a folder the user chose; an upload build
// into the per-user publish folder emptied first.
//
// A run never stops half-way: every error ends in a False result, the
// current folder is always given back and the last progress message is
// always the empty one.
class SiteBuilder
{
public:
    explicit SiteBuilder(Site &site);

    // Builds into sExportFolder ("" for the scratch folder when testing, the
    // publish folder when building for an upload), every page or
    // only the page whose Key is sPageKeyToBuild.  True unless the site
    // itself could not be written whole (see BuildContext): files the
    // project refers to that could not be copied are only warnings.  An
    // export or upload build of a site that may not be published
    // (Site::PublishingRefusal) is refused with its reason before anything
    // is written.
    bool Build_All(const QString &sExportFolder, const QString &sPageKeyToBuild);
    // What broke the site in the last run, and what it goes without.
    const QList<BuildContext::Failure> &Failures() const { return m_failures; }
    const QList<BuildContext::Warning> &Warnings() const { return m_warnings; }
    // What the person is to be told about the last run, in the order it
    // came: a model that could not be used, a refused publishing, a menu
    // that cut entries off, an account of the reserved area left out.
    const SiteNotices &Notices() const { return m_notices; }

    // The models of the site's menu type: "Models/Vertical" or
    // "Models/Horizontal" in the program folder; "" for another type.
    static QString GetModelsFolder(const Site &site);
    // The site's ContentWidth, MenuSpan and MenuHWidth and the menu styles'
    // model defaults, from the model's "Settings.ini" or the custom model.
    static void LoadModelSettings(Site &site);
    // The MenuHWidth that LoadModelSettings would give the site's model with
    // the menu of menuType, the site left as it is.
    static qint16 ModelMenuHWidth(const Site &site, qint32 menuType);

private:
    static bool IsCustomModel(const Site &site);
    static QString ModelsFolderOf(qint32 menuType);
    static QString ModelFolder(const Site &site);
    static QString ModelFolder(const Site &site, qint32 menuType);
    static QString SettingsFile(const Site &site);
    static QString SettingsFile(const Site &site, qint32 menuType);

    bool Run(const QString &sExportFolder, const QString &sPageKeyToBuild);
    bool ProjectIsBuildable() const;
    // The folder with its images and res.  A folder that cannot be made
    // leaves its warning in the notices and its path with the cause in the
    // failures (the build's report names both): false.
    bool CreateOutputFolders(const QString &folder);
    void TakeProblems(const BuildContext &context);
    // A run that stops before the site is built: the reason is a failure
    // and the warning the person is shown.
    void Refuse(const QString &reason);
    // The record of the last build of this kind into the output folder: a
    // Test's in its folder, an export's in the per-user folder, an upload's
    // beside the publish folder, which is sent whole.
    static BuildRecord ReadRecord(const BuildContext &context);
    static bool WriteRecord(const BuildRecord &record, const BuildContext &context);
    // Writes the record of this build where ReadRecord finds it.
    void KeepRecord(const BuildRecord &previous, bool wholeSite, BuildContext &context) const;
    // The Test folder's files by page, this Test's added to the record's.
    // The files of the pages the site no longer holds leave the folder, so
    // that a Test never shows a page that is gone: only what the builds
    // wrote for those pages, within the folder, and nothing a page still
    // held shows.
    QHash<QString, QSet<QString>> KeepTestPageFiles(const BuildRecord &previous, const BuildContext &context) const;
    // "index.html": written in an export or upload, and in a Test when the
    // intro page changed or a file it shows changed on disk since the last
    // Test; else the rows of its last build are given again.
    void BuildIntroPage(BuildContext &context) const;
    void ReserveSiteNames(BuildContext &context) const;
    void ClaimProjectNames(BuildContext &context) const;
    static void ClaimPageNames(Page &page, BuildContext &context);
    void ClaimCustomModelNames(BuildContext &context) const;
    // Declares the faces of the font families the site names, in
    // "res/fonts.css", and copies their files and licences into the site;
    // a Test of one page keeps those the others name.
    void WriteWebFonts(bool wholeSite, BuildContext &context) const;
    void WriteServerSettings(BuildContext &context) const;
    QString TemplateFile() const;
    QString LoadModelTemplate(BuildContext &context) const;
    QString CustomModelTemplate(QString text, BuildContext &context) const;
    QString FooterNote() const;
    QString EmailLink(BuildContext &context) const;
    void BuildMainCss(BuildContext &context) const;
    QString FooterRule() const;
    void BuildHeadMeta(QString &sTemplate, BuildContext &context) const;
    // The filled model template the pages are written in, and the one their
    // typed HTML is measured in (see BuildMenu).
    struct PageTemplates
    {
        QString written;
        QString measured;
    };
    bool BuildPages(const PageTemplates &templates, const QString &sPageKeyToBuild, BuildContext &context) const;
    void WritePageFile(Page &page, const PageTemplates &templates, BuildContext &context) const;
    // The style element that plays a page's transition in current
    // browsers, on lines of its own after the meta tag; "" in a site
    // without transitions.
    QString TransitionStyle(const PageTransition &effect) const;
    // The filled template with the head of a page without a transition of
    // its own, for the reserved area's login page.
    QString LoginPageTemplate(QString pageTemplate) const;
    // The model's style sheets, written before the pages; its other files,
    // copied after them.
    void WriteModelStyleSheets(BuildContext &context) const;
    void CopyModelFiles(BuildContext &context) const;
    static bool IsStyleSheet(const QFileInfo &file);
    void ReportPage(const Page &page, double fraction, int scale) const;

    Site &m_site;
    QList<BuildContext::Failure> m_failures;
    QList<BuildContext::Warning> m_warnings;
    SiteNotices m_notices;
};
