// A published site walked as a visitor walks it, in headless Chromium and
// Firefox ESR on PHP's own server (which announces UTF-8 for every page),
// and in Chromium on a server that announces the site's own character set
// as its ".htaccess" asks: from the home page, which plays a transition, to a
// reserved page and so to the login page, a wrong password there, the
// entry page, the home page's form sent with accented letters and the
// form's answer to a post that lacks a field.  Every page on the way lets
// the browser into page transitions as the home page does (a browser that
// leaves a page that does for one that does not reports an error), the
// wrong password is told in the login form's own font, the mail carries the
// letters as typed, and nothing fails in the console.

#include "ObjectTestPrinters.h"
#include "BuildTestSite.h"
#include "BuiltPageCheck.h"
#include "FormFixtures.h"
#include "FormMailPeer.h"
#include "FormObject.h"
#include "PageObjectKinds.h"
#include "PhpHttpClient.h"
#include "PhpServer.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// Named: the test files are compiled together.
namespace VisitorsWalk {

using BuiltPageCheck::Browser;
using namespace FormMailPeer;

const QString Typed = QString::fromUtf8("Caff\u00e8 \u20ac gi\u00e0");
const QString Password = QStringLiteral("Orto-2024");
const QString WrongLogin = QStringLiteral("Username o password errati.");

// The test's own page beside the site's: it walks the site in a window of
// its own (a frame where the browser opens none) and writes what each page
// showed.
const char Driver[] = R"JS(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<script>
var TYPED = 'Caff\u00e8 \u20ac gi\u00e0';
var report = [], walker = window.open('about:blank', 'walk', 'width=1000,height=800'), frame = null;
if (!walker) {
  frame = document.createElement('iframe');
  frame.width = 1000;
  frame.height = 800;
  document.body.appendChild(frame);
}
function out(line) { report.push(line); }
function win() { return walker || frame.contentWindow; }
function finish() {
  if (walker) walker.close();
  var done = document.createElement('pre');
  done.id = 'done';
  done.textContent = 'RESULT\n' + report.join('\n') + '\nEND';
  document.body.appendChild(done);
}
// Runs act, which leads the walked window to another page, and then once
// that page has loaded.
function go(act, then) {
  var old = win().document;
  act(win());
  (function wait() {
    var w = win(), d = null;
    try { d = w.document; } catch (e) {}
    if (d && d !== old && d.readyState === 'complete' && w.location.href !== 'about:blank')
      setTimeout(function () { then(w, d); }, 200);
    else
      setTimeout(wait, 50);
  })();
}
function visit(url, then) { go(function (w) { w.location.href = url; }, then); }
// Whether the page's style sheets let the browser into page transitions.
function optIn(d) {
  var found = false;
  Array.prototype.forEach.call(d.styleSheets, function (sheet) {
    var rules = [];
    try { rules = sheet.cssRules; } catch (e) {}
    Array.prototype.forEach.call(rules, function (rule) {
      if (rule.cssText.indexOf('@view-transition') === 0) found = true;
    });
  });
  return 'opt-in=' + found;
}
function page(w, d) { return w.location.pathname.replace(/^.*\//, '') + ' ' + optIn(d); }
// The cell that tells of a wrong password: its text, whether it lies in the
// login form and whether it has the form's font.
function notice(w, d) {
  var cells = d.getElementsByTagName('td'), cell = null;
  for (var i = 0; i < cells.length; ++i)
    if (cells[i].children.length === 0 && cells[i].textContent.indexOf('Username o password') >= 0) cell = cells[i];
  if (!cell) return 'no notice';
  var own = w.getComputedStyle(cell), form = w.getComputedStyle(cell.closest('table'));
  return 'says "' + cell.textContent + '" in-form=' + !!cell.closest('form') +
         ' form-font=' + (own.fontFamily === form.fontFamily && own.fontSize === form.fontSize);
}
function mailForm(d) { return d.querySelector('form[action^="res/mail_"]'); }
window.onload = function () {
  visit('home.html', function (w, d) {
    out(page(w, d));
    visit('pg001.php', function (w, d) {
      out(page(w, d));
      go(function (w) {
        var f = w.document.forms[0];
        f.elements['user'].value = 'admin';
        f.elements['psw'].value = 'sbagliata';
        f.elements['Submit'].click();
      }, function (w, d) {
        out(page(w, d) + ' ' + notice(w, d));
        visit('index.html', function (w, d) {
          out(page(w, d));
          visit('home.html', function (w, d) {
            go(function (w) {
              var f = mailForm(w.document);
              f.elements['Itm_1'].value = TYPED;
              f.elements['Itm_2'].value = TYPED;
              f.requestSubmit();
            }, function (w, d) {
              out('sent, on ' + page(w, d));
              go(function (w) {
                // Past the page's own check, as a script may post it.
                var f = mailForm(w.document);
                f.elements['Itm_2'].value = TYPED;
                HTMLFormElement.prototype.submit.call(f);
              }, function (w, d) {
                out(page(w, d) + ' says ' + (d.body.textContent.indexOf("Valore mancante per il campo 'Nome'") >= 0));
                finish();
              });
            });
          });
        });
      });
    });
  });
};
</script></body></html>
)JS";

// The site: a home page that plays a transition and holds a form, a
// reserved page, an entry page of its own.
void fillSite(Site &site)
{
    site.setMenuType(0);
    site.setModelPath(QStringLiteral("Moderni\\Essenziale"));
    site.setModelColor(QStringLiteral("#2E6DA4"));
    site.setTitle(QStringLiteral("Passeggiata"));
    Page &home = site.PageHome();
    home.setRows(1);
    home.setCols(1);
    home.Effect().setIndex(5);
    home.Effect().setTime(2);
    FormObject &form = placeOn<FormObject>(home, QStringLiteral("8_01"), 0);
    form.setMailTo(QStringLiteral("info@esempio.it"));
    form.setSubject(QStringLiteral("Dal sito"));
    form.setMsg(QStringLiteral("Scrive un visitatore"));
    FormFieldItem message = field(QStringLiteral("Messaggio"), FormFieldText, false);
    message.setRows(3);
    form.setListItem({field(QStringLiteral("Nome"), FormFieldText, true), message});
    AddPage(site, QStringLiteral("pg001"), QStringLiteral("menu"), 0, QStringLiteral("Riservata")).setLocked(true);
    site.PagesLocked().setPsw(0, Password);
    site.PageIntro().setDefault(false);
}

// The site built once for every test, served by PHP's server as it is and
// as ordinary hosting serves it, the mails kept by a stand-in for sendmail.
class VisitorsWalkInBrowsers : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterPageObjectKinds();
        s_root = std::make_unique<TestFolder>();
        s_mails = std::make_unique<TestFolder>();
        s_problems.clear();
        {
            RenderHostScope host;
            ScriptedPrompter prompter;
            PrompterScope prompterScope{prompter};
            Site site;
            fillSite(site);
            site.setBuildTest(false);
            if (!site.Build_All(s_root->path(), QString()))
                s_problems << site.BuildFailures();
            site.Reset();
        }
        s_root->write(QStringLiteral("_passeggiata.html"), Driver);
        const QStringList settings{QStringLiteral("sendmail_path=") + writeSendmail(*s_mails),
                                   QStringLiteral("opcache.enable=0")};
        s_plain = std::make_unique<PhpServer>(s_root->path(), QString(), settings);
        s_apacheLike = std::make_unique<PhpServer>(
            s_root->path(), QStringLiteral(LUMBRA_SOURCE_DIR "/site/tests/data/program-data/charset-router.php"),
            settings);
    }

