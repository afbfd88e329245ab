// A sample site built from a project in memory on the shipped program data,
// opened by the real engines: headless Chromium for the pages, PHP's linter
// and built-in server for the reserved area.

#include "SiteBuildFixture.h"

#include "HeadlessChromium.h"
#include "PhpServer.h"
#include "ProcessRunner.h"
#include "ReservedAreaVisitor.h"

#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QUrl>

#include <memory>

namespace {

// Accents, a euro sign and blanks test the page's encoding. The driver reports titles
// percent-encoded, so the blanks become %20 and the \S* groups of the result pattern can take the
// title whole.
const QString Title = QString::fromUtf8("Caffè € à");

// A project on a shipped model: a page with two boxes, a page inside a menu
// level, a reserved page and an intro-less entry page.
void fillSampleSite(Site &site)
{
    site.setMenuType(0);
    site.setModelPath(QStringLiteral("Moderni\\Essenziale"));
    site.setModelColor(QStringLiteral("#2E6DA4"));
    site.setTitle(Title);
    site.setAuthorEmail(QStringLiteral("anna@orto.it"));
    site.setNote(QStringLiteral("Aggiornato il [DATE]"));
    Page &home = site.PageHome();
    // The driver page looks up these two box ids, 0_01 and 0_02, in the built home page.
    Place(home, "0_01", 0, 60);
    Place(home, "0_02", 1, 90);
    Page &products = AddPage(site, "pg001", "menu", 0, QString::fromUtf8("Prodotti à"));
    Place(products, "0_01", 0, 40, 2);
    Place(products, "1_02", 2, 70);
    AddPage(site, "lv001", "menu", 1, "Chi siamo", false);
    // Sits under lv001 and not under menu, so it adds nothing to the four main menu entries the
    // driver counts.
    AddPage(site, "pg002", "lv001", 2, "Storia");
    AddPage(site, "pg003", "menu", 3, "Riservata").setLocked(true);
    // Slot 0 gets a password but no user name here; the login tests reach it as admin. Slot 1 gets
    // both.
    site.PagesLocked().setPsw(0, "742");
    site.PagesLocked().setUser(1, "mario");
    // The blank and the apostrophe must come through the build and the login form unchanged for
    // mario to be admitted.
    site.PagesLocked().setPsw(1, "L'orto segreto");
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
    // GoogleTest runs this once before the suite's first test. The outcome is kept in statics
    // instead of being asserted here, and SetUp checks it for each test. The derived fixture calls
    // it again, which builds the site anew into a fresh folder.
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
        // Copied out as text because the Site is gone by the time a test reports it.
        failures = site.BuildFailures().join('\n');
    }
    static void TearDownTestSuite() { folder.reset(); }

    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a folder
    // whose build failed.
    void SetUp() override { ASSERT_TRUE(built) << failures.toStdString(); }

    // Chromium's DOM of a page after its scripts ran and its timers and
    // forwarding played out, and its console (an uncaught script error shows
    // there as a "CONSOLE" line).
    static HeadlessChromium::Page chromium(const QString &page)
    {
        HeadlessChromium::Options options;
        options.captureConsole = true;
        // Must stay well above the 500 ms the driver page waits before it writes its result, or
        // the DOM would still say PENDING.
        options.virtualTimeBudgetMs = 5000;
        // Chromium treats file pages as having separate origins, so without this the driver could
        // not reach into the document of its frame.
        options.allowFileAccessFromFiles = true;
        return HeadlessChromium::load(folder->file(page), options);
    }

    // Static because the suite's set-up has no fixture object. The tests share the folder, so a
    // file one of them writes stays there for the next.
    static inline std::unique_ptr<TestFolder> folder;
    static inline bool built = false;
    static inline QString failures;
};

TEST_F(BuiltSite, HomePageLoadsWithoutScriptErrorsWithMenuBoxesAndItsCharacters)
{
    // Has to lie beside home.html, which its frame loads by a relative address.
    folder->write("driver.html", DriverPage);
    const HeadlessChromium::Page page = chromium("driver.html");
    ASSERT_TRUE(page.finished) << page.error.toStdString();
    // Covers errors raised while the page loads: the driver hooks onerror only after the load, so
    // its own errors list holds just what comes later, such as from the mouse events.
    EXPECT_FALSE(page.console.contains("CONSOLE")) << page.console.toStdString();
    // The DOM also holds the driver's script, where a quote follows "RESULT menu=". Asking for
    // digits there keeps the pattern from matching the script instead of the result.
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
    // The reserved page pg003 is a PHP file and is not listed, since opening it from disk would
    // not run it; the server tests below request it.
    for (const QString &page : {"pg001.html", "pg002.html", "login.html"}) {
        const HeadlessChromium::Page loaded = chromium(page);
        ASSERT_TRUE(loaded.finished) << loaded.error.toStdString();
        EXPECT_FALSE(loaded.console.contains("CONSOLE")) << page.toStdString() << loaded.console.toStdString();
        // A page without content would raise no script error either, so the page element has to be
        // there too.
        EXPECT_TRUE(loaded.dom.contains("id=\"ID_elpage1\"")) << page.toStdString();
    }
}

