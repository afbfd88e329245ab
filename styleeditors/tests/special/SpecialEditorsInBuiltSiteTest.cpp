// The special-page editors as the program uses them: registered for the
// buttons of the advanced panel, and what they set up working on a built
// site (the reserved area's logins under PHP's server, the intro page in
// headless Chromium).

#include "IntroPageEditor.h"
#include "ReservedAreaEditor.h"
#include "TitleBarEditor.h"

#include "AdvancedPanel.h"
#include "AppFolders.h"
#include "BuildContext.h"
#include "BuildTestSite.h"
#include "ColorButton.h"
#include "CurrentFolder.h"
#include "DialogMakers.h"
#include "HeadlessChromium.h"
#include "HelpBook.h"
#include "IntroPage.h"
#include "PathBox.h"
#include "PhpServer.h"
#include "ReservedArea.h"
#include "ReservedAreaVisitor.h"
#include "SiteTestPages.h"
#include "SpecialEditors.h"
#include "TestEnvironment.h"
#include "TitleBarStyle.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace SpecialEditors;

// ------------------------------------------------------------ registration

TEST(SpecialEditorsRegistration, TheAdvancedPanelsButtonsOpenTheseEditors)
{
    // Registration comes first because MakerFor below has to find a maker for each of the three
    // class names.
    RegisterDialogs();
    Site site;
    QWidget area;
    struct Button
    {
        int index;
        const char *className;
    };
    // Each row pairs a button's index on the advanced panel with the class name its object must
    // report. The index picks the expected editor again in the switch, where the default branch
    // stands for 7, so a new row needs a case of its own.
    for (const Button button : {Button{4, "TitleBarStyle"}, Button{6, "IntroPage"}, Button{7, "ReservedArea"}}) {
        const std::optional<EditedObject> edited = AdvancedPanel::EditedBy(button.index, site);
        ASSERT_TRUE(edited.has_value());
        EXPECT_EQ(edited->ClassName(), button.className);
        const EditorTable::Maker maker = EditorTable::MakerFor(edited->ClassName());
        ASSERT_TRUE(maker) << button.className;
        // The parent widget is declared outside the loop and outlives each editor; the unique_ptr
        // deletes the editor at the end of its round, while the parent still exists.
        std::unique_ptr<HostedEditor> editor = maker(site, &area);
        ASSERT_TRUE(editor);
        editor->SetData(*edited);
        switch (button.index) {
        case 4: EXPECT_NE(dynamic_cast<TitleBarEditor *>(editor.get()), nullptr); break;
        case 6: EXPECT_NE(dynamic_cast<IntroPageEditor *>(editor.get()), nullptr); break;
        default: EXPECT_NE(dynamic_cast<ReservedAreaEditor *>(editor.get()), nullptr); break;
        }
    }
}

// The topic number in an editor's table entry has to lead somewhere twice: to a file among the
// help topics and to a link in the help's index. A page that exists without being listed fails
// just as a dead link does.
TEST(SpecialEditorsRegistration, F1OpensAHelpTopicThatShipsAndIsListed)
{
    const HelpBook book;
    QFile contents(book.indexPath());
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    const QByteArray index = contents.readAll();
    for (const char *className : {"TitleBarStyle", "IntroPage", "ReservedArea"}) {
        const EditorTable::Entry *entry = EditorTable::Find(QString::fromLatin1(className));
        // A class name without an entry stops the test here, before the entry is dereferenced
        // below.
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(QFileInfo(book.topicPath(entry->helpContext)).isFile()) << className;
        // The search is for the literal bytes of the link, double quotes included, so a link
        // written with single quotes or with a folder in front of the name would not count.
        EXPECT_TRUE(index.contains(QStringLiteral("href=\"%1.html\"").arg(entry->helpContext).toLatin1())) << className;
    }
}

// ------------------------------------------- the reserved area under PHP

// Accounts typed into the editor with every character that changes what PHP
// makes of a text: quotes, a dollar sign, an interpolation, a backslash,
// and letters beyond ASCII.
const QString AdminName = QString::fromUtf8("Capo \"$x\" \\ '\u00E0\u20AC'");
const QString AdminPassword = QString::fromUtf8("P\"$'{$x}\\\u00E0\u20AC 9");
const QString UserName = QString::fromUtf8("{$x}");
const QString UserPassword = QString::fromUtf8("\\'\"$\u20AC\u00E0");

