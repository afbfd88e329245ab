#include "SiteBuilder.h"

#include "AppError.h"
#include "AppFolders.h"
#include "BuildContext.h"
#include "BuildRecord.h"
#include "CurrentFolder.h"
#include "ErrorLog.h"
#include "FileRoutines.h"
#include "IniFile.h"
#include "Link.h"
#include "MenuBuilder.h"
#include "ModelSettings.h"
#include "Numeric.h"
#include "PathRoutines.h"
#include "PhpLiteral.h"
#include "PluginAddresses.h"
#include "SiteAddress.h"
#include "SiteValidation.h"
#include "StringRoutines.h"
#include "StyleText.h"
#include "TypedHtmlStyle.h"
#include "UiTexts.h"
#include "WebFonts.h"
#include "WhileMeasuring.h"
#include "Page.h"
#include "PageObject.h"
#include "IntroPage.h"
#include "Pages.h"
#include "ReservedArea.h"
#include "Site.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {


constexpr int TextModelFailed = 5;
constexpr int TextCustomModel = 3024;
constexpr int TextBuildingMenu = 5000;
constexpr int TextCopyingModel = 5001;
constexpr int TextBuildingPage = 5002;

// The settings file that Apache and the servers that follow it read in a
// folder; elsewhere it is a file nobody serves.
constexpr char ServerSettingsFile[] = ".htaccess";

const QString ProgramTitle = QStringLiteral("Lumbra");
const QString MakerAddress = QStringLiteral("https://lumbra.example");

// The last message of every run, sent however the run ended, after the
// current folder has been given back.
class EndOfBuild
{
public:
    explicit EndOfBuild(const Site &site) : m_site(site) {}
    ~EndOfBuild()
    {
        try {
            m_site.BuildStatus(QString(), 0);
        } catch (...) {
            WriteLog(QStringLiteral("Site.Build_All: the final status could not be shown"));
        }
    }
    EndOfBuild(const EndOfBuild &) = delete;
    EndOfBuild &operator=(const EndOfBuild &) = delete;

private:
    const Site &m_site;
};

// Hands the context's notices on when the run ends, however it ends: what
// the menu or the reserved area had to say reaches the person even when a
// later step stops the build.
class NoticesHandedOn
{
public:
    NoticesHandedOn(const BuildContext &context, SiteNotices &into) : m_context(context), m_into(into) {}
    ~NoticesHandedOn() { m_into.append(m_context.notices()); }
    NoticesHandedOn(const NoticesHandedOn &) = delete;
    NoticesHandedOn &operator=(const NoticesHandedOn &) = delete;

private:
    const BuildContext &m_context;
    SiteNotices &m_into;
};

// The day of the build as "dd mmm yyyy" in Italian, like the rest of the
// site and the date its pages show live, whatever the system's language.
QString BuildDay()
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(QDate::currentDate(), QStringLiteral("dd MMM yyyy"));
}

// A background attribute of the custom model: the area's picture when its
// type asks for one and it is set, its colour otherwise, and also when the
// picture was left out or its copy failed: the site does not hold it (the
// build report tells why), so the page names it nowhere.
QString BackgroundAttribute(qint16 type, const QString &image, Colour colour, BuildContext &context)
{
    if (type == CustomModel::ImageBackground && !image.isEmpty()) {
        const BuildContext::Copy copy =
            context.copyPictureIntoSite(image, QStringLiteral("images"), BuildContext::WarningKind::ModelPicture);
        if (!copy.error)
            return QStringLiteral(" background=\"") + copy.relative + QLatin1Char('"');
    }
    return QStringLiteral(" bgcolor=\"") + ColorToHTML(colour) + QLatin1Char('"');
}

QString FontStyleAttribute(const Font &font, Colour colour)
{
    return QStringLiteral("color:") + ColorToHTML(colour) + QStringLiteral("; font:") + WholePoints(font)
           + QStringLiteral("pt ") + font.name + QLatin1Char(';');
}

