// A sample site built from a project in memory on the shipped program data,
// opened by the real engines: headless Chromium for the pages, PHP's linter
// and built-in server for the reserved area.

#include "SiteBuildFixture.h"

#include "AppError.h"
#include "BuildContext.h"
#include "HeadlessChromium.h"
#include "IntroPage.h"
#include "PhpServer.h"
#include "ProcessRunner.h"
#include "QStringPrinter.h"
#include "ReservedAreaVisitor.h"

#include "ScriptedPrompter.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <vector>

namespace {

const QString Title = QString::fromUtf8("Caffè € à");
// The user's password has accented letters and a euro sign, which a browser
// posts in whatever character set it was told the login page is in.
const QString AccentedPassword = QString::fromUtf8("Però l'€ è qui");
// Characters beyond Latin-1 in the page (the footer note) and in the menu's
// script (a menu level's title).
const QString Note = QString::fromUtf8("Aggiornato – “10 €” •");
const QString LevelTitle = QString::fromUtf8("Chi siamo – “noi” •");

// A project on a shipped model: a page with two boxes, a page inside a menu
// level, a reserved page and an intro-less entry page.
void fillSampleSite(Site &site)
{
    site.setMenuType(0);
    site.setModelPath(QStringLiteral("Moderni\\Essenziale"));
    site.setModelColor(QStringLiteral("#2E6DA4"));
    site.setTitle(Title);
    site.setAuthorEmail(QStringLiteral("anna@orto.it"));
    site.setNote(Note);
    Page &home = site.PageHome();
    Place(home, "0_01", 0, 60);
    Place(home, "0_02", 1, 90);
    Page &products = AddPage(site, "pg001", "menu", 0, QString::fromUtf8("Prodotti à"));
    Place(products, "0_01", 0, 40, 2);
    Place(products, "1_02", 2, 70);
    AddPage(site, "lv001", "menu", 1, LevelTitle, false);
    AddPage(site, "pg002", "lv001", 2, "Storia");
    AddPage(site, "pg003", "menu", 3, "Riservata").setLocked(true);
    site.PagesLocked().setPsw(0, "742");
    site.PagesLocked().setUser(1, "mario");
    site.PagesLocked().setPsw(1, AccentedPassword);
}

// The page that drives the built home page from outside: it loads it in a
// frame, moves the mouse over and off every menu entry and reports what it
// found.  It is the test's own file, never part of the site.
const char DriverPage[] = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="out">PENDING</pre><iframe id="site" src="home.html" width="1000" height="800"></iframe>
<script>
var frame = document.getElementById('site');
frame.onload = function () {
  var w = frame.contentWindow, d = w.document, errors = [];
  w.onerror = function (message) { errors.push(String(message)); };
  var menu = d.querySelectorAll('.mainMenu');
  for (var i = 0; i < menu.length; ++i) {
    menu[i].dispatchEvent(new w.MouseEvent('mouseover', {bubbles: true}));
    menu[i].dispatchEvent(new w.MouseEvent('mouseout', {bubbles: true}));
  }
  var boxes = ['0_01', '0_02'].filter(function (id) { return d.getElementById(id); }).length;
  var shown = d.querySelector('.qm-title');
  setTimeout(function () {
    document.getElementById('out').textContent = 'RESULT menu=' + menu.length + ' boxes=' + boxes +
      ' title=' + encodeURIComponent(d.title) + ' shown=' + encodeURIComponent(shown ? shown.textContent : '') +
      ' errors=' + encodeURIComponent(errors.join('|')) + ' END';
  }, 500);
};
</script></body></html>)";

// Built once for every test of the file: an export build (reserved pages in
// PHP) of the sample site.
class BuiltSite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<TestFolder>();
        RenderHostScope host;
        ScriptedPrompter prompter;
        PrompterScope scope(prompter);
        Site site;
        fillSampleSite(site);
        site.setBuildTest(false);
        built = site.Build_All(folder->path(), QString());
        failures = site.BuildFailures().join('\n');
    }
    static void TearDownTestSuite() { folder.reset(); }

    void SetUp() override { ASSERT_TRUE(built) << failures.toStdString(); }

    // Chromium's DOM of a page after its scripts ran and its timers and
    // forwarding played out, and its console (an uncaught script error shows
    // there as a "CONSOLE" line).
    static HeadlessChromium::Page chromium(const QString &page)
    {
        HeadlessChromium::Options options;
        options.captureConsole = true;
        options.virtualTimeBudgetMs = 5000;
        options.allowFileAccessFromFiles = true;
        return HeadlessChromium::load(folder->file(page), options);
    }

    static inline std::unique_ptr<TestFolder> folder;
    static inline bool built = false;
    static inline QString failures;
};