// The costly part, typing the accounts, building the site and starting the server, is done once
// for the suite, and the tests only talk to the server. Every early return in the set-up leaves
// built false, and SetUp then fails each test before its body runs.
class ReservedAreaFromTheEditor : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<TestFolder>();
        RenderHostScope host;
        ScriptedPrompter prompter;
        PrompterScope scope(prompter);

        // The accounts are typed into the editor and the project saved.
        const QString project = folder->file("progetto.vkd");
        {
            // This site and its editor live only in the inner block, so the site loaded afterwards
            // knows nothing but what the saved project holds.
            Site site;
            useShippedModel(site);
            ReservedAreaEditor editor(site);
            Host(editor, EditedObject(site.PagesLocked()));
            editor.SetData(EditedObject(site.PagesLocked()));
            type(editor.userBox(0), AdminName);
            type(editor.passwordBox(0), AdminPassword);
            type(editor.userBox(1), UserName);
            type(editor.passwordBox(1), UserPassword);
            // Same order as Ok in the program: StorePanelData may refuse what was typed, and only
            // after it agrees does GetData write the accounts into the site's object.
            if (!editor.StorePanelData())
                return;
            editor.GetData(EditedObject(site.PagesLocked()));
            if (!site.Save(project))
                return;
        }
        // Opened again, the editor shows the stored hashes as set and Ok
        // keeps them as they are.
        Site site;
        // Loading into a new site makes the hashes come from the file instead of from the objects
        // the editor has just written.
        if (!site.Load(project))
            return;
        // Taken before the second editor touches the object; the second pair is taken after its
        // GetData. Nothing is typed in between, so a difference could only come from the editor
        // itself.
        hashesBefore = {site.PagesLocked().Psw(0), site.PagesLocked().Psw(1)};
        ReservedAreaEditor editor(site);
        Host(editor, EditedObject(site.PagesLocked()));
        editor.SetData(EditedObject(site.PagesLocked()));
        if (!editor.StorePanelData())
            return;
        editor.GetData(EditedObject(site.PagesLocked()));
        hashesAfter = {site.PagesLocked().Psw(0), site.PagesLocked().Psw(1)};

        site.setBuildTest(false);
        built = site.Build_All(folder->file("sito"), QString());
        // When no message was shown, value(0) gives a default entry with an empty text, so the
        // line also works after a build without messages.
        failures = site.BuildFailures().join('\n') + prompter.shown().value(0).text;
        // The server is made only for a built site. SetUp asserts built first and the pointer
        // second, so the tests never reach a null server.
        if (built)
            server = std::make_unique<PhpServer>(folder->file("sito"));
    }
    static void TearDownTestSuite()
    {
        // The server goes before the folder it serves its pages from.
        server.reset();
        folder.reset();
    }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running. The checks go from cause to
        // effect, so the first one to fail reports the build's messages, and the last one the
        // server's log.
        ASSERT_TRUE(built) << failures.toStdString();
        ASSERT_TRUE(server);
        ASSERT_FALSE(server->base().isEmpty()) << server->log().toStdString();
        // What an earlier test left in the server's temporary folder must not carry over into this
        // one.
        server->emptyTemporaryFolder();
    }

    // Gives the site a model and one locked page, pg001, which is the page the visitors below ask
    // for.
    static void useShippedModel(Site &site)
    {
        site.setMenuType(0);
        site.setModelPath(QStringLiteral("Moderni\\Essenziale"));
        site.setModelColor(QStringLiteral("#2E6DA4"));
        AddPage(site, "pg001", "menu", 0, "Riservata").setLocked(true);
    }
    // Selecting everything first makes the typed text replace the box's content instead of being
    // added to it.
    static void type(QLineEdit &box, const QString &text)
    {
        box.selectAll();
        TypeText(box, text);
    }

    // Static because the test framework makes a new fixture object for each test, while the site
    // and the server are to be shared by all of them.
    static inline std::unique_ptr<TestFolder> folder;
    static inline std::unique_ptr<PhpServer> server;
    static inline bool built = false;
    static inline QString failures;
    static inline QStringList hashesBefore;
    static inline QStringList hashesAfter;
};