    static void TearDownTestSuite()
    {
        s_plain.reset();
        s_apacheLike.reset();
        s_mails.reset();
        s_root.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_problems.isEmpty()) << s_problems.join('\n').toStdString();
        for (const PhpServer *server : {s_plain.get(), s_apacheLike.get()})
            ASSERT_FALSE(server->base().isEmpty()) << server->log().toStdString();
        // Each walk starts with no post or failed login counted, and no mail.
        QDir(s_root->file(QStringLiteral("res/qx_data"))).removeRecursively();
        sent(*s_mails);
    }

    static void expectWalk(Browser browser, const PhpServer &server)
    {
        if (!BuiltPageCheck::present(browser))
            GTEST_SKIP() << BuiltPageCheck::nameOf(browser) << " is not installed";
        const BuiltPageCheck::DriverRun run =
            BuiltPageCheck::runDriver(server.base() + QStringLiteral("_passeggiata.html"), browser, 30000);
        ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
        const std::optional<QString> result = run.result();
        ASSERT_TRUE(result) << run.dom.left(3000).toStdString() << run.console.toStdString();
        const QStringList lines = result->split(QLatin1Char('\n'));

        // The home page's own transition: Chromium takes the rules, and
        // every later page must be as the home page is.
        const QString optIn = browser == Browser::FirefoxVisitor && !lines.value(0).endsWith(QStringLiteral("true"))
                                  ? QStringLiteral("opt-in=false")
                                  : QStringLiteral("opt-in=true");
        const QStringList expected{
            "home.html " + optIn,
            "login.html " + optIn,
            "login.php " + optIn + " says \"" + WrongLogin + "\" in-form=true form-font=true",
            "index.html " + optIn,
            "sent, on home.html " + optIn,
            "mail_home_8_01.php " + optIn + " says true",
        };
        EXPECT_EQ(lines, expected) << BuiltPageCheck::nameOf(browser) << "\n" << lines.join('\n').toStdString();

        const QList<Mail> mails = sent(*s_mails);
        ASSERT_EQ(mails.size(), 1) << BuiltPageCheck::nameOf(browser);
        EXPECT_EQ(mails[0].headers.value("content-type"), "text/plain; charset=windows-1252");
        EXPECT_EQ(mails[0].body, "Scrive un visitatore\n\nNome: " + Typed + "\nMessaggio: " + Typed + "\n")
            << BuiltPageCheck::nameOf(browser);

        for (const char *failure : {"InvalidStateError", "Uncaught"})
            EXPECT_FALSE(run.console.contains(QLatin1String(failure))) << run.console.toStdString();
    }

    static inline std::unique_ptr<TestFolder> s_root;
    static inline std::unique_ptr<TestFolder> s_mails;
    static inline QStringList s_problems;
    static inline std::unique_ptr<PhpServer> s_plain;
    static inline std::unique_ptr<PhpServer> s_apacheLike;
};