TEST_F(BuiltSite, HomePageLoadsWithoutScriptErrorsWithMenuBoxesAndItsCharacters)
{
    folder->write("driver.html", DriverPage);
    const HeadlessChromium::Page page = chromium("driver.html");
    ASSERT_TRUE(page.finished) << page.error.toStdString();
    EXPECT_FALSE(page.console.contains("CONSOLE")) << page.console.toStdString();
    const QRegularExpressionMatch result =
        QRegularExpression("RESULT menu=(\\d+) boxes=(\\d+) title=(\\S*) shown=(\\S*) errors=(\\S*) END")
            .match(page.dom);
    ASSERT_TRUE(result.hasMatch()) << page.dom.toStdString();
    EXPECT_EQ(result.captured(1), "4") << "home, a page, a level and the reserved page";
    EXPECT_EQ(result.captured(2), "2");
    EXPECT_EQ(QUrl::fromPercentEncoding(result.captured(3).toLatin1()), Title);
    EXPECT_EQ(QUrl::fromPercentEncoding(result.captured(4).toLatin1()), Title);
    EXPECT_EQ(QUrl::fromPercentEncoding(result.captured(5).toLatin1()), "");
}

TEST_F(BuiltSite, EveryPageLoadsWithoutScriptErrors)
{
    for (const QString &page : QStringList{"pg001.html", "pg002.html", "login.html"}) {
        const HeadlessChromium::Page loaded = chromium(page);
        ASSERT_TRUE(loaded.finished) << loaded.error.toStdString();
        EXPECT_FALSE(loaded.console.contains("CONSOLE")) << page.toStdString() << loaded.console.toStdString();
        EXPECT_TRUE(loaded.dom.contains("id=\"ID_elpage1\"")) << page.toStdString();
    }
}

TEST_F(BuiltSite, EntryPageForwardsToTheHomePage)
{
    const HeadlessChromium::Page entry = chromium("index.html");
    ASSERT_TRUE(entry.finished) << entry.error.toStdString();
    EXPECT_TRUE(entry.dom.contains("class=\"qm-title\"")) << entry.dom.toStdString();
    EXPECT_TRUE(entry.dom.contains("id=\"0_02\""));
}

TEST_F(BuiltSite, TheSiteCarriesTheFontsItNamesWithTheirLicences)
{
    const QString css = QString::fromLatin1(folder->read("res/fonts.css"));
    const QString home = QString::fromLatin1(folder->read("home.html"));
    EXPECT_TRUE(home.contains("<link rel=\"stylesheet\" href=\"res/fonts.css\">"));
    // The model and the pages name Arial and Verdana, nobody Courier New.
    EXPECT_TRUE(css.contains("font-family: \"Arial\"")) << css.toStdString();
    EXPECT_TRUE(css.contains("font-family: \"Verdana\"")) << css.toStdString();
    EXPECT_FALSE(css.contains("Courier New")) << css.toStdString();
    EXPECT_FALSE(QFile::exists(folder->file("res/fonts/liberationmono-regular.woff2")));
    // Every file a face names is in the site, beside its licence.
    const QRegularExpression url("url\\(\"([^\"]+)\"\\)");
    int files = 0;
    for (auto it = url.globalMatch(css); it.hasNext(); ++files) {
        const QString name = it.next().captured(1);
        EXPECT_TRUE(QFile::exists(folder->file("res/" + name))) << name.toStdString();
    }
    EXPECT_GE(files, 8);
    EXPECT_TRUE(QFile::exists(folder->file("res/fonts/liberation-license.txt")));
    EXPECT_TRUE(QFile::exists(folder->file("res/fonts/dejavu-license.txt")));
}

TEST_F(BuiltSite, EveryPhpFilePassesTheLinter)
{
    const QString php = ProcessRunner::tool("php");
    ASSERT_FALSE(php.isEmpty()) << "php is not installed";
    const QStringList files{"login.php", "pg003.php", "res/config.php", "res/lock.php", "res/qx_store.php"};
    for (const QString &file : files) {
        const ProcessRunner::Outcome lint = ProcessRunner::run(php, {"-l", folder->file(file)});
        EXPECT_TRUE(lint.succeeded()) << file.toStdString() << lint.out.toStdString();
    }
}