// The hashes are bcrypt ones, which carry a random salt. Hashing the same password again would
// give another text, so equality shows that the stored hash was passed through and not made anew.
TEST_F(ReservedAreaFromTheEditor, OkOnTheReopenedEditorKeepsTheStoredHashesByteForByte)
{
    // Without this check two empty lists would pass: the loop would not run and the comparison
    // would hold.
    ASSERT_EQ(hashesBefore.size(), 2);
    for (const QString &hash : hashesBefore)
        EXPECT_TRUE(hash.startsWith("$2y$")) << hash.toStdString();
    EXPECT_EQ(hashesAfter, hashesBefore);
}

TEST_F(ReservedAreaFromTheEditor, BothAccountsLogInWithTheirTypedCharacters)
{
    for (const auto &[user, password] : {std::pair{AdminName, AdminPassword}, std::pair{UserName, UserPassword}}) {
        // A new visitor for each account, so the first account's login cannot open the page for
        // the second. The request before the login has to be turned away to login.html; it is also
        // the one the login returns to.
        ReservedAreaVisitor visitor(*server);
        EXPECT_EQ(visitor.request("pg001.php").location, "login.html");
        const ReservedAreaVisitor::Response login = visitor.login(user, password);
        // Back to the reserved page asked for.
        EXPECT_EQ(login.location, "pg001.php") << user.toStdString() << " " << login.body.toStdString();
        EXPECT_EQ(visitor.request("pg001.php").status, 200) << user.toStdString();
    }
}

TEST_F(ReservedAreaFromTheEditor, AWrongPasswordOrAnotherAccountsPasswordDoesNotLogIn)
{
    // In order: the right password without its last character, the right one with the accented
    // letter replaced by a plain one, the other account's password, the user's name given as the
    // password, and an account that was never typed into the editor.
    const std::vector<std::pair<QString, QString>> wrong{
        {AdminName, AdminPassword.chopped(1)},
        {AdminName, QString::fromUtf8("P\"$'{$x}\\a\u20AC 9")},
        {AdminName, UserPassword},
        {UserName, QStringLiteral("{$x}")},
        {QStringLiteral("admin"), QStringLiteral("123")},
    };
    for (const auto &[user, password] : wrong) {
        ReservedAreaVisitor visitor(*server);
        EXPECT_TRUE(ReservedAreaVisitor::toldWrongLogin(visitor.login(user, password))) << password.toStdString();
        // The message alone is not enough: the same visitor asks for the page again, to show that
        // the refused login did not open it after all.
        EXPECT_EQ(visitor.request("pg001.php").location, "login.html") << password.toStdString();
    }
}

// --------------------------------------------- the intro page in Chromium

// Loads the three built intro pages in frames and reports what each shows.
// Each frame's handler is named in its own tag, so that it is in place
// however soon the frame loads: a parser may pause between the frames and
// a script after them.
const char IntroDriver[] = R"html(<!DOCTYPE html><html><head><meta charset="utf-8"><script>
var results = {}, left = 3;
function report(id, text) {
  results[id] = text;
  if (--left === 0)
    document.getElementById('out').textContent = 'RESULT picture=' + results.picture + ' flash=' + results.flash +
      ' video=' + results.video + ' END';
}
function size(element) {
  if (!element) return 'none';
  var box = element.getBoundingClientRect();
  return Math.round(box.width) + 'x' + Math.round(box.height);
}
function pictureLoaded(frame) {
  var d = frame.contentWindow.document, image = d.querySelector('a[href="home.html"] > img');
  var flags = d.querySelectorAll('img[alt="Select a language"]'), loaded = 0;
  for (var i = 0; i < flags.length; ++i) if (flags[i].naturalWidth > 0) ++loaded;
  report('picture', (image && image.naturalWidth > 0 ? image.naturalWidth + 'x' + image.naturalHeight : 'broken') +
    ':flags' + loaded + ':bg' + d.body.getAttribute('bgcolor'));
}
function flashLoaded(frame) {
  var d = frame.contentWindow.document;
  report('flash', size(d.querySelector('embed[type="application/x-shockwave-flash"]')) + ':link' +
    d.querySelectorAll('a[href="home.html"]').length);
}
function videoLoaded(frame) {
  var d = frame.contentWindow.document, embed = d.querySelector('embed');
  report('video', (embed ? embed.getAttribute('width') + 'x' + embed.getAttribute('height') + ':' +
    embed.getAttribute('src') : 'none'));
}
</script></head><body>
<pre id="out">PENDING</pre>
<iframe id="picture" src="picture/index.html" width="800" height="600" onload="pictureLoaded(this)"></iframe>
<iframe id="flash" src="flash/index.html" width="800" height="600" onload="flashLoaded(this)"></iframe>
<iframe id="video" src="video/index.html" width="800" height="600" onload="videoLoaded(this)"></iframe>
</body></html>)html";

