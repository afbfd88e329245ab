#pragma once

#include "BuildContext.h"
#include "CustomModel.h"
#include "LinkStyle.h"
#include "MenuLevelStyle.h"
#include "MenuButtonStyle.h"
#include "SubMenuStyle.h"
#include "Page.h"
#include "IntroPage.h"
#include "Pages.h"
#include "ReservedArea.h"
#include "TitleBarStyle.h"
#include "ScrollbarStyle.h"
#include "SiteNotice.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ByteReader;
class RenderHost;

// What a load gives back: whether the project was read, and what the person
// is to be told about it (a stored password dropped, a keyring that does not
// answer), in order, which the caller shows whatever the outcome.
struct LoadResult
{
    bool loaded = false;
    SiteNotices notices;

    explicit operator bool() const { return loaded; }
};

// What a save gives back: whether the project was written, the texts it
// holds that Windows-1252 cannot hold whole (each as typed; the file has "?"
// for the characters it lost), which the caller shows to the user, and what
// the person is to be told about the save (a backup that could not be kept,
// a keyring that does not answer), in order, which the caller shows first.
struct SaveResult
{
    bool saved = false;
    QStringList lostCharacters;
    SiteNotices notices;

    explicit operator bool() const { return saved; }
};

// The document of one project: the site's own fields, its site-wide styles,
// the home page and the tree of menu levels and pages.  The site owns all of
// it; pages point back at the site and page objects at their page, and Reset
// breaks those back-references before the owner lets the site go.
class Site
{
public:
    // Receives the build's progress: a message and a percentage from 0 to
    // 100; every run ends with the empty message and 0.
    using BuildStatusHandler = std::function<void(const QString &sMessage, qint16 iPercent)>;
    // Lets the program's windows live while a build runs (see BuildPulse).
    using BuildPulseHandler = std::function<void()>;
    // Makes the render host for a site when the site first needs one.
    using RenderHostMaker = std::function<std::shared_ptr<::RenderHost>(Site &site)>;

    Site();
    ~Site();
    Site(const Site &) = delete;
    Site &operator=(const Site &) = delete;

    // The handler of BuildStatus; the owner sets it once.
    void setBuildStatusHandler(BuildStatusHandler handler) { m_buildStatus = std::move(handler); }
    // Raises BuildStatus: calls the handler, if any, before returning.
    void BuildStatus(const QString &sMessage, qint16 iPercent) const;
    // The handler of BuildPulse; the owner sets it once.
    void setBuildPulseHandler(BuildPulseHandler handler) { m_buildPulse = std::move(handler); }
    // Raised by the build between its long steps (each page object, each
    // picture of a gallery or a slide show), and many times a second while
    // the measuring process lays out a text, so that the program may redraw
    // its windows meanwhile; calls the handler, if any, before returning.
    void BuildPulse() const;

    // The program installs the maker at start-up; without one a site has no
    // render host, which is all a model needs.
    static void setRenderHostMaker(RenderHostMaker maker);
    // The render host, made on first use and released with the site; none
    // when no maker is installed.
    ::RenderHost *RenderHost();
    // The render host, for the work that cannot be done without one (the
    // build measures its boxes and draws its buttons with it).
    // Throws AppError InvalidCall when no maker is installed.
    ::RenderHost &RequiredRenderHost();

    // The reserved area and the intro page, made with the site.
    ReservedArea &PagesLocked() { return *m_pagesLocked; }
    const ReservedArea &PagesLocked() const { return *m_pagesLocked; }
    IntroPage &PageIntro() { return *m_pageIntro; }
    const IntroPage &PageIntro() const { return *m_pageIntro; }

    // Builds the site into sExportFolder ("" for the scratch folder in a
    // test build, for the emptied publish folder otherwise): every
    // page, or only the one whose Key is sPageKeyToBuild.  True unless the
    // site itself could not be written whole; BuildFailures then tells what
    // broke it, and BuildWarnings, after any build, the files the project
    // refers to that could not be copied or loaded and the files that lost
    // characters, each with its kind (BuildContext).
    [[nodiscard]] bool Build_All(const QString &sExportFolder, const QString &sPageKeyToBuild);
    QStringList BuildFailures() const;
    // The same failures, each with its cause where the build knows it.
    const QList<BuildContext::Failure> &BuildFailuresWithCauses() const { return m_buildFailures; }
    const QList<BuildContext::Warning> &BuildWarnings() const { return m_buildWarnings; }
    // What the person is to be told about the last build, in order (see
    // SiteBuilder::Notices), for the caller to show before anything else.
    const SiteNotices &BuildNotices() const { return m_buildNotices; }
    // Why an export or upload build may not publish the site as it stands,
    // as the text to show the user; nothing when it may.  A site with pages
    // of the reserved area is not published while the administrator's
    // password is empty or still the built-in default password of the
    // settings file, which anybody who knows the program knows.  A test
    // build stays on this machine and is never refused.  The wizard asks
    // before it starts an export or an FTP build; Build_All asks again.
    [[nodiscard]] std::optional<QString> PublishingRefusal() const;
    // Whether a page of the site, the home page included, is of the
    // reserved area: only then does a visitor reach the login page.
    bool HasReservedPages() const;
    // The project file: Load reads sFileName into this site, which must be
    // newly created; Save writes the whole project, leaving the old file as
    // the backup.  False after a log line on failure.
    [[nodiscard]] LoadResult Load(const QString &sFileName);
    [[nodiscard]] SaveResult Save(const QString &sFileName);
    // The site record of the current and of the previous layout, read from a
    // file positioned after the header.
    void GetFromFile(ByteReader &file);
    void GetFromFile_v3(ByteReader &file);
    // Copies every file the project refers to into GroupFolder and points
    // each reference at its copy.  False when the folder cannot be created
    // (GroupNotices then holds the warning, for the caller to show) or a
    // file could not be copied (GroupFailures then names those files).
    bool GroupFile();
    const QStringList &GroupFailures() const { return m_groupFailures; }
    const SiteNotices &GroupNotices() const { return m_groupNotices; }