// ------------------------------------- an entry page without its picture

// Loads the entry page in a frame, follows the first link to the home page
// that shows there, and reports where it led.
const char EntryDriverPage[] = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="out">PENDING</pre><iframe id="site" src="index.html" width="1000" height="800"></iframe>
<script>
var frame = document.getElementById('site'), followed = false;
function report(text) { document.getElementById('out').textContent = 'RESULT ' + text + ' END'; }
frame.onload = function () {
  var w = frame.contentWindow, d = w.document;
  if (followed) {
    report('at=' + w.location.pathname.split('/').pop() + ' menu=' + d.querySelectorAll('.mainMenu').length);
    return;
  }
  var links = d.querySelectorAll('a[href="home.html"]'), shown = null;
  for (var i = 0; i < links.length && !shown; ++i) {
    var box = links[i].getBoundingClientRect();
    if (box.width > 0 && box.height > 0)
      shown = links[i];
  }
  if (!shown) {
    report('at=' + w.location.pathname.split('/').pop() + ' menu=none');
    return;
  }
  followed = true;
  shown.click();
};
</script></body></html>)";

// The sample site with an intro page, exported, and what a driver page
// reports of its entry page in headless Chromium.
class EntryPage : public ::testing::Test
{
protected:
    EntryPage()
    {
        fillSampleSite(site);
        site.PageIntro().setDefault(false);
        site.setBuildTest(false);
    }
    ~EntryPage() override { site.Reset(); }

    bool build() { return site.Build_All(output.path(), QString()); }
    bool reported(const QString &file) const
    {
        return site.BuildWarnings().contains(BuildContext::Warning{BuildContext::WarningKind::IntroFile, file,
                                                                   AppError(AppError::InvalidPicture).reason()});
    }
    // What driver, loaded beside the built site, reports between "RESULT "
    // and " END".
    QString visit(const char *driver) const
    {
        output.write("driver.html", driver);
        HeadlessChromium::Options options;
        options.captureConsole = true;
        options.virtualTimeBudgetMs = 5000;
        options.allowFileAccessFromFiles = true;
        const HeadlessChromium::Page page = HeadlessChromium::load(output.file("driver.html"), options);
        EXPECT_TRUE(page.finished) << page.error.toStdString();
        const QRegularExpressionMatch result = QRegularExpression("RESULT (.*) END").match(page.dom);
        EXPECT_TRUE(result.hasMatch()) << page.dom.toStdString();
        return result.captured(1);
    }

    TestFolder sources;
    TestFolder output;
    RenderHostScope host;
    ScriptedPrompter prompter;
    PrompterScope scope{prompter};
    Site site;
};

TEST_F(EntryPage, WithoutItsPictureStillLeadsOnToTheHomePageInChromiumAndTheReportSaysWhy)
{
    ASSERT_TRUE(HeadlessChromium::present());
    // The intro page's only way on is its picture: no timed jump, no flags.
    const QString picture = sources.write("benvenuti.png", "no picture");
    site.PageIntro().setFileName(picture);
    ASSERT_TRUE(build()) << site.BuildFailures().join('\n').toStdString();
    EXPECT_TRUE(reported(picture));
    EXPECT_EQ(visit(EntryDriverPage), "at=home.html menu=4");
}

// ----------------------------------------- an entry page without its flags

// Loads the entry page in a frame and reports what a visitor has there:
// how many pictures it shows, how many of them broken, and each link with
// what it shows, when it shows.
const char FlagsDriverPage[] = R"html(<!DOCTYPE html><html><head><meta charset="utf-8"><script>
function entryLoaded(frame) {
  var d = frame.contentWindow.document, broken = 0, links = [];
  var images = d.querySelectorAll('img');
  for (var i = 0; i < images.length; ++i)
    if (!images[i].complete || images[i].naturalWidth === 0) ++broken;
  var anchors = d.querySelectorAll('a');
  for (var i = 0; i < anchors.length; ++i) {
    var box = anchors[i].getBoundingClientRect(), image = anchors[i].querySelector('img');
    if (box.width > 0 && box.height > 0)
      links.push(anchors[i].getAttribute('href') + '=' + (image ? '[picture]' : anchors[i].textContent));
  }
  document.getElementById('out').textContent = 'RESULT pictures=' + images.length + ' broken=' + broken +
    ' links=' + links.join(',') + ' END';
}
</script></head><body>
<pre id="out">PENDING</pre>
<iframe src="index.html" width="1000" height="800" onload="entryLoaded(this)"></iframe>
</body></html>)html";