// buildIntro works the editor the way a user would and hands the page to build, which writes it
// into a subfolder of the site. Media files are made in one folder and pages built in another, so
// a page that shows its media has its own copy.
class IntroPageFromTheEditor : public ::testing::Test
{
protected:
    // The editor set up for a media file, its Ok, and the intro page built
    // into a folder of its own.
    void buildIntro(const QString &subfolder, const QString &media, int width, int height, bool flags)
    {
        IntroPage page;
        IntroPageEditor editor;
        Host(editor, EditedObject(page));
        editor.SetData(EditedObject(page));
        editor.shownBox().setChecked(true);
        // The answer has to be queued before the click, because the click opens the chooser and
        // returns only when the file has been taken.
        prompter.scriptOpenFiles({media});
        editor.fileButton().click();
        for (auto [box, value] : {std::pair{&editor.widthBox(), width}, std::pair{&editor.heightBox(), height}}) {
            box->selectAll();
            TypeText(*box, QString::number(value));
        }
        if (flags) {
            const QString shipped = QDir(AppFolders::programFolder()).filePath("Flags/");
            for (int language = 0; language < 2; ++language) {
                editor.languageBox(language).setChecked(true);
                // Each flag is queued just before its own click, so that the first language gets
                // the first file and the second language the other one.
                prompter.scriptOpenFiles({shipped + (language == 0 ? "italiano.gif" : "inglese.gif")});
                editor.flagButton(language).click();
            }
        }
        // This swatch is the blue that the Chromium test expects back as bg#0000FF from the built
        // picture page.
        PickSwatch(prompter, 22);
        editor.colorButton().click();
        // A failed assertion ends this helper, not the test that called it.
        ASSERT_TRUE(editor.StorePanelData()) << prompter.shown().value(0).text.toStdString();
        editor.GetData(EditedObject(page));
        ASSERT_TRUE(page.Preview());
        build(page, subfolder);
    }

    // The intro page built into a folder of its own, as a Test builds it.
    void build(IntroPage &page, const QString &subfolder)
    {
        const QString output = site.file(subfolder);
        // The page is built alone, without a whole site around it, so the folders are made here.
        // The copied video is looked for under images.
        QDir().mkpath(output + "/images");
        QDir().mkpath(output + "/res");
        BuildContext context(output, BuildContext::Kind::Test);
        // Holds for the rest of this function, so the page is built with its output folder as the
        // current one.
        CurrentFolderScope current(output);
        page.Build_HTML(context);
        EXPECT_TRUE(context.failures().isEmpty()) << context.failures().join('\n').toStdString();
        // The build has to leave the page marked as up to date.
        EXPECT_FALSE(page.ReBuild());
    }

    // Declared before the scope that refers to it, and so destroyed after it.
    ScriptedPrompter prompter;
    PrompterScope scope{prompter};
    TestFolder sources;
    TestFolder site;
};