QString FlashTopBlock(const QString &movie)
{
    const QStringList lines{
        QStringLiteral("<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"")
            + QLatin1String(PluginAddresses::FlashCodebase)
            + QStringLiteral("#version=6,0,0,0\" width = \"100%\" height = \"100%\" id=\"index\" align=\"absmiddle\">"),
        QStringLiteral("<param name=\"menu\" value=\"false\">"),
        QStringLiteral("<param name=\"movie\" value=\"") + movie + QStringLiteral("\">"),
        QStringLiteral("<param name=\"quality\" value=\"high\">"),
        QStringLiteral("<param name=\"wmode\" value=\"opaque\">"),
        QStringLiteral("<embed src=\"") + movie
            + QStringLiteral("\" quality=\"high\" width = \"100%\" height = \"100%\" name=\"index\" align=\"absmiddle\" "
                             "type=\"application/x-shockwave-flash\" pluginspage=\"")
            + QLatin1String(PluginAddresses::FlashPluginsPage) + QStringLiteral("\" menu=\"false\">"),
        QStringLiteral("</embed>"),
        QStringLiteral("</object>"),
    };
    return lines.join(CRLF);
}

// The PHP block in front of a reserved page of a published site.
QString ReservedPagePrologue(const QString &fileName)
{
    return QStringLiteral("<?php") + CRLF + QStringLiteral("$JumpPage = ") + PhpSingleQuoted(fileName)
           + QLatin1Char(';') + CRLF + QStringLiteral("include 'res/lock.php';") + CRLF + QStringLiteral("?>") + CRLF
           + CRLF;
}

// The name of a colour variant's folder: "#" and six hexadecimal digits.
bool IsVariantName(const QString &name)
{
    static const QRegularExpression variantName(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return variantName.match(name).hasMatch();
}

// The files of a colour variant that go into "images": plain files, not the
// variant's preview.  No variant ("") has none: the model folder's own
// template and settings are no pictures of the site.
QFileInfoList VariantFiles(const QString &modelFolder, const QString &colour)
{
    QFileInfoList files;
    if (colour.isEmpty())
        return files;
    const QDir variant(modelFolder + QLatin1Char('/') + colour);
    for (const QFileInfo &file : variant.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        if (file.fileName() != QLatin1String("QxPrev.jpg"))
            files.append(file);
    }
    return files;
}

// The drop-down levels' arrow, which "res/settings.js" names in every site:
// a colour variant brings its own, and a site without one (the custom
// model, a model without variants) takes the program's.
const QString LevelArrow = QStringLiteral("ar_menu0.gif");

bool BringsLevelArrow(const QFileInfoList &variantFiles)
{
    return std::any_of(variantFiles.cbegin(), variantFiles.cend(), [](const QFileInfo &file) {
        return file.fileName().compare(LevelArrow, Qt::CaseInsensitive) == 0;
    });
}

// Whether the model comes in colour variants, one of which must be chosen.
bool HasVariants(const QString &modelFolder)
{
    const QStringList folders = QDir(modelFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::any_of(folders.cbegin(), folders.cend(), IsVariantName);
}

// The page that a page's typed HTML is measured in keeps no picture around
// its boxes: none changes a box's height, and each would hold the measure
// until the browsers had it (Firefox holds the page's load up to a tenth of
// a second for one).
QString WithoutPictures(QString frame)
{
    static const QRegularExpression pictures(QStringLiteral("<img\\b[^>]*>|\\sbackground=\"[^\"]*\""),
                                             QRegularExpression::CaseInsensitiveOption);
    return frame.remove(pictures);
}

} // namespace

SiteBuilder::SiteBuilder(Site &site)
    : m_site(site)
{
}

QString SiteBuilder::GetModelsFolder(const Site &site)
{
    return ModelsFolderOf(site.MenuType());
}

QString SiteBuilder::ModelsFolderOf(qint32 menuType)
{
    switch (menuType) {
    case 0: return AppFolders::programFolder() + QStringLiteral("/Models/Vertical");
    case 1: return AppFolders::programFolder() + QStringLiteral("/Models/Horizontal");
    default: return QString();
    }
}

bool SiteBuilder::IsCustomModel(const Site &site)
{
    return site.ModelPath() == GetResText(TextCustomModel);
}

QString SiteBuilder::ModelFolder(const Site &site)
{
    return ModelFolder(site, site.MenuType());
}

QString SiteBuilder::ModelFolder(const Site &site, qint32 menuType)
{
    // A project made on Windows names its model with "\" separators.
    QString path = site.ModelPath();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return ModelsFolderOf(menuType) + QLatin1Char('/') + path;
}

QString SiteBuilder::SettingsFile(const Site &site)
{
    return SettingsFile(site, site.MenuType());
}

QString SiteBuilder::SettingsFile(const Site &site, qint32 menuType)
{
    return ModelFolder(site, menuType) + QStringLiteral("/Settings.ini");
}

qint16 SiteBuilder::ModelMenuHWidth(const Site &site, qint32 menuType)
{
    if (IsCustomModel(site))
        return Numeric::toInt16(site.Custom().TopWidth() - 20);
    return ReadIniWholeNumber(QStringLiteral("Model"), QStringLiteral("MenuHWidth"), QStringLiteral("756"), 4,
                              SettingsFile(site, menuType));
}

void SiteBuilder::LoadModelSettings(Site &site)
{
    QString settings;
    if (IsCustomModel(site)) {
        const qint32 topWidth = site.Custom().TopWidth();
        const qint32 menuRoom = site.MenuType() == 1 ? 0 : 125;
        site.SetModelWidths(Numeric::toInt16(topWidth - menuRoom - 20), ModelMenuHWidth(site, site.MenuType()), 5);
    } else {
        settings = SettingsFile(site);
        const QString section = QStringLiteral("Model");
        site.SetModelWidths(ReadIniWholeNumber(section, QStringLiteral("ContentWidth"), QStringLiteral("776"), 4, settings),
                            ModelMenuHWidth(site, site.MenuType()),
                            ReadIniWholeNumber(section, QStringLiteral("MenuSpan"), QStringLiteral("0"), 4, settings));
    }
    site.MenuMain().LoadSettings(settings);
    site.MenuLevel().LoadSettings(settings);
    site.MenuSub().LoadSettings(settings);
}

bool SiteBuilder::Build_All(const QString &sExportFolder, const QString &sPageKeyToBuild)
{
    m_failures.clear();
    m_warnings.clear();
    m_notices.clear();
    EndOfBuild endOfBuild(m_site);
    // A text the measuring process takes long over holds up the build, not
    // the windows: they live meanwhile as between the build's steps.
    const WhileMeasuring pulsing([this] { m_site.BuildPulse(); });
    try {
        return Run(sExportFolder, sPageKeyToBuild);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Site.Build_All"), ErrorState::from(e));
        m_failures.append({QString::fromUtf8(e.what())});
        return false;
    }
}

bool SiteBuilder::ProjectIsBuildable() const
{
    // What the project file names must not lead the build outside the
    // program's models or the output folder.
    const QString models = QFileInfo(GetModelsFolder(m_site)).canonicalFilePath();
    const QString model = QFileInfo(ModelFolder(m_site)).canonicalFilePath();
    if (models.isEmpty() || IsBlank(m_site.ModelPath()) || !model.startsWith(models + QLatin1Char('/')))
        return false;
    const QString colour = m_site.ModelColor();
    if (!colour.isEmpty() && (!IsVariantName(colour) || !QFileInfo(model + QLatin1Char('/') + colour).isDir()))
        return false;
    // A model of colour variants is built in one of them; only the custom
    // model and the models without variants go without.
    if (colour.isEmpty() && !IsCustomModel(m_site) && HasVariants(model))
        return false;
    if (!IsValidPageKey(m_site.PageHome().Key()))
        return false;
    for (const Page &page : m_site.Pages()) {
        if (!IsValidPageKey(page.Key()))
            return false;
    }
    return true;
}

bool SiteBuilder::CreateOutputFolders(const QString &folder)
{
    for (const QString &path : {folder, folder + QStringLiteral("/images"), folder + QStringLiteral("/res")}) {
        if (const std::optional<PathFailure> failure = MakePath(path)) {
            m_notices.append({SiteNotice::Kind::Warning, failure->warning});
            m_failures.append({path, failure->cause});
            return false;
        }
    }
    return true;
}

bool SiteBuilder::Run(const QString &sExportFolder, const QString &sPageKeyToBuild)
{
    m_site.BuildStatus(GetResText(TextBuildingMenu), 0);
    const bool upload = sExportFolder.isEmpty() && !m_site.BuildTest();
    const QString folder = !sExportFolder.isEmpty() ? sExportFolder
                           : upload                 ? AppFolders::publishFolder()
                                                    : AppFolders::scratchFolder();
    if (!ProjectIsBuildable()) {
        WriteLog(QStringLiteral("Site.Build_All: model, colour or page key refused"));
        Refuse(GetResText(TextModelFailed));
        return false;
    }
    // The wizard asks before it starts a publishing build; this is the last
    // word, before anything is written or emptied.
    if (!m_site.BuildTest()) {
        if (const std::optional<QString> refusal = m_site.PublishingRefusal()) {
            WriteLog(QStringLiteral("Site.Build_All: publishing refused"));
            Refuse(*refusal);
            return false;
        }
    }
    // An upload sends the whole folder, so nothing of an earlier build may stay.
    if (upload)
        EmptyFolder(folder, false);
    if (!CreateOutputFolders(folder))
        return false;

    CurrentFolderScope currentFolder(folder);
    if (!currentFolder.changed())
        throw AppError(AppError::PathNotFound);
    const BuildContext::Kind kind =
        m_site.BuildTest() ? BuildContext::Kind::Test : (upload ? BuildContext::Kind::Upload : BuildContext::Kind::Export);
    BuildContext context(CurrentFolder::path(), kind);
    const NoticesHandedOn notices(context, m_notices);
    ReserveSiteNames(context);
    const BuildRecord previous = ReadRecord(context);
    context.keepWebNames(previous.names);
    ClaimProjectNames(context);

    BuildIntroPage(context);
    QString sTemplate = LoadModelTemplate(context);
    if (sTemplate.isEmpty()) {
        // Which file, so that a damaged installation can be told apart.
        const QString failure = GetResText(TextModelFailed) + QLatin1Char('\n') + TemplateFile();
        TakeProblems(context);
        Refuse(failure);
        return false;
    }
    LoadModelSettings(m_site);
    BuildMainCss(context);
    WriteModelStyleSheets(context);
    BuildHeadMeta(sTemplate, context);
    QString measuredTemplate;
    BuildMenu(m_site, sTemplate, context, &measuredTemplate);
    if (BuildPages({sTemplate, WithoutPictures(measuredTemplate)}, sPageKeyToBuild, context))
        m_site.PagesLocked().Build_HTML(context, LoginPageTemplate(sTemplate));
    CopyModelFiles(context);
    WriteWebFonts(sPageKeyToBuild.isEmpty(), context);
    WriteServerSettings(context);
    KeepRecord(previous, sPageKeyToBuild.isEmpty(), context);

    TakeProblems(context);
    if (context.failed())
        return false;
    m_site.setReBuild(false);
    return true;
}

BuildRecord SiteBuilder::ReadRecord(const BuildContext &context)
{
    switch (context.kind()) {
    case BuildContext::Kind::Test: return BuildRecord::read(context.outputRoot());
    case BuildContext::Kind::Export: return BuildRecord::readExport(context.outputRoot());
    case BuildContext::Kind::Upload: break;
    }
    return BuildRecord::read(AppFolders::publishRecordFolder());
}

bool SiteBuilder::WriteRecord(const BuildRecord &record, const BuildContext &context)
{
    switch (context.kind()) {
    case BuildContext::Kind::Test: return record.write(context.outputRoot());
    case BuildContext::Kind::Export: return record.writeExport(context.outputRoot());
    case BuildContext::Kind::Upload: break;
    }
    return QDir().mkpath(AppFolders::publishRecordFolder()) && record.write(AppFolders::publishRecordFolder());
}

void SiteBuilder::KeepRecord(const BuildRecord &previous, bool wholeSite, BuildContext &context) const
{
    // A build of every page rewrites every page, so the names of sources no
    // page shows any more go free; a build of one page keeps the others'.
    BuildRecord next;
    next.names = context.webNamesToKeep(!wholeSite);
    // An export, and a Test of every page, know every file the site now
    // holds (a Test counts what it keeps from the last one among what it
    // wrote), and remove what the last builds into the folder wrote and
    // this one did not: the Test folder holds what an export holds.  A
    // failed build removes nothing; nor does a build of one page, which
    // leaves the others' files as they were.
    if (context.kind() != BuildContext::Kind::Upload) {
        next.files = context.writtenNames();
        if (wholeSite && !context.failed()) {
            for (const QString &name : previous.removeAllBut(context.outputRoot(), next.files)) {
                WriteLog(QStringLiteral("Site.Build_All: the last build's file ") + name
                         + QStringLiteral(" could not be removed"));
                next.files.insert(name);
            }
        } else {
            next.files.unite(previous.files);
        }
    }
    if (context.kind() == BuildContext::Kind::Test)
        next.pageFiles = KeepTestPageFiles(previous, context);
    if (!WriteRecord(next, context))
        WriteLog(QStringLiteral("Site.Build_All: the build's record of ") + context.outputRoot()
                 + QStringLiteral(" could not be written"));
    // Earlier versions kept an export's record in the export folder.
    if (context.kind() == BuildContext::Kind::Export && !BuildRecord::removeFromExportFolder(context.outputRoot()))
        WriteLog(QStringLiteral("Site.Build_All: the old build record in ") + context.outputRoot()
                 + QStringLiteral(" could not be removed"));
}

QHash<QString, QSet<QString>> SiteBuilder::KeepTestPageFiles(const BuildRecord &previous,
                                                              const BuildContext &context) const
{
    QHash<QString, QSet<QString>> pageFiles = previous.pageFiles;
    for (auto it = context.writtenNamesByPage().cbegin(); it != context.writtenNamesByPage().cend(); ++it)
        pageFiles[it.key()].unite(it.value());
    // A failed Test leaves the folder as it is; the next one removes them.
    if (context.failed())
        return pageFiles;
    // What this Test wrote and what the pages still held show stays, even
    // where a deleted page wrote it too (a linked file both copied).
    BuildRecord deleted;
    QSet<QString> shown = context.writtenNames();
    for (auto it = pageFiles.begin(); it != pageFiles.end();) {
        if (Link::PageOf(m_site, it.key())) {
            shown.unite(it.value());
            ++it;
        } else {
            deleted.files.unite(it.value());
            it = pageFiles.erase(it);
        }
    }
    for (const QString &name : deleted.removeAllBut(context.outputRoot(), shown))
        WriteLog(QStringLiteral("Site.Build_All: the deleted page's file ") + name
                 + QStringLiteral(" could not be removed from the Test folder"));
    return pageFiles;
}

void SiteBuilder::BuildIntroPage(BuildContext &context) const
{
    IntroPage &intro = m_site.PageIntro();
    intro.setTransitionStyle(m_site.StillTransitionStyle());
    if (intro.ReBuild() || !m_site.BuildTest() || intro.LastBuild().FilesChanged()) {
        const BuildContext::Recording recording(context, intro.LastBuild());
        intro.Build_HTML(context);
    } else {
        // The page the Test folder keeps still shows what they tell of.
        intro.LastBuild().GiveAgain(context);
    }
}

void SiteBuilder::TakeProblems(const BuildContext &context)
{
    for (const QString &failure : context.failures())
        m_failures.append({failure});
    m_warnings = context.warnings();
}

void SiteBuilder::Refuse(const QString &reason)
{
    m_notices.append({SiteNotice::Kind::Warning, reason});
    m_failures.append({reason});
}

void SiteBuilder::ReserveSiteNames(BuildContext &context) const
{
    // Files that the pages' links and objects copy into the site take their
    // names from the same map, so the site's own files claim theirs first and
    // a copied file can never overwrite one of them (or be overwritten).
    QStringList own{QStringLiteral("index.html"), QStringLiteral("login.html"), QStringLiteral("favicon.ico"),
                    QString::fromLatin1(ServerSettingsFile)};
    auto claimPage = [&own](const Page &page) {
        own << page.Key() + QStringLiteral(".html") << page.Key() + QStringLiteral(".php");
    };
    claimPage(m_site.PageHome());
    for (const Page &page : m_site.Pages())
        claimPage(page);
    for (const QString &name : own)
        context.webNameFor(context.outputPath(name));
    for (const QString &name : {QStringLiteral("engine.js"), QStringLiteral("ar_menu.gif"), QStringLiteral("qx_email.gif"),
                                QStringLiteral("login.php"), QStringLiteral("lock.php"),
                                QStringLiteral("formmail.php"), QStringLiteral("qx_store.php")})
        context.webNameFor(AppFolders::programResource(name));
    const QFileInfoList variant = VariantFiles(ModelFolder(m_site), m_site.ModelColor());
    for (const QFileInfo &file : variant)
        context.webNameFor(file.filePath());
    if (!BringsLevelArrow(variant))
        context.webNameFor(AppFolders::programResource(LevelArrow));
}

void SiteBuilder::ClaimProjectNames(BuildContext &context) const
{
    // The home page, then the tree in map order, then any page the map
    // leaves out (an index outside it or taken twice), which is built all
    // the same.
    QList<Page *> pages{&m_site.PageHome()};
    pages += m_site.Pages().MapOrder();
    if (pages.size() - 1 < m_site.Pages().Count()) {
        const QSet<const Page *> inMap(pages.cbegin(), pages.cend());
        for (Page &page : m_site.Pages()) {
            if (!inMap.contains(&page))
                pages.append(&page);
        }
    }
    for (Page *page : pages)
        ClaimPageNames(*page, context);

    // The styles and special pages.  The icon and the bullet go under names
    // of their own ("favicon.ico", "images/sub_menu.gif") and claim none.
    m_site.LinkStyle().ClaimWebNames(context);
    if (IsCustomModel(m_site))
        ClaimCustomModelNames(context);
    m_site.PageIntro().ClaimWebNames(context);
}

void SiteBuilder::ClaimPageNames(Page &page, BuildContext &context)
{
    std::vector<PageObject *> objects;
    for (PageObject &object : page.Objects()) {
        if (object.Filled())
            objects.push_back(&object);
    }
    std::sort(objects.begin(), objects.end(),
              [](const PageObject *a, const PageObject *b) { return a->Key() < b->Key(); });
    for (PageObject *object : objects) {
        const qsizetype before = context.claimedCount();
        object->ClaimWebNames(context);
        object->setClaimedWebNames(context.claimedSince(before));
        // Its markup names files that would now hold others: build it again.
        if (object->WebNamesChanged())
            object->setReBuild(true);
    }
}

void SiteBuilder::ClaimCustomModelNames(BuildContext &context) const
{
    // In the order the template is filled: body, top, menu, main, bottom.
    const CustomModel &custom = m_site.Custom();
    auto claimBackground = [&context](qint16 type, const QString &image) {
        if (type == CustomModel::ImageBackground && !image.isEmpty())
            context.webNameFor(image);
    };
    claimBackground(custom.BodyType(), custom.BodyImage());
    if (GetFileExt(custom.TopImage()) == QLatin1String("swf"))
        context.webNameFor(custom.TopImage());
    else
        claimBackground(custom.TopType(), custom.TopImage());
    claimBackground(custom.MenuType(), custom.MenuImage());
    claimBackground(custom.MainType(), custom.MainImage());
    claimBackground(custom.BottomType(), custom.BottomImage());
}

QString SiteBuilder::TemplateFile() const
{
    return ModelFolder(m_site) + QStringLiteral("/index.html");
}

QString SiteBuilder::LoadModelTemplate(BuildContext &context) const
{
    QString text = ReadStringFromFile(TemplateFile());
    if (text.isEmpty())
        return text;
    if (IsCustomModel(m_site))
        text = CustomModelTemplate(text, context);
    text = ReplaceText(text, QStringLiteral("[QX_TITLE]"), m_site.Title());
    text = ReplaceText(text, QStringLiteral("[QX_NOTE]"), FooterNote());
    text = ReplaceText(text, QStringLiteral("[QX_EMAIL]"), EmailLink(context));
    return text;
}

QString SiteBuilder::CustomModelTemplate(QString text, BuildContext &context) const
{
    const CustomModel &custom = m_site.Custom();
    const QString bodyBackground = BackgroundAttribute(custom.BodyType(), custom.BodyImage(), custom.BodyColor(), context);
    const QString shadow = custom.BodyShadow()
                               ? QStringLiteral("style=\"FILTER:progid:DXImageTransform.Microsoft.Shadow(direction=90,color=")
                                     + ColorToHTML(custom.BodyShadowColor()) + QStringLiteral(",strength=4);\"")
                               : QString();
    const bool flashTop = GetFileExt(custom.TopImage()) == QLatin1String("swf");
    QString topBackground;
    QString topContent;
    if (flashTop) {
        topContent = FlashTopBlock(context.copyIntoSite(custom.TopImage(), QStringLiteral("images"),
                                                       BuildContext::WarningKind::ModelPicture));
    } else {
        topBackground = BackgroundAttribute(custom.TopType(), custom.TopImage(), custom.TopColor(), context);
        topContent = QStringLiteral("   <blockquote>   <span style=\"")
                     + FontStyleAttribute(custom.TopFont(), custom.TopFontColor())
                     + QStringLiteral("\">[QX_TITLE]</span>   </blockquote>");
    }
    const QString menuBackground = BackgroundAttribute(custom.MenuType(), custom.MenuImage(), custom.MenuColor(), context);
    const QString mainBackground = BackgroundAttribute(custom.MainType(), custom.MainImage(), custom.MainColor(), context);
    const QString bottomBackground =
        BackgroundAttribute(custom.BottomType(), custom.BottomImage(), custom.BottomColor(), context);

    const QList<std::pair<QString, QString>> rows{
        {QStringLiteral(" [QX_BODY_BG]"), bodyBackground},
        {QStringLiteral(" [QX_BODY_SHADOW]"), shadow},
        {QStringLiteral(" [QX_TOP_BG]"), topBackground},
        {QStringLiteral("[QX_TOP_CONTENT]"), topContent},
        {QStringLiteral(" [QX_TOP_HEIGHT]"), QStringLiteral(" height=\"%1\"").arg(custom.TopHeight())},
        {QStringLiteral(" [QX_TOP_WIDTH]"), QStringLiteral(" width=\"%1\"").arg(custom.TopWidth())},
        {QStringLiteral(" [QX_MENU_BG]"), menuBackground},
        {QStringLiteral(" [QX_MAIN_BG]"), mainBackground},
        {QStringLiteral(" [QX_MAIN_WIDTH]"), QStringLiteral(" width=\"%1\"").arg(qint32(custom.TopWidth()) - 130)},
        {QStringLiteral(" [QX_BOTTOM_BG]"), bottomBackground},
        {QStringLiteral(" [QX_BOTTOM_HEIGHT]"), QStringLiteral(" height=\"%1\"").arg(custom.BottomHeight())},
        {QStringLiteral(" [QX_BOTTOM_FONT]"),
         QStringLiteral(" style=\"") + FontStyleAttribute(custom.BottomFont(), custom.BottomFontColor())
             + QLatin1Char('"')},
    };
    for (const auto &[placeholder, replacement] : rows)
        text = ReplaceText(text, placeholder, replacement);
    return text;
}

QString SiteBuilder::FooterNote() const
{
    if (m_site.Note().isEmpty())
        return {};
    QString note = ReplaceText(m_site.Note(), QStringLiteral("[DATE]"),
                               QStringLiteral("<script language=\"javascript\">ShowDate();</script>"));
    note = ReplaceText(note, QStringLiteral("[NOW]"), BuildDay());
    return QStringLiteral("<span class=\"footer\">") + note + QStringLiteral("</span>");
}

QString SiteBuilder::EmailLink(BuildContext &context) const
{
    const QString email = m_site.AuthorEmail();
    if (email.isEmpty())
        return {};
    context.copyAs(AppFolders::programResource(QStringLiteral("qx_email.gif")), QStringLiteral("images/qx_email.gif"));
    return QStringLiteral("<a class=\"footer\" href=\"mailto:") + email
           + QStringLiteral("\"><img src=\"images/qx_email.gif\" width=\"17\" height=\"14\" border=\"0\"> ") + email
           + QStringLiteral("</a>");
}

QString SiteBuilder::FooterRule() const
{
    QString font;
    QString colour;
    if (IsCustomModel(m_site)) {
        font = CssFontShorthand(m_site.Custom().BottomFont());
        colour = ColorToHTML(m_site.Custom().BottomFontColor());
    } else {
        const QString settings = SettingsFile(m_site);
        const QString section = QStringLiteral("Footer");
        font = ReadIni(section, QStringLiteral("FntSize"), QStringLiteral("8"), 3, settings) + QStringLiteral("pt ")
               + ReadIni(section, QStringLiteral("FntName"), QStringLiteral("Arial"), 50, settings);
        colour = ReadIni(section, QStringLiteral("FntCol"), QStringLiteral("#000000"), 7, settings);
    }
    return QStringLiteral(".footer, a.footer:hover, a.footer:visited, a.footer:link") + CRLF + QStringLiteral("{font: ")
           + font + CRLF + QStringLiteral("; text-decoration: none; color:") + colour + QStringLiteral(";}") + CRLF;
}

void SiteBuilder::BuildMainCss(BuildContext &context) const
{
    // The rules of the page's own parts reach no typed text that borrows
    // their class names; the links' rules reach the links the text editor
    // writes into typed text.
    const QString css = m_site.ScrollBarStyle().Build_CSS()
                        + m_site.LinkStyle().Build_CSS(context, SiteAddress::StyleSheetFolder)
                        + TypedHtmlStyle::outsideTypedText(m_site.PagesTitle().Build_CSS()
                                                           + m_site.MenuMain().Build_CSS(m_site.MenuType())
                                                           + m_site.MenuSub().Build_CSS(context))
                        + TypedHtmlStyle::rules()
                        + TypedHtmlStyle::outsideTypedText(FooterRule() + QStringLiteral("#qxToolTip") + CRLF
                                                           + QStringLiteral("{position:absolute; visibility:hide; "
                                                                            "z-index:200}")
                                                           + CRLF);
    context.writeTextFile(SiteAddress::StyleSheet, css);
}

void SiteBuilder::BuildHeadMeta(QString &sTemplate, BuildContext &context) const
{
    const QString indent = QStringLiteral("   ");
    QString block = CRLF;
    auto line = [&](const QString &text) { block += indent + text + CRLF; };
    line(QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=iso-8859-1\">"));
    line(QStringLiteral("<meta name=\"generator\" content=\"") + ProgramTitle + QStringLiteral(" v")
         + QStringLiteral(LUMBRA_VERSION) + QStringLiteral(" - ") + MakerAddress + QStringLiteral("\">"));
    line(QStringLiteral("<meta http-equiv=\"expires\" content=\"0\">"));
    line(QStringLiteral("<meta name=\"resource-type\" content=\"document\">"));
    line(QStringLiteral("<meta name=\"distribution\" content=\"global\">"));
    line(QStringLiteral("<meta name=\"robots\" content=\"index, follow\">"));
    line(QStringLiteral("<meta name=\"revisit-after\" content=\"1 days\">"));
    line(QStringLiteral("<meta name=\"rating\" content=\"general\">"));
    if (!m_site.AuthorName().isEmpty())
        line(QStringLiteral("<meta name=\"author\" content=\"") + m_site.AuthorName() + QStringLiteral("\">"));
    if (!m_site.Description().isEmpty())
        line(QStringLiteral("<meta name=\"description\" content=\"") + m_site.Description() + QStringLiteral("\">"));
    if (!m_site.Keywords().isEmpty())
        line(QStringLiteral("<meta name=\"keywords\" content=\"") + m_site.Keywords() + QStringLiteral("\">"));
    block += CRLF;
    line(QStringLiteral("<link rel=\"stylesheet\" href=\"res/fonts.css\">"));
    line(SiteAddress::StyleSheetLink(QString()));
    line(QStringLiteral("<script type=\"text/javascript\" src=\"res/settings.js\"></script>"));
    line(QStringLiteral("<script type=\"text/javascript\" src=\"res/arrays.js\"></script>"));
    line(QStringLiteral("<script type=\"text/javascript\" src=\"res/engine.js\"></script>"));
    InsertText(sTemplate, block, QStringLiteral("<head>"), true);
    const QString favicon = QStringLiteral("favicon.ico");
    const bool copied = !m_site.Icon().isEmpty()
                        && context.copyPictureAs(m_site.Icon(), favicon, BuildContext::WarningKind::Icon);
    // Browsers ask every site for its icon: the Test folder must not answer
    // with the one an earlier Test copied.
    if (!copied && context.isTest())
        QFile::remove(context.outputPath(favicon));
}

void SiteBuilder::ReportPage(const Page &page, double fraction, int scale) const
{
    m_site.BuildStatus(GetResText(TextBuildingPage) + QLatin1Char(' ') + page.Title(),
                       Numeric::toInt16(fraction * scale));
}

bool SiteBuilder::BuildPages(const PageTemplates &templates, const QString &sPageKeyToBuild,
                             BuildContext &context) const
{
    const qint32 n = m_site.Pages().Count();
    Page &home = m_site.PageHome();
    if (sPageKeyToBuild.isEmpty() || sPageKeyToBuild == home.Key()) {
        ReportPage(home, 1.0 / (n + 1), 90);
        WritePageFile(home, templates, context);
    }
    bool lockedWritten = false;
    for (qint32 i = 1; i <= n; ++i) {
        Page &entry = m_site.Pages().Item(i);
        if (entry.Child() && (sPageKeyToBuild.isEmpty() || sPageKeyToBuild == entry.Key())) {
            WritePageFile(entry, templates, context);
            lockedWritten = lockedWritten || entry.Locked();
        }
        ReportPage(entry, static_cast<double>(i) / (n + 1), 100);
    }
    return lockedWritten;
}

QString SiteBuilder::TransitionStyle(const PageTransition &effect) const
{
    // Browsers play a transition between two pages only when both let them,
    // so once one page has a transition every page says so; a page without
    // one then turns off the cross-fade browsers would play instead.
    QString style = effect.Build_Style(QRandomGenerator::global()->generate());
    if (style.isEmpty())
        style = m_site.StillTransitionStyle();
    // The meta tag, when there is one, ends its own line.
    return style.isEmpty() || effect.Index() > 0 ? style : CRLF + style;
}

QString SiteBuilder::LoginPageTemplate(QString pageTemplate) const
{
    // The login page plays no transition of its own.
    InsertText(pageTemplate, TransitionStyle(PageTransition()), QStringLiteral("<head>"), true);
    return pageTemplate;
}

void SiteBuilder::WritePageFile(Page &page, const PageTemplates &templates, BuildContext &context) const
{
    const BuildContext::PageScope inBuild(context, page.Key());
    const QString fileName = page.Key() + QLatin1Char('.') + page.GetExt();
    QString text = templates.written;
    InsertText(text, page.Effect().Build_HTML() + TransitionStyle(page.Effect()), QStringLiteral("<head>"), true);
    // The transition, which moves nothing on the page, stays out of the
    // measured one.
    text = ReplaceText(text, QStringLiteral("[QX_CONTENT]"), page.Build_HTML(context, templates.measured));
    if (page.Locked() && !m_site.BuildTest())
        text = ReservedPagePrologue(fileName) + text;
    context.writeTextFile(fileName, text);
}

void SiteBuilder::WriteWebFonts(bool wholeSite, BuildContext &context) const
{
    WebFonts &fonts = context.webFonts();
    // The model's style sheets name families too.
    for (const QFileInfo &file : VariantFiles(ModelFolder(m_site), m_site.ModelColor())) {
        if (file.suffix().compare(QStringLiteral("css"), Qt::CaseInsensitive) == 0)
            fonts.noteText(ReadStringFromFile(file.filePath()));
    }
    // A Test of every page writes every page, and the objects and the intro
    // page it does not build again give the families their texts named
    // (HolderBuild): the faces follow the site as it is now, as an export's
    // do.  A Test of one page leaves the other pages as they were, and
    // keeps the faces they may name.
    const QString styleSheet = context.outputPath(QString::fromLatin1(WebFonts::StyleSheetName));
    if (context.isTest() && !wholeSite && QFileInfo::exists(styleSheet))
        fonts.noteStyleSheet(ReadStringFromFile(styleSheet));
    const QString source = WebFonts::programFontFolder();
    const QStringList files = fonts.files(source);
    if (!files.isEmpty())
        QDir().mkpath(context.outputPath(QString::fromLatin1(WebFonts::FontFolderName)));
    for (const QString &file : files)
        context.copyAs(source + QLatin1Char('/') + file,
                       QString::fromLatin1(WebFonts::FontFolderName) + QLatin1Char('/') + file);
    context.writeTextFile(QString::fromLatin1(WebFonts::StyleSheetName), fonts.styleSheet(source));
}

void SiteBuilder::WriteServerSettings(BuildContext &context) const
{
    // Many servers label what they serve UTF-8 unless told otherwise, and a
    // label in the answer outweighs the pages' own declaration.  (The PHP
    // scripts send their own.)
    const QStringList lines{
        QStringLiteral("# The pages, the style sheet and the scripts of this site are written in Windows-1252."),
        QStringLiteral("<IfModule mod_mime.c>"),
        QStringLiteral("AddCharset windows-1252 .html .css .js"),
        QStringLiteral("</IfModule>"),
        QStringLiteral("# No listing of a folder's files (\"res\", \"images\"...) where it has no page of its own."),
        QStringLiteral("Options -Indexes"),
    };
    context.writeTextFile(QString::fromLatin1(ServerSettingsFile), lines.join(CRLF));
}

bool SiteBuilder::IsStyleSheet(const QFileInfo &file)
{
    return file.suffix().compare(QStringLiteral("css"), Qt::CaseInsensitive) == 0;
}

void SiteBuilder::WriteModelStyleSheets(BuildContext &context) const
{
    // Before the pages: a page that holds typed HTML is laid out whole in
    // the browsers, the model's rules with it.  The model's rules reach no
    // typed text that borrows its class names.
    for (const QFileInfo &file : VariantFiles(ModelFolder(m_site), m_site.ModelColor())) {
        if (IsStyleSheet(file))
            context.writeTextFile(QStringLiteral("images/") + file.fileName(),
                                  TypedHtmlStyle::outsideTypedText(ReadStringFromFile(file.filePath())));
    }
}

void SiteBuilder::CopyModelFiles(BuildContext &context) const
{
    m_site.BuildStatus(GetResText(TextCopyingModel), 95);
    const QFileInfoList variant = VariantFiles(ModelFolder(m_site), m_site.ModelColor());
    for (const QFileInfo &file : variant) {
        if (!IsStyleSheet(file))
            context.copyAs(file.filePath(), QStringLiteral("images/") + file.fileName());
    }
    if (!BringsLevelArrow(variant))
        context.copyAs(AppFolders::programResource(LevelArrow), QStringLiteral("images/") + LevelArrow);
    context.copyAs(AppFolders::programResource(QStringLiteral("engine.js")), QStringLiteral("res/engine.js"));
    context.copyAs(AppFolders::programResource(QStringLiteral("ar_menu.gif")), QStringLiteral("images/ar_menu.gif"));
}

// The site's doors to its builder.

bool Site::Build_All(const QString &sExportFolder, const QString &sPageKeyToBuild)
{
    SiteBuilder builder(*this);
    const bool built = builder.Build_All(sExportFolder, sPageKeyToBuild);
    m_buildFailures = builder.Failures();
    m_buildWarnings = builder.Warnings();
    m_buildNotices = builder.Notices();
    return built;
}

QStringList Site::BuildFailures() const
{
    QStringList failures;
    for (const BuildContext::Failure &failure : m_buildFailures)
        failures.append(failure.what);
    return failures;
}

void Site::LoadModelSettings()
{
    SiteBuilder::LoadModelSettings(*this);
}

QString Site::GetModelsFolder() const
{
    return SiteBuilder::GetModelsFolder(*this);
}

// The reserved area's login page and scripts: their build looks the site up.

namespace {

constexpr int TextRegister = 3231;
constexpr int TextNoRegisterButton = 1157;
// The reserved-area editor's title, where the button's page is chosen.
constexpr int TextReservedArea = 5587;

} // namespace

const Page *ReservedArea::RegistrationPage() const
{
    return m_site ? Link::PageOf(*m_site, m_pageToJump) : nullptr;
}

QString ReservedArea::SecondButton(const QString &buttonStyle) const
{
    const Page *page = RegistrationPage();
    if (!page)
        return {};
    return QStringLiteral("&nbsp;&nbsp;&nbsp;<input type=\"button\" value=\"") + GetResText(TextRegister)
           + QStringLiteral("\" onclick=\"javascript:window.location='") + page->Key() + QLatin1Char('.')
           + page->GetExt() + QStringLiteral("'\" style=\"") + buttonStyle + QStringLiteral("\">");
}

void ReservedArea::Build_HTML(BuildContext &context, const QString &templateText)
{
    if (!m_site)
        throw AppError(AppError::InvalidCall);
    context.writeTextFile(QStringLiteral("login.html"),
                          ReplaceText(templateText, QStringLiteral("[QX_CONTENT]"), LoginForm()));
    // The button's page was deleted: the login page goes without it, which
    // matters only where visitors reach that page.
    if (!m_pageToJump.isEmpty() && !RegistrationPage() && m_site->HasReservedPages())
        context.addDeletedPageWarning(m_site->DeletedPageName(m_pageToJump), GetResText(TextNoRegisterButton),
                                      GetResText(TextReservedArea));
    if (m_site->BuildTest())
        return;
    context.writeTextFile(QStringLiteral("res/config.php"), ConfigScript(context));
    context.copyAs(AppFolders::programResource(QStringLiteral("login.php")), QStringLiteral("login.php"));
    context.copyAs(AppFolders::programResource(QStringLiteral("lock.php")), QStringLiteral("res/lock.php"));
    // The records of failed logins, which the forms' scripts keep the same way.
    context.copyAs(AppFolders::programResource(QStringLiteral("qx_store.php")), QStringLiteral("res/qx_store.php"));
}