TEST_F(EntryPage, WithLeftOutFlagsShowsNoBrokenPictureInChromiumAndKeepsEveryLanguagesLink)
{
    ASSERT_TRUE(HeadlessChromium::present());
    // Two flags replaced by files of gigabytes since they were chosen, and
    // a third as it was.
    const auto flag = [this](const char *name, const char *format) {
        return TestPictures::sparseFile(sources.file(QString::fromLatin1(name)),
                                        TestPictures::encoded(TestPictures::photo(24, 16), format));
    };
    const QStringList flags{flag("flag.bmp", "bmp"), flag("flag2.png", "png"),
                            sources.write("flag3.gif", TestPictures::encoded(TestPictures::photo(24, 16), "gif"))};
    for (int language = 0; language < flags.size(); ++language) {
        site.PageIntro().setLangEnabled(language, true);
        site.PageIntro().setLangFile(language, flags[language]);
    }
    ASSERT_TRUE(build()) << site.BuildFailures().join('\n').toStdString();
    EXPECT_TRUE(reported(flags[0]));
    EXPECT_TRUE(reported(flags[1]));
    EXPECT_EQ(visit(FlagsDriverPage),
              QStringLiteral("pictures=1 broken=0 links=home.html=flag,lang1/index.html=flag2,lang2/index.html=[picture]"));
}

// ------------------------------------------------------ under a PHP server

class BuiltReservedArea : public BuiltSite
{
protected:
    static void SetUpTestSuite()
    {
        BuiltSite::SetUpTestSuite();
        if (built)
            server = std::make_unique<PhpServer>(folder->path());
    }
    static void TearDownTestSuite()
    {
        server.reset();
        BuiltSite::TearDownTestSuite();
    }

    using Visitor = ReservedAreaVisitor;
    using Response = ReservedAreaVisitor::Response;

    void SetUp() override
    {
        BuiltSite::SetUp();
        ASSERT_TRUE(server);
        ASSERT_FALSE(server->base().isEmpty()) << server->log().toStdString();
        // Every test starts with no failed logins counted against its address.
        QDir(folder->file("res/qx_data")).removeRecursively();
    }

    static inline std::unique_ptr<PhpServer> server;
};

TEST_F(BuiltReservedArea, AnonymousVisitorIsSentToTheLoginPage)
{
    Visitor anonymous(*server);
    const Response page = anonymous.request("pg003.php");
    EXPECT_EQ(page.status, 303);
    EXPECT_EQ(page.location, "login.html");
    EXPECT_FALSE(page.body.contains("qm-title"));
    EXPECT_EQ(anonymous.request("login.html").status, 200);
}

TEST_F(BuiltReservedArea, RightPasswordsAdmitToTheAskedPageInEitherCharacterSet)
{
    for (const Visitor::FormEncoding encoding : {Visitor::FormEncoding::Windows1252, Visitor::FormEncoding::Utf8}) {
        for (const auto &[user, password] :
             {std::pair<QString, QString>{"admin", "742"}, {"mario", AccentedPassword}}) {
            Visitor visitor(*server);
            visitor.request("pg003.php");
            const Response admitted = visitor.login(user, password, {}, encoding);
            EXPECT_EQ(admitted.status, 303);
            EXPECT_EQ(admitted.location, "pg003.php") << user.toStdString();
            const Response page = visitor.request("pg003.php");
            EXPECT_EQ(page.status, 200);
            EXPECT_TRUE(page.body.contains("class=\"qm-title\"")) << page.body.toStdString();
        }
    }
}

TEST_F(BuiltReservedArea, ReservedPagesAndTheLoginSendTheSitesCharacterSet)
{
    Visitor visitor(*server);
    EXPECT_EQ(visitor.request("pg003.php").contentType, "text/html; charset=windows-1252");
    EXPECT_EQ(visitor.login("admin", "742").contentType, "text/html; charset=windows-1252");
    const Response page = visitor.request("pg003.php");
    EXPECT_EQ(page.contentType, "text/html; charset=windows-1252");
    EXPECT_TRUE(page.body.contains("Caff&#232; &#8364; &#224;")) << page.body.toStdString();
}