TEST_F(IntroPageFromTheEditor, TheGreyedHeightOfAPictureIsTheHeightThePageIsBuiltAt)
{
    struct Case
    {
        const char *name;
        QSize picture;
        int width;
        const char *height;
    };
    // Wide: 1200x900 at width 400 gives 400 * 900 / 1200 = 300. Narrow: a picture 300 wide is not
    // enlarged to 400, so it keeps its height of 200. Tall: 500x1000 at width 333 gives 666.
    const Case cases[] = {{"wide", {1200, 900}, 400, "300"}, {"narrow", {300, 200}, 400, "200"},
                          {"tall", {500, 1000}, 333, "666"}};
    for (const Case &c : cases) {
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString file = sources.file(QString::fromLatin1(c.name) + ".png");
        ASSERT_TRUE(picture.save(file));
        IntroPage page;
        // A starting height that no case expects, so a height left over from the page cannot pass
        // for a computed one.
        page.setHeight(240);
        IntroPageEditor editor;
        Host(editor, EditedObject(page));
        editor.SetData(EditedObject(page));
        editor.shownBox().setChecked(true);
        prompter.scriptOpenFiles({file});
        editor.fileButton().click();
        editor.widthBox().selectAll();
        TypeText(editor.widthBox(), QString::number(c.width));
        // No Tab key is pressed here, so leaving the width box is played by sending the event
        // directly; the height is read only afterwards.
        QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(&editor.widthBox(), &leaving);
        EXPECT_EQ(editor.heightBox().text(), QString::fromLatin1(c.height)) << c.name;
        ASSERT_TRUE(editor.StorePanelData());
        editor.GetData(EditedObject(page));
        build(page, QString::fromLatin1(c.name));
        const QString built = QString::fromLatin1(site.read(QString::fromLatin1(c.name) + "/index.html"));
        // The leading quote closes the attribute before it, so the height must directly follow
        // another attribute's value in the markup.
        EXPECT_TRUE(built.contains(QStringLiteral("\" height=\"%1\"").arg(QString::fromLatin1(c.height))))
            << c.name << ": " << built.toStdString();
    }
}

TEST_F(IntroPageFromTheEditor, ChromiumShowsAPictureAFlashMovieAndAVideo)
{
    // A machine without Chromium fails this test; it is not skipped.
    ASSERT_TRUE(HeadlessChromium::present());
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(sources.file("Benvenuti.png")));
    // The typed height of 1 is deliberately wrong. The picture is 400x200, so width 320 gives 320
    // * 200 / 400 = 160. The driver reads the image's natural size, so it is the copied file that
    // must have been scaled, not just its display.
    buildIntro("picture", sources.file("Benvenuti.png"), 320, 1, true);
    // Not a playable movie: the driver measures the embed element's box and counts links, and
    // never needs the content to run.
    buildIntro("flash", sources.write("intro.swf", "FWS\x06 tiny movie"), 300, 200, false);
    // The length is given because the data starts with zero bytes, at which a plain C string would
    // end: four bytes of header and five of text make 9.
    buildIntro("video", sources.write("intro.mpg", QByteArray("\x00\x00\x01\xBA tiny", 9)), 640, 480, false);
    // Written at the root of the test site, so the driver's relative frame addresses reach the
    // three built subfolders.
    site.write("driver.html", IntroDriver);

    HeadlessChromium::Options options;
    options.captureConsole = true;
    options.virtualTimeBudgetMs = 5000;
    // The driver looks into its frames' documents. Chromium treats files as foreign to one
    // another, so without this option those reads would be refused and no result written.
    options.allowFileAccessFromFiles = true;
    const HeadlessChromium::Page page = HeadlessChromium::load(site.file("driver.html"), options);
    ASSERT_TRUE(page.finished) << page.error.toStdString();
    // Checked before the result, since an uncaught script error explains why the text would still
    // say PENDING.
    EXPECT_FALSE(page.console.contains("Uncaught")) << page.console.toStdString();
    // The values hold no blanks, so each is one unbroken run of characters. The script's own
    // source is part of the DOM as well, but there blanks and plus signs stand between the parts,
    // so it does not match.
    const QRegularExpressionMatch result =
        QRegularExpression("RESULT picture=(\\S*) flash=(\\S*) video=(\\S*) END").match(page.dom);
    ASSERT_TRUE(result.hasMatch()) << page.dom.toStdString();
    // The picture is brought down to the width and keeps its proportions,
    // whatever the height says; both flags show.
    EXPECT_EQ(result.captured(1), "320x160:flags2:bg#0000FF");
    // The flash page holds no link to home.html, hence the count of 0.
    EXPECT_EQ(result.captured(2), "300x200:link0");
    // The player's markup names the copied file at the chosen size.
    EXPECT_EQ(result.captured(3), "640x480:images/intro.mpg");
    EXPECT_TRUE(QFileInfo::exists(site.file("video/images/intro.mpg")));
}

} // namespace
