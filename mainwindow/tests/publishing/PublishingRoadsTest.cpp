// A whole project through the real main form in its frame: Test in the
// browser, export to a folder, the build for the upload and the grouping
// of the project, with real page objects on the shipped model.

#include "AdvancedPanel.h"
#include "AppFolders.h"
#include "BuildTestSite.h"
#include "EditedObject.h"
#include "EditorHosting.h"
#include "ExportChoicePanel.h"
#include "ExportDiskPanel.h"
#include "FileRoutines.h"
#include "FileTree.h"
#include "FlashObject.h"
#include "FrameWindow.h"
#include "FtpBrowserPanel.h"
#include "FtpLoginPanel.h"
#include "FtpServer.h"
#include "GroupFilesPanel.h"
#include "HTMLObject.h"
#include "HeadlessChromium.h"
#include "HostedEditorDoubles.h"
#include "MemoryCredentialStore.h"
#include "PageObjectKinds.h"
#include "ProcessRunner.h"
#include "ProjectPanel.h"
#include "QStringPrinter.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "RecordingOpener.h"
#include "ScriptedPrompter.h"
#include "SiteSettingsPanel.h"
#include "SiteTestPages.h"
#include "StyleModelPanel.h"
#include "TestEnvironment.h"
#include "UiTexts.h"
#include "VideoObject.h"
#include "WizardWindow.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

using P = PanelNumber;

// The HTML-code object's script marks its element, so the browser shows the
// page's scripts ran.
const QString Code = QStringLiteral("<div id=\"fromCode\">Codice</div>\r\n"
                                    "<script>document.getElementById('fromCode').setAttribute('data-ran', 'yes');"
                                    "</script>");

class PublishingRoads : public ::testing::Test
{
protected:
    PublishingRoads()
    {
        RegisterPageObjectKinds();
        form = new WizardWindow(frame, {});
        frame.Load();
        EXPECT_TRUE(form->Form_Load());
        frame.show();
        form->show();
        frame.activateWindow();
    }
    ~PublishingRoads() override { form->wizard().CloseSite(); }

    void click(QxButton &button) { QTest::mouseClick(&button, Qt::LeftButton); }
    void next() { click(frame.button(FrameWindow::Button::Next)); }
    P current() { return form->wizard().CurrentPanel(); }
    void shoot(const QString &name)
    {
        frame.grab().save(AppFolders::programFolder() + QStringLiteral("/lumbra-") + name + QStringLiteral(".png"));
    }
    void exportRoad(ExportType type)
    {
        click(frame.sectionButton(Section::Export));
        ASSERT_EQ(current(), P::ExportChoice);
        static_cast<ExportChoicePanel &>(form->panelWidget(P::ExportChoice)).setChosenExport(type);
        prompter.clear();
        next();
    }