TEST_F(BuiltReservedArea, TheSixthWrongLoginInARowIsRefusedAndTheLoginPageSaysSo)
{
    Visitor visitor(*server);
    for (int attempt = 1; attempt <= 5; ++attempt)
        EXPECT_TRUE(Visitor::toldWrongLogin(visitor.login("admin", "743"))) << attempt;
    const Response sixth = visitor.login("admin", "743");
    EXPECT_EQ(sixth.status, 429);
    EXPECT_TRUE(sixth.body.contains(
        "Troppi tentativi di accesso non riusciti da questo indirizzo: riprova fra 10 minuti."))
        << sixth.body.toStdString();
    EXPECT_TRUE(sixth.body.contains("<form method=\"post\" action=\"login.php\">")) << "on the login page";
    EXPECT_EQ(visitor.login("admin", "742").status, 429) << "not even the right password, for now";
    EXPECT_EQ(visitor.request("pg003.php").location, "login.html");
}

// Eight wrong logins at once from one address, each in a PHP process of its
// own as a server's workers run them: each is counted before its password is
// checked, so no more than five passwords are.
TEST_F(BuiltReservedArea, ParallelWrongLoginsCheckAtMostFive)
{
    QTemporaryDir sessions;
    const QString script = QStringLiteral(
        "$_SERVER['REQUEST_METHOD'] = 'POST'; $_SERVER['REMOTE_ADDR'] = '203.0.113.9';"
        "$_POST = ['user' => 'admin', 'psw' => '743']; chdir($argv[1]); include 'login.php';");
    std::vector<std::unique_ptr<QProcess>> logins;
    for (int i = 0; i < 8; ++i) {
        logins.push_back(std::make_unique<QProcess>());
        logins.back()->start(ProcessRunner::tool("php"),
                             {"-d", "session.save_path=" + sessions.path(), "-r", script, "--", folder->path()});
    }
    int checked = 0;
    int refused = 0;
    for (const std::unique_ptr<QProcess> &login : logins) {
        ASSERT_TRUE(login->waitForFinished(60000));
        const QByteArray out = login->readAllStandardOutput();
        // A checked password ends in the login page telling it was wrong.
        if (out.contains(Visitor::WrongLoginNotice.toLatin1()))
            ++checked;
        else if (out.contains("Troppi tentativi"))
            ++refused;
        else
            ADD_FAILURE() << out.toStdString() << login->readAllStandardError().toStdString();
    }
    EXPECT_EQ(checked, 5);
    EXPECT_EQ(refused, 3);
}

TEST_F(BuiltReservedArea, ALoginThatSucceedsStartsTheCountAfresh)
{
    Visitor visitor(*server);
    for (int attempt = 1; attempt <= 4; ++attempt)
        visitor.login("admin", "743");
    EXPECT_EQ(visitor.login("admin", "742").location, "home.html");
    for (int attempt = 1; attempt <= 4; ++attempt)
        EXPECT_TRUE(Visitor::toldWrongLogin(visitor.login("admin", "743"))) << attempt;
}

TEST_F(BuiltReservedArea, WrongOrEmptyPasswordDoesNotAdmit)
{
    for (const QString &password : QStringList{"743", "", " 742"}) {
        Visitor visitor(*server);
        visitor.request("pg003.php");
        EXPECT_TRUE(Visitor::toldWrongLogin(visitor.login("admin", password))) << password.toStdString();
        EXPECT_EQ(visitor.request("pg003.php").location, "login.html");
    }
}

TEST_F(BuiltReservedArea, ForgedJumpTargetGoesNowhereOutsideTheSite)
{
    Visitor visitor(*server);
    visitor.request("pg003.php?JumpPage=http%3A%2F%2Fexample.com%2F");
    const Response admitted =
        visitor.login("admin", "742", "&jump=http%3A%2F%2Fexample.com%2F&JumpPage=..%2F..%2Fetc%2Fpasswd");
    EXPECT_EQ(admitted.status, 303);
    EXPECT_EQ(admitted.location, "pg003.php");
    Visitor direct(*server);
    EXPECT_EQ(direct.login("admin", "742", "&JumpPage=http%3A%2F%2Fexample.com%2F").location, "home.html");
}

// ------------------------------------------------ two sites on one host