    // The widths and menu defaults of the chosen model.
    void LoadModelSettings();
    // The models of the site's menu type; "" for an unknown type.
    QString GetModelsFolder() const;

    // The style element of a page that plays no transition of its own, on
    // lines of its own: in a site where some page plays one, every page the
    // site writes (its login and entry pages and its forms' answers too)
    // lets the browser into transitions with nothing played, since a
    // browser plays one between two pages only when both let it and
    // reports an error leaving a page that does for one that does not; ""
    // in a site without transitions.
    QString StillTransitionStyle() const;

    Page &PageHome() { return *m_pageHome; }
    const Page &PageHome() const { return *m_pageHome; }
    ::Pages &Pages() { return m_pages; }
    const ::Pages &Pages() const { return m_pages; }

    // The keys of the pages the project's links and forms name, the reserved
    // area's registration page among them, also keys of pages deleted since
    // (which the build reports): the page map keeps them off new pages.
    QStringList NamedPageKeys() const;

    // The page map is taking these pages out of the site; they are still in
    // it while it tells.  Every page object that names one of them (a link,
    // a form's confirmation page) is built again at the next Test, which then
    // leads nowhere instead of to the page's old file; and the site keeps
    // each page's name for the build report (DeletedPageName).
    void NotePagesDeleted(const QList<const Page *> &pages);
    // How the build report names a page that is gone: as the page picker
    // named it (its place in the map, titles joined by "\") when it was
    // deleted since the project was opened or the project file kept its
    // name, else by its key, which is all a form, the reserved area or a
    // slide-show link stores of it.
    QString DeletedPageName(const QString &key) const;
    // The names of the deleted pages that the project still names, the
    // key and then the name of each, in the order of the keys: what the
    // project file keeps of DeletedPageName.
    using DeletedPageNames = QList<std::pair<QString, QString>>;
    DeletedPageNames NamesOfDeletedPages() const;
    // Takes the names the project file kept, as NamesOfDeletedPages gave them.
    void KeepDeletedPageNames(const DeletedPageNames &names);

    // Detaches the home page's objects, the home page and every page from the
    // site and drops the pages.  The styles and the home page stay; the site
    // is not fit for a build afterwards.
    void Reset();

    const QString &Title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    const QString &AuthorName() const { return m_authorName; }
    void setAuthorName(const QString &name) { m_authorName = name; }
    const QString &AuthorEmail() const { return m_authorEmail; }
    void setAuthorEmail(const QString &email) { m_authorEmail = email; }
    const QString &Description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    const QString &Keywords() const { return m_keywords; }
    void setKeywords(const QString &keywords) { m_keywords = keywords; }
    // The footer note.
    const QString &Note() const { return m_note; }
    void setNote(const QString &note) { m_note = note; }
    // Path of the site's icon file.
    const QString &Icon() const { return m_icon; }
    void setIcon(const QString &icon) { m_icon = icon; }
    // 0 vertical menu, 1 horizontal menu.
    qint32 MenuType() const { return m_menuType; }
    void setMenuType(qint32 menuType) { m_menuType = menuType; }
    // Folder name of the graphic model; text 3024 names the custom model.
    const QString &ModelPath() const { return m_modelPath; }
    void setModelPath(const QString &path) { m_modelPath = path; }
    // Colour-variant subfolder of the model.
    const QString &ModelColor() const { return m_modelColor; }
    void setModelColor(const QString &color) { m_modelColor = color; }

    // Set from the chosen model only; 0 until then.
    qint16 ContentWidth() const { return m_contentWidth; }
    qint16 MenuHWidth() const { return m_menuHWidth; }
    qint16 MenuSpan() const { return m_menuSpan; }
    // Only the loading of the model's settings calls this.
    void SetModelWidths(qint16 contentWidth, qint16 menuHWidth, qint16 menuSpan)
    {
        m_contentWidth = contentWidth;
        m_menuHWidth = menuHWidth;
        m_menuSpan = menuSpan;
    }