    // A new project made as the panels make it: the settings, the model, a
    // map of pages and levels, objects on the grids and a reserved page.
    Site &makeProject()
    {
        next();
        next(); // a new project
        Site &site = *form->wizard().site();
        EXPECT_EQ(current(), P::SiteSettings);
        // Typed on the settings panel, which stores its boxes into the site when it is left.
        static_cast<SiteSettingsPanel &>(form->panelWidget(P::SiteSettings))
            .titleBox()
            .setText(QStringLiteral("Sito di prova"));
        site.setTitle(QStringLiteral("Sito di prova"));
        site.setMenuType(0);
        site.setModelPath(QStringLiteral("Moderni\\Essenziale"));
        site.setModelColor(QStringLiteral("#2E6DA4"));
        site.LoadModelSettings();

        Page &home = site.PageHome();
        home.setCols(1);
        HTMLObject &code = placeOn<HTMLObject>(home, QStringLiteral("7_01"), 0);
        code.setText(Code);
        code.setHeight(40);
        code.Aspect()->setTitle(QStringLiteral("Benvenuti"));
        Page &movies = AddPage(site, QStringLiteral("pg001"), QStringLiteral("menu"), 0, QStringLiteral("Filmati"));
        placeOn<FlashObject>(movies, QStringLiteral("2_01"), 0).setFileName(sources.write("media/intro.swf", "FWS movie"));
        VideoObject &film = placeOn<VideoObject>(movies, QStringLiteral("3_02"), 1);
        film.setFileName(sources.write("media/film.mov", "moov"));
        film.setWidth(320);
        film.setHeight(240);
        Page &reserved = AddPage(site, QStringLiteral("pg002"), QStringLiteral("menu"), 1, QStringLiteral("Soci"));
        reserved.setLocked(true);
        placeOn<HTMLObject>(reserved, QStringLiteral("7_01"), 0).setText(QStringLiteral("<p>Solo per i soci</p>"));
        site.PagesLocked().setPsw(0, QStringLiteral("Una parola tutta nuova"));
        AddPage(site, QStringLiteral("lv003"), QStringLiteral("menu"), 2, QStringLiteral("Altro"), false);
        Page &contacts = AddPage(site, QStringLiteral("pg004"), QStringLiteral("lv003"), 3, QStringLiteral("Contatti"));
        placeOn<HTMLObject>(contacts, QStringLiteral("7_01"), 0).setText(QStringLiteral("<p>Scrivici</p>"));
        return site;
    }

    RenderHostScope renderHost;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    RecordingOpener opener;
    OpenerScope openerScope{opener};
    TestFolder sources;
    TestFolder output;
    FrameWindow frame;
    WizardWindow *form = nullptr;
};