// Two sites built by the program side by side on one host, "a/" and "b/",
// each with its own accounts: both administrators are "admin", with
// passwords of their own, and only site b knows "luigi".
class TwoSitesOnOneHost : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        root = std::make_unique<TestFolder>();
        RenderHostScope host;
        ScriptedPrompter prompter;
        PrompterScope scope(prompter);
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("b")}) {
            Site site;
            fillSampleSite(site);
            if (name == QLatin1String("b")) {
                site.PagesLocked().setPsw(0, "Bruno-9");
                site.PagesLocked().setUser(1, "luigi");
                site.PagesLocked().setPsw(1, "Luigi-b");
            }
            site.setBuildTest(false);
            if (!site.Build_All(root->file(name), QString()))
                failures += site.BuildFailures().join('\n');
        }
        server = std::make_unique<PhpServer>(root->path());
    }
    static void TearDownTestSuite()
    {
        server.reset();
        root.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(failures.isEmpty()) << failures.toStdString();
        ASSERT_FALSE(server->base().isEmpty()) << server->log().toStdString();
        for (const char *site : {"a", "b"})
            QDir(root->file(QString::fromLatin1(site) + "/res/qx_data")).removeRecursively();
    }

    using Visitor = ReservedAreaVisitor;

    // Whether the visitor sees the reserved page of a site ("a/").
    static bool admitted(const Visitor &visitor, const QString &site)
    {
        const Visitor::Response page = visitor.request(site + "pg003.php");
        return page.status == 200 && page.body.contains("class=\"qm-title\"");
    }

    // The visitor's cookie sent to the site ("a/"): name, value and path.
    static QStringList cookieOf(const Visitor &visitor, const QString &site)
    {
        for (const QString &line : visitor.cookies()) {
            const QStringList fields = line.split('\t');
            if (fields.size() == 3 && fields[2] == "/" + site)
                return fields;
        }
        return {};
    }

    static inline std::unique_ptr<TestFolder> root;
    static inline std::unique_ptr<PhpServer> server;
    static inline QString failures;
};

TEST_F(TwoSitesOnOneHost, ALoginOpensTheReservedPagesOfItsOwnSiteAlone)
{
    Visitor visitor(*server);
    EXPECT_EQ(visitor.loginTo("a/", "admin", "742").location, "home.html");
    EXPECT_TRUE(admitted(visitor, "a/"));
    EXPECT_FALSE(admitted(visitor, "b/")) << "a login to a opens nothing of b";
    EXPECT_EQ(visitor.request("b/pg003.php").location, "login.html");
    // Each site knows its own accounts only.
    EXPECT_TRUE(Visitor::toldWrongLogin(visitor.loginTo("b/", "admin", "742")));
    EXPECT_TRUE(Visitor::toldWrongLogin(visitor.loginTo("a/", "luigi", "Luigi-b")));
    EXPECT_EQ(visitor.loginTo("b/", "luigi", "Luigi-b").location, "pg003.php") << "the page b asked for";
    EXPECT_TRUE(admitted(visitor, "b/"));
    EXPECT_TRUE(admitted(visitor, "a/")) << "the login to b leaves the one to a alone";
}

TEST_F(TwoSitesOnOneHost, EachSiteKeepsItsSessionInACookieOfItsOwnForItsFolder)
{
    Visitor visitor(*server);
    visitor.request("a/pg003.php");
    visitor.request("b/pg003.php");
    const QStringList a = cookieOf(visitor, "a/");
    const QStringList b = cookieOf(visitor, "b/");
    ASSERT_EQ(a.size(), 3) << visitor.cookies().join(" | ").toStdString();
    ASSERT_EQ(b.size(), 3) << visitor.cookies().join(" | ").toStdString();
    EXPECT_NE(a[0], b[0]) << "each site's cookie has a name of its own";
    EXPECT_EQ(visitor.cookies().size(), 2) << "and none goes to the whole host";
}

// A session opened on b, sent to a under a's own cookie (as a visitor with
// an account on b could), admits nobody on a.
TEST_F(TwoSitesOnOneHost, ASessionOfTheOtherSiteAdmitsNobody)
{
    Visitor onB(*server);
    ASSERT_EQ(onB.loginTo("b/", "admin", "Bruno-9").location, "home.html");
    const QStringList session = cookieOf(onB, "b/");
    ASSERT_EQ(session.size(), 3);
    Visitor onA(*server);
    onA.request("a/pg003.php");
    const QStringList own = cookieOf(onA, "a/");
    ASSERT_EQ(own.size(), 3);
    Visitor forger(*server);
    forger.plantCookie(own[0], session[1], "/");
    EXPECT_FALSE(admitted(forger, "a/"));
    EXPECT_TRUE(admitted(onB, "b/")) << "and the session on b holds";
}