TEST_F(VisitorsWalkInBrowsers, ChromiumOnAServerAnnouncingUtf8)
{
    expectWalk(Browser::Chromium, *s_plain);
}

TEST_F(VisitorsWalkInBrowsers, ChromiumOnAServerAnnouncingTheSitesCharacterSet)
{
    expectWalk(Browser::Chromium, *s_apacheLike);
}

TEST_F(VisitorsWalkInBrowsers, FirefoxOnAServerAnnouncingUtf8)
{
    expectWalk(Browser::FirefoxVisitor, *s_plain);
}

// A look at the login page telling of a wrong password, as each browser
// draws it: the page the login answered with, kept beside the site's.
TEST_F(VisitorsWalkInBrowsers, TheWrongPasswordNoticeAsTheBrowsersDrawIt)
{
    QTemporaryDir jar;
    const QString body = QStringLiteral("user=admin&psw=sbagliata&Submit=Accedi");
    const PhpHttpClient::Response answer =
        PhpHttpClient::request(s_plain->base() + QStringLiteral("login.php"), jar.filePath(QStringLiteral("c")), &body);
    ASSERT_EQ(answer.status, 200);
    ASSERT_TRUE(answer.body.contains(WrongLogin)) << answer.body.toStdString();
    s_root->write(QStringLiteral("_avviso.html"), answer.body.toLatin1());
    for (const Browser browser : {Browser::Chromium, Browser::FirefoxVisitor}) {
        if (!BuiltPageCheck::present(browser))
            continue;
        const QString picture = QCoreApplication::applicationDirPath()
                                + (browser == Browser::Chromium ? QStringLiteral("/wrong_login_chromium.png")
                                                                : QStringLiteral("/wrong_login_firefox.png"));
        EXPECT_EQ(BuiltPageCheck::screenshot(s_plain->base() + QStringLiteral("_avviso.html"), picture,
                                             QSize(1000, 600), browser),
                  QString());
        EXPECT_TRUE(QFile::exists(picture)) << picture.toStdString();
    }
}

} // namespace VisitorsWalk