TEST_F(PublishingRoads, TestShowsEveryPageInTheBrowserWithoutAScriptError)
{
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "chromium is not installed";
    makeProject();
    click(frame.sectionButton(Section::Pages));
    ASSERT_EQ(current(), P::PageGrid);
    EmptyFolder(AppFolders::scratchFolder(), false);
    click(frame.button(FrameWindow::Button::Test));

    const QString scratch = AppFolders::scratchFolder();
    ASSERT_EQ(opener.opened().size(), 1) << prompter.dialogsShown().join(' ').toStdString();
    EXPECT_EQ(opener.opened()[0].toLocalFile(), scratch + QStringLiteral("/home.html"));
    EXPECT_FALSE(frame.isLocked());
    const QStringList pages{"home.html", "pg001.html", "pg002.html", "pg004.html"};
    for (const QString &page : pages)
        ASSERT_TRUE(QFileInfo::exists(scratch + '/' + page)) << page.toStdString();
    EXPECT_FALSE(QFileInfo::exists(scratch + "/pg002.php"));

    // One browser run: a page of the test's own loads the built pages in
    // frames and reports what each holds.
    TestFolder driver;
    QString frames;
    for (const QString &page : pages)
        frames += QStringLiteral("<iframe src=\"%1\"></iframe>").arg(QUrl::fromLocalFile(scratch + '/' + page).toString());
    driver.write("driver.html", QStringLiteral(R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="out">PENDING</pre>%1
<script>
window.onload = function () {
  var report = [];
  var frames = document.getElementsByTagName('iframe');
  for (var i = 0; i < frames.length; ++i) {
    var d = frames[i].contentDocument;
    report.push(frames[i].getAttribute('src').replace(/^.*\//, '') + ' body=' + (d && d.body ? 1 : 0) +
                ' ran=' + (d && d.querySelector('[data-ran="yes"]') ? 1 : 0));
  }
  document.getElementById('out').textContent = 'RESULT\n' + report.join('\n') + '\nEND';
};
</script></body></html>)").arg(frames).toUtf8());
    HeadlessChromium::Options options;
    options.captureConsole = true;
    options.allowFileAccessFromFiles = true;
    const HeadlessChromium::Page page = HeadlessChromium::load(driver.file("driver.html"), options);
    ASSERT_TRUE(page.finished) << page.error.toStdString();
    EXPECT_FALSE(page.console.contains("CONSOLE")) << page.console.toStdString();
    EXPECT_TRUE(page.dom.contains("home.html body=1 ran=1")) << page.dom.toStdString();
    for (const char *other : {"pg001.html body=1", "pg002.html body=1", "pg004.html body=1"})
        EXPECT_TRUE(page.dom.contains(QString::fromLatin1(other))) << page.dom.toStdString();
}

TEST_F(PublishingRoads, AnExportPassesPhpsSyntaxCheckAndTheUploadBuildKeepsToItsFolder)
{
    if (ProcessRunner::tool(QStringLiteral("php")).isEmpty())
        GTEST_SKIP() << "php is not installed";
    Site &site = makeProject();

    exportRoad(ExportType::Disk);
    ASSERT_EQ(current(), P::ExportDisk);
    auto &disk = static_cast<ExportDiskPanel &>(form->panelWidget(P::ExportDisk));
    EXPECT_EQ(disk.folderBox().text(), site.ExportFolder());
    EXPECT_EQ(frame.button(FrameWindow::Button::Next).Caption(), QStringLiteral("Avvia"));
    const QString folder = output.file("sito esportato");
    disk.folderBox().setText(folder);
    shoot(QStringLiteral("panel-8-export"));
    next();
    EXPECT_EQ(current(), P::ExportDisk);
    // The Flash movie and the QuickTime film play in no current browser: the
    // report that names them takes the place of the plain message.
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(prompter.dialogsShown().count(QStringLiteral("BuildReportWindow")), 1)
        << prompter.dialogsShown().join(' ').toStdString();
    EXPECT_EQ(site.ExportFolder(), folder);

    QStringList checked;
    QDirIterator php(folder, {"*.php"}, QDir::Files, QDirIterator::Subdirectories);
    while (php.hasNext()) {
        const QString file = php.next();
        const ProcessRunner::Outcome lint = ProcessRunner::run(ProcessRunner::tool("php"), {"-l", file});
        EXPECT_TRUE(lint.succeeded()) << file.toStdString() << ": " << lint.out.toStdString() << lint.err.toStdString();
        checked << QFileInfo(file).fileName();
    }
    EXPECT_TRUE(checked.contains("pg002.php")) << checked.join(' ').toStdString();
    EXPECT_TRUE(checked.contains("lock.php"));
    EXPECT_TRUE(checked.contains("config.php"));

    // The build for the upload goes into the publish folder and on to the login.
    exportRoad(ExportType::Internet);
    EXPECT_EQ(current(), P::FtpLogin);
    const QString publish = AppFolders::publishFolder();
    EXPECT_TRUE(QFileInfo::exists(publish + "/pg002.php"));
    EXPECT_TRUE(QFileInfo::exists(publish + "/images/intro.swf"));
    EXPECT_FALSE(QFileInfo::exists(publish + "/pg002.html"));
    EXPECT_TRUE(prompter.shown().isEmpty());

    // A build that fails keeps the user on the export choice.
    site.setModelPath(QStringLiteral("Moderni\\Nessuno"));
    exportRoad(ExportType::Internet);
    EXPECT_EQ(current(), P::ExportChoice);
    EXPECT_TRUE(prompter.dialogsShown().contains(QStringLiteral("BuildReportWindow")));
}

// The files of a build's record in the folder tree under root.
QStringList buildRecordsIn(const QString &root)
{
    QStringList records;
    for (const QString &name : FileTree::Of(root).keys()) {
        if (QFileInfo(name).fileName() == QStringLiteral(".htlumbra-build"))
            records << name;
    }
    return records;
}

// A folder exported or published holds the site alone, as whatever sends it
// on sends everything it holds; the record the builds keep of what they
// wrote still lets a page deleted leave the next export.
TEST_F(PublishingRoads, NeitherAnExportNorAnUploadCarriesTheBuildsRecord)
{
    if (!FtpServer::present())
        GTEST_SKIP() << "vsftpd is not installed";
    FtpServer server;
    ASSERT_FALSE(server.address().isEmpty()) << server.log().toStdString();
    Site &site = makeProject();
    const QString folder = output.file("sito esportato");
    const auto exportToDisk = [&] {
        exportRoad(ExportType::Disk);
        ASSERT_EQ(current(), P::ExportDisk);
        static_cast<ExportDiskPanel &>(form->panelWidget(P::ExportDisk)).folderBox().setText(folder);
        next();
    };
    exportToDisk();
    ASSERT_TRUE(QFileInfo::exists(folder + "/pg004.html"));
    EXPECT_EQ(buildRecordsIn(folder), QStringList());
    site.Pages().Remove(QStringLiteral("pg004"));
    exportToDisk();
    EXPECT_FALSE(QFileInfo::exists(folder + "/pg004.html")) << "the deleted page left the export";
    EXPECT_TRUE(QFileInfo::exists(folder + "/home.html"));
    EXPECT_EQ(buildRecordsIn(folder), QStringList());

    exportRoad(ExportType::Internet);
    ASSERT_EQ(current(), P::FtpLogin);
    auto &login = static_cast<FtpLoginPanel &>(form->panelWidget(P::FtpLogin));
    QTest::keyClicks(&login.addressBox(), server.address());
    QTest::keyClicks(&login.userNameBox(), FtpServer::user());
    QTest::keyClicks(&login.passwordBox(), FtpServer::password());
    next();
    ASSERT_EQ(current(), P::FtpBrowser) << prompter.shown().size();
    auto &browser = static_cast<FtpBrowserPanel &>(form->panelWidget(P::FtpBrowser));
    QListWidget &list = browser.list();
    for (const QString &name : server.remoteRoot().split('/', Qt::SkipEmptyParts)) {
        const QList<QListWidgetItem *> found = list.findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        const QPoint centre = list.visualItemRect(found.first()).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
    }
    ASSERT_EQ(browser.pathLabel().text(), server.remoteRoot());
    next(); // "Avvia", and OK to the question
    const QStringList onTheServer = FileTree::Of(server.localRoot()).keys();
    EXPECT_TRUE(onTheServer.contains("home.html")) << onTheServer.join(' ').toStdString();
    EXPECT_EQ(buildRecordsIn(server.localRoot()), QStringList());
}

// The Test folder, as the next Test leaves it, holds what an export holds,
// whatever models the site wore before, and so does the folder of the last
// export: the faces of the fonts an earlier model named go with it.
TEST_F(PublishingRoads, AfterEveryChangeOfModelTheTestAndTheLastExportsFolderHoldWhatANewExportHolds)
{
    next();
    next(); // a new project
    ASSERT_EQ(current(), P::SiteSettings);
    EmptyFolder(AppFolders::scratchFolder(), false);
    const auto exportTo = [&](const QString &folder) {
        exportRoad(ExportType::Disk);
        ASSERT_EQ(current(), P::ExportDisk);
        static_cast<ExportDiskPanel &>(form->panelWidget(P::ExportDisk)).folderBox().setText(folder);
        next(); // and OK to the question of the files the last export left there
        ASSERT_FALSE(prompter.shown().isEmpty()) << prompter.dialogsShown().join(' ').toStdString();
        ASSERT_EQ(prompter.shown().constLast().text, GetResText(1130)) << "the export succeeds";
    };
    // The user's own model names MS Sans Serif (Tahoma's metrics) for its
    // footer; the shipped ones name Verdana and Arial in their style sheets.
    const QString models[] = {GetResText(3024), QStringLiteral("Moderni\\Essenziale"), QStringLiteral("Moderni\\Lavagna"),
                              GetResText(3024), QStringLiteral("Moderni\\Essenziale")};
    int step = 0;
    for (const QString &model : models) {
        SCOPED_TRACE(model.toStdString());
        click(frame.sectionButton(Section::General));
        next();
        next();
        ASSERT_EQ(current(), P::StyleModel);
        QTreeWidget &tree = static_cast<StyleModelPanel &>(form->panelWidget(P::StyleModel)).tree(0);
        QTreeWidgetItem *entry = nullptr;
        for (QTreeWidgetItemIterator it(&tree); *it && !entry; ++it) {
            if (StyleModelPanel::FullPath(**it) == model)
                entry = *it;
        }
        ASSERT_NE(entry, nullptr);
        tree.scrollToItem(entry);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(entry).center());
        click(frame.button(FrameWindow::Button::Test));
        ASSERT_EQ(form->wizard().site()->ModelPath(), model);
        const QString lastExport = output.file("sito esportato");
        exportTo(lastExport);
        const QString newExport = output.file(QStringLiteral("sito nuovo %1").arg(++step));
        exportTo(newExport);

        const QMap<QString, QByteArray> expected = FileTree::Of(newExport);
        QMap<QString, QByteArray> tested = FileTree::Of(AppFolders::scratchFolder());
        tested.remove(QStringLiteral(".htlumbra-build"));
        EXPECT_EQ(FileTree::Differences(tested, expected), QStringList()) << "the Test folder";
        EXPECT_EQ(FileTree::Differences(FileTree::Of(lastExport), expected), QStringList()) << "the last export's folder";
    }
}

TEST_F(PublishingRoads, GroupingMakesTheCopyTheProject)
{
    Site &site = makeProject();
    exportRoad(ExportType::GroupFiles);
    ASSERT_EQ(current(), P::GroupFiles);
    auto &group = static_cast<GroupFilesPanel &>(form->panelWidget(P::GroupFiles));
    const QString folder = output.file("lavoro");
    group.folderBox().setText(folder);
    shoot(QStringLiteral("panel-12-group"));
    next();
    EXPECT_EQ(current(), P::GroupFiles);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, GetResText(1131));
    EXPECT_TRUE(QFileInfo::exists(folder + "/Sito di prova.vkd"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/intro.swf"));
    EXPECT_EQ(static_cast<const FlashObject &>(site.Pages().Item("pg001").Objects().Item("2_01")).FileName(),
              folder + "/intro.swf");
    ProjectPanel &project = form->projectPanel();
    EXPECT_EQ(project.projectPath(), folder + "/Sito di prova.vkd");
    EXPECT_TRUE(project.option(ProjectOpening::Choice::ExistingProject).isChecked());
}

TEST_F(PublishingRoads, AnEditorOpensInTheFrameAndOkStoresIt)
{
    Site &site = makeProject();
    BoxEditorMaker boxEditors;
    EditorTable::MakerScope boxMaker(QStringLiteral("BoxStyle"), boxEditors.maker());
    click(frame.sectionButton(Section::Pages));
    PageObject &code = site.PageHome().Objects().Item(QStringLiteral("7_01"));
    form->wizard().SetModified(false);
    form->wizard().OpenEditor(EditedObject::BoxOf(code));
    ASSERT_NE(boxEditors.last, nullptr);
    EXPECT_TRUE(frame.button(FrameWindow::Button::Ok).isVisible());
    EXPECT_FALSE(frame.button(FrameWindow::Button::Next).isVisible());
    EXPECT_FALSE(form->isVisible());
    boxEditors.last->border->setText(QStringLiteral("2"));
    shoot(QStringLiteral("hosted-editor"));

    code.setReBuild(false);
    click(frame.button(FrameWindow::Button::Ok));
    EXPECT_FALSE(form->editorHosting().IsHosting());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(current(), P::PageGrid);
    EXPECT_EQ(code.Aspect()->BorderWidth(), 2);
    EXPECT_FALSE(code.ReBuild()) << "the titled box keeps its width";
    EXPECT_EQ(frame.button(FrameWindow::Button::Save).State(), QxButton::NormalState);

    // The advanced settings: an editor not built yet is missing.
    click(frame.sectionButton(Section::Advanced));
    ASSERT_EQ(current(), P::Advanced);
    shoot(QStringLiteral("panel-13-advanced"));
    prompter.clear();
    click(static_cast<AdvancedPanel &>(form->panelWidget(P::Advanced)).button(7));
    EXPECT_FALSE(form->editorHosting().IsHosting());
    EXPECT_EQ(prompter.shown().size(), 1);
    EXPECT_FALSE(frame.isLocked());
}

// Whether a desktop keyring answers when the project is saved, when it is
// opened and on the login panel.
enum class Keyring {
    Answers,
    Silent,
    // It did not answer when the project was opened (locked, say), and
    // answers once the user reaches the login panel.
    SilentAtOpening,
};

// The project as saved, what the user does on the login panel, the
// password typed again as at every session, and whether that changes the
// project.
struct AccountRoad
{
    const char *name;
    // The password saved with "Salva password" ticked; "": not ticked.
    QString keptPassword;
    Keyring keyring;
    std::function<void(FtpLoginPanel &login, const FtpServer &server)> type;
    bool changesTheProject;

    friend void PrintTo(const AccountRoad &road, std::ostream *out) { *out << road.name; }
};

// The box emptied and text typed into it.
void retype(QLineEdit &box, const QString &text)
{
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    QTest::keyClicks(&box, text);
}

class SaveQuestionAfterTheFtpPages : public PublishingRoads, public testing::WithParamInterface<AccountRoad>
{
protected:
    // A project saved with the server's address and user, and its password
    // as the road keeps it, opened as the user opens it.
    void openProject()
    {
        keyring.setAvailable(GetParam().keyring != Keyring::Silent);
        Site saved;
        saved.setTitle(QStringLiteral("Sito in rete"));
        saved.setModelPath(QStringLiteral("Moderni\\Essenziale"));
        saved.setModelColor(QStringLiteral("#2E6DA4"));
        saved.setFTPAddress(server.address());
        saved.setFTPLogin(FtpServer::user());
        if (!GetParam().keptPassword.isEmpty()) {
            saved.setFTPSavePassword(true);
            saved.setFTPPassword(GetParam().keptPassword);
        }
        const QString path = output.file(QStringLiteral("in rete.vkd"));
        ASSERT_TRUE(saved.Save(path).saved);
        keyring.setAvailable(GetParam().keyring == Keyring::Answers);
        next();
        form->projectPanel().setChoice(ProjectOpening::Choice::ExistingProject);
        form->projectPanel().setProjectPath(path);
        next();
        ASSERT_EQ(current(), P::SiteSettings);
        ASSERT_FALSE(form->wizard().ProjectModified());
        keyring.setAvailable(GetParam().keyring != Keyring::Silent);
    }

    MemoryCredentialStore keyring;
    CredentialStoreScope keyringScope{keyring};
    FtpServer server;
};

// The user opens the project, makes a Test, goes through the FTP pages to
// the server's folders and leaves with Esci: the program asks to save only
// when the project changed on the way.
TEST_P(SaveQuestionAfterTheFtpPages, EsciAsksToSaveOnlyAChangedProject)
{
    if (!FtpServer::present())
        GTEST_SKIP() << "vsftpd is not installed";
    ASSERT_FALSE(server.address().isEmpty()) << server.log().toStdString();
    openProject();
    ASSERT_FALSE(HasFatalFailure());

    click(frame.button(FrameWindow::Button::Test));
    ASSERT_EQ(opener.opened().size(), 1) << prompter.dialogsShown().join(' ').toStdString();
    EXPECT_FALSE(form->wizard().ProjectModified()) << "a Test changes nothing";

    exportRoad(ExportType::Internet);
    ASSERT_EQ(current(), P::FtpLogin);
    auto &login = static_cast<FtpLoginPanel &>(form->panelWidget(P::FtpLogin));
    EXPECT_EQ(login.addressBox().text(), server.address());
    EXPECT_EQ(login.userNameBox().text(), FtpServer::user());
    GetParam().type(login, server);
    next();
    if (!GetParam().changesTheProject) {
        EXPECT_EQ(current(), P::FtpBrowser) << "the login succeeds";
    }

    EXPECT_EQ(form->wizard().ProjectModified(), GetParam().changesTheProject);
    EXPECT_EQ(frame.button(FrameWindow::Button::Save).State() == QxButton::DisabledState,
              !GetParam().changesTheProject)
        << "Salva";

    prompter.clear();
    prompter.script({Prompter::Answer::No});
    frame.close();
    ASSERT_FALSE(prompter.shown().isEmpty());
    EXPECT_EQ(prompter.shown().last().text,
              GetResText(GetParam().changesTheProject ? 2006 : 2001));
}

INSTANTIATE_TEST_SUITE_P(
    Roads, SaveQuestionAfterTheFtpPages,
    testing::Values(
        AccountRoad{"ThePasswordTypedAgain", QString(), Keyring::Answers,
                    [](FtpLoginPanel &login, const FtpServer &) {
                        QTest::keyClicks(&login.passwordBox(), FtpServer::password());
                    },
                    false},
        AccountRoad{"EveryBoxTypedAgainAsItWas", QString(), Keyring::Answers,
                    [](FtpLoginPanel &login, const FtpServer &server) {
                        retype(login.addressBox(), server.address());
                        retype(login.userNameBox(), FtpServer::user());
                        QTest::keyClicks(&login.passwordBox(), FtpServer::password());
                    },
                    false},
        AccountRoad{"AnotherAddress", QString(), Keyring::Answers,
                    [](FtpLoginPanel &login, const FtpServer &server) {
                        retype(login.addressBox(),
                                                             QStringLiteral("localhost:%1").arg(server.port()));
                        QTest::keyClicks(&login.passwordBox(), FtpServer::password());
                    },
                    true},
        AccountRoad{"AnotherUser", QString(), Keyring::Answers,
                    [](FtpLoginPanel &login, const FtpServer &) {
                        retype(login.userNameBox(), QStringLiteral("mario"));
                        QTest::keyClicks(&login.passwordBox(), FtpServer::password());
                    },
                    true},
        AccountRoad{"ThePasswordKept", QString(), Keyring::Answers,
                    [](FtpLoginPanel &login, const FtpServer &) {
                        QTest::keyClicks(&login.passwordBox(), FtpServer::password());
                        QTest::keyClick(&login.savePasswordBox(), Qt::Key_Space);
                    },
                    true},
        // The keyring gives the password it keeps; another one is kept instead.
        AccountRoad{"AnotherPasswordKept", QStringLiteral("una vecchia parola"), Keyring::Answers,
                    [](FtpLoginPanel &login, const FtpServer &) {
                        retype(login.passwordBox(), FtpServer::password());
                    },
                    true},
        // The keyring that could not give the password it keeps when the
        // project was opened takes the one typed instead at the next save.
        AccountRoad{"AnotherPasswordOnceTheKeyringAnswers", QStringLiteral("una vecchia parola"),
                    Keyring::SilentAtOpening,
                    [](FtpLoginPanel &login, const FtpServer &) {
                        QTest::keyClicks(&login.passwordBox(), FtpServer::password());
                    },
                    true},
        // No keyring kept the password, nor keeps the one typed again: the
        // file saved would be the same.
        AccountRoad{"ThePasswordTypedAgainWithoutAKeyring", FtpServer::password(), Keyring::Silent,
                    [](FtpLoginPanel &login, const FtpServer &) {
                        QTest::keyClicks(&login.passwordBox(), FtpServer::password());
                    },
                    false},
        AccountRoad{"AnotherUserWithoutAKeyring", FtpServer::password(), Keyring::Silent,
                    [](FtpLoginPanel &login, const FtpServer &) {
                        retype(login.userNameBox(), QStringLiteral("mario"));
                        QTest::keyClicks(&login.passwordBox(), FtpServer::password());
                    },
                    true}),
    [](const testing::TestParamInfo<AccountRoad> &info) { return std::string(info.param.name); });

} // namespace