// The end of a session on one site, its idle limit passed, ends nothing on
// the other.
TEST_F(TwoSitesOnOneHost, TheEndOfOneSitesSessionLeavesTheOtherAlone)
{
    Visitor visitor(*server);
    visitor.loginTo("a/", "admin", "742");
    visitor.loginTo("b/", "admin", "Bruno-9");
    ASSERT_TRUE(admitted(visitor, "a/"));
    ASSERT_TRUE(admitted(visitor, "b/"));
    const QStringList a = cookieOf(visitor, "a/");
    ASSERT_EQ(a.size(), 3);
    ASSERT_EQ(Visitor::ageSessions(server->sessionFolder(), 301, a[1]), 1);
    EXPECT_FALSE(admitted(visitor, "a/"));
    EXPECT_EQ(visitor.request("a/pg003.php").location, "login.html");
    EXPECT_TRUE(admitted(visitor, "b/"));
}


// --------------------------------------------- as ordinary hosting serves it

// A JavaScript string literal of text, every character beyond ASCII escaped,
// so that the driver pages stay plain ASCII whatever they are labelled.
QString jsString(const QString &text)
{
    QString literal = QStringLiteral("'");
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80 && ch != u'\'' && ch != u'\\')
            literal += ch;
        else
            literal += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
    }
    return literal + u'\'';
}

// Loads the site's static pages one after the other and reports, for each,
// the character set the browser read it in, how many replacement characters
// (U+FFFD) it ended up with and how many of the footer note and the menu
// level's title it shows as written.
const char PagesDriver[] = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="out">PENDING</pre><iframe id="site" width="1000" height="800"></iframe>
<script>
var pages = ['home.html', 'pg001.html', 'pg002.html', 'login.html'], at = 0, found = [];
var wanted = [NOTE, LEVEL];
var frame = document.getElementById('site');
frame.onload = function () {
  var d = frame.contentWindow.document;
  var bad = (d.documentElement.outerHTML.match(/\uFFFD/g) || []).length;
  var shown = wanted.filter(function (text) { return d.body.innerText.indexOf(text) >= 0; }).length;
  found.push(pages[at] + ':' + d.characterSet + ':' + bad + ':' + shown);
  if (++at < pages.length) { frame.src = pages[at]; return; }
  document.getElementById('out').textContent = 'RESULT ' + found.join(' ') + ' END';
};
frame.src = pages[0];
</script></body></html>)";

// Asks for the reserved page, is sent to the login page, logs in there as
// the user with the accented password, and reports where it landed.
const char LoginDriver[] = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="out">PENDING</pre><iframe id="site" src="pg003.php" width="1000" height="800"></iframe>
<script>
var frame = document.getElementById('site'), loginPage = '', loginCharset = '';
frame.onload = function () {
  var w = frame.contentWindow, d = w.document;
  if (!loginPage) {
    loginPage = w.location.pathname;
    loginCharset = d.characterSet;
    d.querySelector('input[name=user]').value = 'mario';
    d.querySelector('input[name=psw]').value = PASSWORD;
    d.querySelector('input[type=submit]').click();
    return;
  }
  var bad = (d.documentElement.outerHTML.match(/\uFFFD/g) || []).length;
  document.getElementById('out').textContent = 'RESULT login=' + loginPage + ':' + loginCharset +
    ' landed=' + w.location.pathname + ':' + d.characterSet + ':' + bad +
    ' title=' + encodeURIComponent(d.title) + ' END';
};
</script></body></html>)";

// Six wrong logins in a row, as a browser posts them: each answer's status,
// and whether it says that the name or password was wrong.
const char WrongLoginsDriver[] = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="out">PENDING</pre>
<script>
var answers = [];
function attempt(n) {
  var status = '';
  fetch('login.php', {method: 'POST', redirect: 'manual', credentials: 'same-origin',
                      headers: {'Content-Type': 'application/x-www-form-urlencoded'},
                      body: 'user=admin&psw=743&Submit=Accedi'})
    .then(function (r) {
      status = r.type === 'opaqueredirect' ? 'redirect' : String(r.status);
      return r.type === 'opaqueredirect' ? '' : r.text();
    })
    .then(function (text) {
      answers.push(status + (text.indexOf('Username o password errati.') >= 0 ? ':wrong' : ''));
      if (n < 6) { attempt(n + 1); return; }
      document.getElementById('out').textContent = 'RESULT ' + answers.join(',') +
        ' told=' + (text.indexOf('Troppi tentativi') >= 0) + ' END';
    });
}
attempt(1);
</script></body></html>)";