    const QString &ExportFolder() const { return m_exportFolder; }
    void setExportFolder(const QString &folder) { m_exportFolder = folder; }
    const QString &GroupFolder() const { return m_groupFolder; }
    void setGroupFolder(const QString &folder) { m_groupFolder = folder; }
    // Everything is regenerated at the next build; a successful build clears it.
    bool ReBuild() const { return m_reBuild; }
    void setReBuild(bool reBuild) { m_reBuild = reBuild; }
    // The running build is a test (preview) build.
    bool BuildTest() const { return m_buildTest; }
    void setBuildTest(bool buildTest) { m_buildTest = buildTest; }

    // The site-wide styles; the main menu's and the levels' can be replaced
    // by another instance.
    MenuButtonStyle &MenuMain() { return *m_menuMain; }
    const MenuButtonStyle &MenuMain() const { return *m_menuMain; }
    void setMenuMain(std::unique_ptr<MenuButtonStyle> style);
    MenuLevelStyle &MenuLevel() { return *m_menuLevel; }
    const MenuLevelStyle &MenuLevel() const { return *m_menuLevel; }
    void setMenuLevel(std::unique_ptr<MenuLevelStyle> style);
    SubMenuStyle &MenuSub() { return *m_menuSub; }
    const SubMenuStyle &MenuSub() const { return *m_menuSub; }
    ::LinkStyle &LinkStyle() { return *m_linkStyle; }
    const ::LinkStyle &LinkStyle() const { return *m_linkStyle; }
    ScrollbarStyle &ScrollBarStyle() { return *m_scrollBarStyle; }
    const ScrollbarStyle &ScrollBarStyle() const { return *m_scrollBarStyle; }
    TitleBarStyle &PagesTitle() { return *m_pagesTitle; }
    const TitleBarStyle &PagesTitle() const { return *m_pagesTitle; }
    CustomModel &Custom() { return *m_custom; }
    const CustomModel &Custom() const { return *m_custom; }

    const QString &FTPAddress() const { return m_ftpAddress; }
    void setFTPAddress(const QString &address) { m_ftpAddress = address; }
    const QString &FTPLogin() const { return m_ftpLogin; }
    void setFTPLogin(const QString &login) { m_ftpLogin = login; }
    // The FTP password is kept (in the desktop keyring, never in the file).
    bool FTPSavePassword() const { return m_ftpSavePassword; }
    void setFTPSavePassword(bool save) { m_ftpSavePassword = save; }
    const QString &FTPPassword() const { return m_ftpPassword; }
    void setFTPPassword(const QString &password) { m_ftpPassword = password; }
    // The keyring entry that holds this project's FTP password, as the last
    // load or save left it; "" when there is none.  Working state of the
    // project file, never saved: a save removes that entry (and only that
    // one) when the password is no longer to be kept or belongs to another
    // login or address now.
    const QString &FTPKeptPasswordKey() const { return m_ftpKeptPasswordKey; }
    void setFTPKeptPasswordKey(const QString &key) { m_ftpKeptPasswordKey = key; }

private:
    template <typename Style>
    static void replaceStyle(std::unique_ptr<Style> &held, std::unique_ptr<Style> replacement);

    // Created in this order with the site.
    std::unique_ptr<MenuButtonStyle> m_menuMain;
    std::unique_ptr<MenuLevelStyle> m_menuLevel;
    std::unique_ptr<SubMenuStyle> m_menuSub;
    std::unique_ptr<::LinkStyle> m_linkStyle;
    std::unique_ptr<ScrollbarStyle> m_scrollBarStyle;
    std::unique_ptr<TitleBarStyle> m_pagesTitle;
    std::unique_ptr<CustomModel> m_custom;
    std::unique_ptr<ReservedArea> m_pagesLocked;
    std::unique_ptr<IntroPage> m_pageIntro;
    std::unique_ptr<Page> m_pageHome;
    ::Pages m_pages;

    QString m_title;
    QString m_authorName;
    QString m_authorEmail;
    QString m_description;
    QString m_keywords;
    QString m_note;
    QString m_icon;
    qint32 m_menuType = 0;
    QString m_modelPath;
    QString m_modelColor;
    QString m_exportFolder;
    QString m_groupFolder;
    QString m_ftpAddress;
    QString m_ftpLogin;
    bool m_ftpSavePassword = false;
    QString m_ftpPassword;
    QString m_ftpKeptPasswordKey;
    bool m_reBuild = true;
    qint16 m_contentWidth = 0;
    qint16 m_menuHWidth = 0;
    qint16 m_menuSpan = 0;
    bool m_buildTest = false;

    QList<BuildContext::Failure> m_buildFailures;
    QList<BuildContext::Warning> m_buildWarnings;
    SiteNotices m_buildNotices;
    QStringList m_groupFailures;
    SiteNotices m_groupNotices;
    // Case-folded key to name, of the pages deleted since the project was
    // opened and of those the project file kept.
    QHash<QString, QString> m_deletedPageNames;
    BuildStatusHandler m_buildStatus;
    BuildPulseHandler m_buildPulse;
    // Last, so it goes before the pages and styles it may draw for.
    std::shared_ptr<::RenderHost> m_renderHost;
};