TEST_F(BuiltSite, EntryPageForwardsToTheHomePage)
{
    const HeadlessChromium::Page entry = chromium("index.html");
    ASSERT_TRUE(entry.finished) << entry.error.toStdString();
    EXPECT_TRUE(entry.dom.contains("class=\"qm-title\"")) << entry.dom.toStdString();
    // Box 0_02 was placed on the home page and not on pg001, so finding it tells that the
    // forwarding ended at home and not just at some page with a title.
    EXPECT_TRUE(entry.dom.contains("id=\"0_02\""));
}

TEST_F(BuiltSite, EveryPhpFilePassesTheLinter)
{
    const QString php = ProcessRunner::tool("php");
    // A machine without PHP fails this test; it is not skipped.
    ASSERT_FALSE(php.isEmpty()) << "php is not installed";
    const QStringList files{"login.php", "pg003.php", "res/config.php", "res/lock.php"};
    for (const QString &file : files) {
        // With -l PHP only parses the file and does not run it, so this tells of syntax and not of
        // behaviour.
        const ProcessRunner::Outcome lint = ProcessRunner::run(php, {"-l", folder->file(file)});
        EXPECT_TRUE(lint.succeeded()) << file.toStdString() << lint.out.toStdString();
    }
}

// ------------------------------------------------------ under a PHP server

class BuiltReservedArea : public BuiltSite
{
protected:
    // Hides the base's static function, which GoogleTest would then not call by itself, hence the
    // explicit call. The server starts only on a site that was built; otherwise it stays null.
    static void SetUpTestSuite()
    {
        BuiltSite::SetUpTestSuite();
        if (built)
            server = std::make_unique<PhpServer>(folder->path());
    }
    static void TearDownTestSuite()
    {
        // Stopped before the base deletes the folder it serves.
        server.reset();
        BuiltSite::TearDownTestSuite();
    }

    using Visitor = ReservedAreaVisitor;
    using Response = ReservedAreaVisitor::Response;

    void SetUp() override
    {
        // A fatal assertion in the base leaves only the base's function. Control comes back here
        // even after a failed build, and the check of server then stops before the null pointer is
        // used.
        BuiltSite::SetUp();
        ASSERT_TRUE(server);
        ASSERT_FALSE(server->base().isEmpty()) << server->log().toStdString();
    }

    static inline std::unique_ptr<PhpServer> server;
};

TEST_F(BuiltReservedArea, AnonymousVisitorIsSentToTheLoginPage)
{
    Visitor anonymous(*server);
    const Response page = anonymous.request("pg003.php");
    EXPECT_EQ(page.status, 303);
    EXPECT_EQ(page.location, "login.html");
    // A redirect can carry a body as well, so the status alone would not show that the reserved
    // content was held back.
    EXPECT_FALSE(page.body.contains("qm-title"));
    EXPECT_EQ(anonymous.request("login.html").status, 200);
}

TEST_F(BuiltReservedArea, RightPasswordsAdmitToTheAskedPage)
{
    for (const auto &[user, password] : {std::pair<QString, QString>{"admin", "742"}, {"mario", "L'orto segreto"}}) {
        Visitor visitor(*server);
        // Asking for the page first is what makes the login lead back to it. A visitor who logs in
        // directly lands on home.html, as the jump test below shows.
        visitor.request("pg003.php");
        const Response admitted = visitor.login(user, password);
        EXPECT_EQ(admitted.status, 303);
        EXPECT_EQ(admitted.location, "pg003.php") << user.toStdString();
        const Response page = visitor.request("pg003.php");
        EXPECT_EQ(page.status, 200);
        EXPECT_TRUE(page.body.contains("class=\"qm-title\"")) << page.body.toStdString();
    }
}

TEST_F(BuiltReservedArea, WrongOrEmptyPasswordDoesNotAdmit)
{
    // One digit off, nothing at all, and the right digits after a blank. PHP's loose comparison
    // takes " 742" and "742" as equal numbers, so the last one calls for a comparison as text.
    for (const QString &password : {"743", "", " 742"}) {
        Visitor visitor(*server);
        visitor.request("pg003.php");
        EXPECT_EQ(visitor.login("admin", password).location, "login.html") << password.toStdString();
        // Asks again after the refused login to see that it left no access behind.
        EXPECT_EQ(visitor.request("pg003.php").location, "login.html");
    }
}

TEST_F(BuiltReservedArea, ForgedJumpTargetGoesNowhereOutsideTheSite)
{
    Visitor visitor(*server);
    // The foreign target comes in twice, in the page request here and in the login's form data
    // below, along with a path that climbs out of the site. The redirect must still name the page
    // that was asked for.
    visitor.request("pg003.php?JumpPage=http%3A%2F%2Fexample.com%2F");
    const Response admitted =
        visitor.login("admin", "742", "&jump=http%3A%2F%2Fexample.com%2F&JumpPage=..%2F..%2Fetc%2Fpasswd");
    EXPECT_EQ(admitted.status, 303);
    EXPECT_EQ(admitted.location, "pg003.php");
    Visitor direct(*server);
    // No page was asked for before this login, so the expected target is the home page and not the
    // posted one.
    EXPECT_EQ(direct.login("admin", "742", "&JumpPage=http%3A%2F%2Fexample.com%2F").location, "home.html");
}

} // namespace