// The built site served twice: by PHP's built-in server with its default
// settings, which labels static pages UTF-8 and reads no ".htaccess", and
// through a router that serves it as Apache with "AddDefaultCharset UTF-8"
// does, honouring the site's ".htaccess".
class ServedSite : public BuiltSite
{
protected:
    static void SetUpTestSuite()
    {
        BuiltSite::SetUpTestSuite();
        if (!built)
            return;
        folder->write("drive-pages.html", QByteArray(PagesDriver)
                                              .replace("NOTE", jsString(Note).toLatin1())
                                              .replace("LEVEL", jsString(LevelTitle).toLatin1()));
        folder->write("drive-login.html",
                      QByteArray(LoginDriver).replace("PASSWORD", jsString(AccentedPassword).toLatin1()));
        folder->write("drive-wrong-logins.html", WrongLoginsDriver);
        plain = std::make_unique<PhpServer>(folder->path());
        apacheLike = std::make_unique<PhpServer>(
            folder->path(), QStringLiteral(LUMBRA_TEST_DATA_DIR "/program-data/charset-router.php"));
    }
    static void TearDownTestSuite()
    {
        plain.reset();
        apacheLike.reset();
        BuiltSite::TearDownTestSuite();
    }

    void SetUp() override
    {
        BuiltSite::SetUp();
        for (PhpServer *server : {plain.get(), apacheLike.get()}) {
            ASSERT_TRUE(server);
            ASSERT_FALSE(server->base().isEmpty()) << server->log().toStdString();
            server->emptyTemporaryFolder();
        }
    }

    // What the driver page wrote between "RESULT " and " END".
    static QString drive(const PhpServer &server, const QString &driver)
    {
        HeadlessChromium::Options options;
        options.virtualTimeBudgetMs = 10000;
        const HeadlessChromium::Page page = HeadlessChromium::loadUrl(server.base() + driver, options);
        EXPECT_TRUE(page.finished) << page.error.toStdString();
        const QRegularExpressionMatch result = QRegularExpression("RESULT (.*) END").match(page.dom);
        EXPECT_TRUE(result.hasMatch()) << page.dom.toStdString();
        return result.captured(1);
    }

    using Visitor = ReservedAreaVisitor;

    static inline std::unique_ptr<PhpServer> plain;
    static inline std::unique_ptr<PhpServer> apacheLike;
};

TEST_F(ServedSite, EveryPageReadsRightOnAServerThatLabelsFilesUtf8UnlessTold)
{
    EXPECT_EQ(drive(*apacheLike, "drive-pages.html").toStdString(), "home.html:windows-1252:0:2 pg001.html:windows-1252:0:2 "
                                                      "pg002.html:windows-1252:0:2 login.html:windows-1252:0:2");
    Visitor visitor(*apacheLike);
    EXPECT_EQ(visitor.request("res/main.css").contentType, "text/css; charset=windows-1252");
    EXPECT_EQ(visitor.request("res/engine.js").contentType, "application/javascript; charset=windows-1252");
    // Without the site's settings such a server announces UTF-8: the pages,
    // written in ASCII, read the same.
    ASSERT_TRUE(QFile::rename(folder->file(".htaccess"), folder->file("htaccess.off")));
    const QString announcedUtf8 = drive(*apacheLike, "drive-pages.html");
    ASSERT_TRUE(QFile::rename(folder->file("htaccess.off"), folder->file(".htaccess")));
    EXPECT_EQ(announcedUtf8.toStdString(), "home.html:UTF-8:0:2 pg001.html:UTF-8:0:2 pg002.html:UTF-8:0:2 login.html:UTF-8:0:2");
}

TEST_F(ServedSite, AnAccentedPasswordLogsInAndTheReservedPageReadsRight)
{
    const QString landed =
        "landed=/pg003.php:windows-1252:0 title=" + QString::fromLatin1(QUrl::toPercentEncoding(Title));
    // The login page read as UTF-8 (no ".htaccess" read): the password comes as UTF-8.
    EXPECT_EQ(drive(*plain, "drive-login.html"), "login=/login.html:UTF-8 " + landed);
    // The login page read in the site's own character set.
    EXPECT_EQ(drive(*apacheLike, "drive-login.html"), "login=/login.html:windows-1252 " + landed);
}

TEST_F(ServedSite, TheSixthWrongLoginInARowIsRefused)
{
    EXPECT_EQ(drive(*plain, "drive-wrong-logins.html"), "200:wrong,200:wrong,200:wrong,200:wrong,200:wrong,429 told=true");
}

} // namespace
