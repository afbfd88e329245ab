// One built page holding two slide shows, two galleries, two e-mail forms
// and two Flash movies, served by PHP's server and driven in headless
// Chromium and Firefox ESR: each show's buttons move only that show, each
// gallery's thumbnails open their own pictures, whole, in a pop-up window
// of their own gallery's size, each form checks only its own fields and
// posts only them to its own script, whose mail says only them, and no
// element id or player name is on the page twice.  The two objects of a
// kind hold pictures and fields of the same names, so that any name they
// shared would show.

#include "ObjectTestPrinters.h"
#include "BuildTestSite.h"
#include "BuiltPageCheck.h"
#include "FlashObject.h"
#include "FormFixtures.h"
#include "FormMailPeer.h"
#include "FormObject.h"
#include "GalleryFixtures.h"
#include "GalleryObject.h"
#include "PageObjectKinds.h"
#include "PhpServer.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "SlideShowObject.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

namespace {

using BuiltPageCheck::Browser;
using namespace FormMailPeer;

// Folder of the built site, under s_root. It is also the folder PHP's server serves, so a path in
// the driver's report such as /home/5_01/foto.png is the file home/5_01/foto.png inside it.
const QString SiteFolder = QStringLiteral("sito");
// Written into the served folder itself, because the driver loads home.html by a relative address
// and reads into its frames and pop-ups. Browsers allow that only between pages of one origin.
const QString DriverPage = QStringLiteral("_due_per_tipo.html");

// The test's own page, beside the built ones on the same server: the page
// in one frame for the shows, the galleries and the form checks, and in two
// more frames for posting each form.  Each step writes a line; the last
// writes them all into #done.
const char *TwoOfAKindDriver = R"JS(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<iframe id="page" src="home.html" width="1000" height="900"></iframe>
<iframe id="postB" src="home.html" width="1000" height="900"></iframe>
<iframe id="postA" src="home.html" width="1000" height="900"></iframe>
<script>
var report = [], windows = [];
function out(line) { report.push(line); }
function later(ms, fn) { setTimeout(fn, ms); }
function finish() {
  windows.forEach(function (opened) { opened.close(); });
  var done = document.createElement('pre');
  done.id = 'done';
  done.textContent = 'RESULT\n' + report.join('\n') + '\nEND';
  document.body.appendChild(done);
}
window.onload = function () {
  var frame = document.getElementById('page'), page = frame.contentWindow, d = frame.contentDocument;

  // ---- names
  function twice(list) {
    var seen = {}, found = [];
    for (var i = 0; i < list.length; i++) {
      if (seen[list[i]] && found.indexOf(list[i]) < 0) found.push(list[i]);
      seen[list[i]] = 1;
    }
    return found.join(' ');
  }
  var ids = [], names = [];
  Array.prototype.forEach.call(d.querySelectorAll('[id]'), function (el) { ids.push(el.id); });
  // Names outside the forms: the players' embeds, the play buttons.
  Array.prototype.forEach.call(d.querySelectorAll('embed[name], img[name]'),
                               function (el) { names.push(el.getAttribute('name')); });
  out('ids twice: ' + twice(ids));
  out('names twice: ' + twice(names));
  out('movies: ' + Array.prototype.map.call(d.querySelectorAll('object[id]'), function (el) {
    return el.id + '/' + el.getElementsByTagName('embed')[0].getAttribute('name');
  }).join(' '));

  // ---- slide shows
  function shown(key) {
    var frameDiv = d.getElementById(key + '_div_Main');
    var pictures = frameDiv ? frameDiv.getElementsByTagName('img') : [];
    return pictures.length ? pictures[0].getAttribute('src') : '-';
  }
  function shows() { return '6_01=' + shown('6_01') + ' 6_02=' + shown('6_02'); }
  function press(key, alt) {
    var all = d.querySelectorAll('img[onclick]');
    for (var i = 0; i < all.length; i++) {
      if (all[i].getAttribute('alt') === alt && all[i].getAttribute('onclick').indexOf("'" + key + "'") >= 0) {
        all[i].dispatchEvent(new MouseEvent('click', { bubbles: true }));
        return;
      }
    }
    out('no button ' + alt + ' of ' + key);
  }
  function playButtons() {
    return ['6_01', '6_02'].map(function (key) {
      var button = d.getElementsByName(key + '_cmd_Auto')[0];
      var src = button ? button.getAttribute('src') : '-';
      return key + '=' + src.substring(src.lastIndexOf('/') + 1);
    }).join(' ');
  }
  var step = 500;
  out('start ' + shows());
  press('6_02', 'Avanti');
  later(step, function () {
    out('next of 6_02: ' + shows());
    press('6_01', 'Indietro');
    later(step, function () {
      out('previous of 6_01: ' + shows());
      press('6_02', 'Play');
      out('play of 6_02: ' + playButtons());
      later(2900, function () {
        out('played 6_02: ' + shows());
        press('6_02', 'Pause');
        out('stop of 6_02: ' + playButtons());
        galleries();
      });
    });
  });

  // ---- galleries: each thumbnail's pop-up window, once its page has
  // loaded: the page, the window's size and the picture it shows, and
  // whether the picture lies whole inside the window.
  function galleries() {
    var open = page.open;
    var clicks = [];
    ['5_01', '5_02'].forEach(function (key) {
      var thumbnails = d.getElementById(key).querySelectorAll('img[onclick]');
      Array.prototype.forEach.call(thumbnails, function (thumbnail, i) {
        clicks.push({ line: 'gallery ' + key + ' ' + (i + 1) + ' ' + thumbnail.getAttribute('src'), thumbnail: thumbnail });
      });
    });
    var chain = Promise.resolve();
    clicks.forEach(function (click) {
      chain = chain.then(function () {
        var opened = null, asked = '', size = '';
        page.open = function (url, name, features) {
          asked = new URL(String(url), page.location.href).href;
          // The size the page asks for its window; the browser may give
          // its inside a pixel less (Chromium's own headless window does).
          var width = /width=(\d+)/.exec(features || ''), height = /height=(\d+)/.exec(features || '');
          size = (width ? width[1] : '?') + 'x' + (height ? height[1] : '?');
          opened = open.apply(page, arguments);
          if (opened && windows.indexOf(opened) < 0) windows.push(opened);
          return opened;
        };
        click.thumbnail.dispatchEvent(new MouseEvent('click', { bubbles: true }));
        page.open = open;
        if (!opened) { out(click.line + ' opens nothing'); return; }
        return new Promise(function (loaded) {
          var waited = 0;
          (function poll() {
            var ready = false;
            try { ready = opened.location.href === asked && opened.document.readyState === 'complete'; } catch (e) {}
            if (ready || waited > 60000) { loaded(); return; }
            waited += 50;
            setTimeout(poll, 50);
          })();
        }).then(function () {
          var picture = opened.document.getElementsByTagName('img')[0], box = picture ? picture.getBoundingClientRect() : null;
          var whole = box && box.left >= 0 && box.top >= 0 && box.right <= opened.innerWidth && box.bottom <= opened.innerHeight;
          out(click.line + ' opens ' + opened.location.pathname + ' in ' + size +
              ' showing ' + (picture ? new URL(picture.src).pathname : '-') + (whole ? ' whole' : ' cut'));
        });
      });
    });
    chain.then(forms, function (e) { out('gallery failed ' + e); forms(); });
  }

  // ---- forms
  function formOf(doc, which) {
    return doc.querySelector('form[action="res/mail_home_8_0' + (which === 'A' ? 1 : 2) + '.php"]');
  }
  function fillA(f) {
    f.elements['Itm_1'].value = 'Anna';
    f.elements['Itm_2'].value = 'anna@esempio.it';
    f.elements['Itm_3'][0].checked = true;
    f.elements['accept'][0].checked = true;
  }
  function fillB(f) {
    f.elements['Itm_1'].selectedIndex = 2;
    f.elements['Itm_2'].value = 'Bruno scrive';
    f.elements['Itm_3'][1].checked = true;
    f.elements['accept'][0].checked = true;
  }
  function forms() {
    var A = formOf(d, 'A'), B = formOf(d, 'B'), alerts = [];
    if (!A || !B) { out('forms missing'); finish(); return; }
    page.alert = function (text) { alerts.push(String(text)); };
    function where(el) {
      if (!el || !el.name) return '';
      return (el.form === A ? 'A' : el.form === B ? 'B' : '?') + ':' + el.name +
             (el.type === 'radio' ? '=' + el.value : '');
    }
    function check(name, which, fill) {
      A.reset();
      B.reset();
      if (d.activeElement && d.activeElement.blur) d.activeElement.blur();
      fill();
      alerts = [];
      var result;
      try { result = String((which === 'A' ? A : B).onsubmit()); } catch (e) { result = 'threw ' + e; }
      out('check ' + name + '|' + which + '|' + result + '|' + alerts.join('/') + '|' + where(d.activeElement));
    }
    check('both empty', 'A', function () {});
    check('both empty', 'B', function () {});
    check('A empty', 'B', function () { fillB(B); });
    check('B empty', 'A', function () { fillA(A); });
    check('B without its size', 'B', function () { fillA(A); fillB(B); B.elements['Itm_3'][1].checked = false; });
    check('B refused', 'B', function () { fillA(A); fillB(B); B.elements['accept'][1].checked = true; });
    check('A refused', 'B', function () { fillA(A); fillB(B); A.elements['accept'][1].checked = true; });
    post('postB', 'B', function () { post('postA', 'A', finish); });
  }

  // Both forms filled, one sent through its button's road: its validator,
  // then the browser's post to its script, which leads on to a page.
  function post(frameId, which, next) {
    var holder = document.getElementById(frameId), doc = holder.contentDocument;
    holder.contentWindow.alert = function (text) { out('post ' + which + ' alert ' + text); };
    var A = formOf(doc, 'A'), B = formOf(doc, 'B'), form = which === 'A' ? A : B;
    fillA(A);
    fillB(B);
    form.addEventListener('submit', function (e) {
      if (e.defaultPrevented) { out('post ' + which + ' stopped'); return; }
      var sent = [];
      new FormData(form).forEach(function (value, name) { sent.push(name + '=' + value); });
      out('post ' + which + ' sends ' + sent.join('&'));
    });
    holder.addEventListener('load', function () {
      out('post ' + which + ' leads to ' + holder.contentWindow.location.pathname);
      next();
    }, { once: true });
    form.requestSubmit();
  }
};
</script></body></html>
)JS";

// A picture of one colour, written under name (a path in sources).
QString picture(TestFolder &sources, const QString &name, QColor colour, QSize size = QSize(60, 45))
{
    // A format without transparency, filled with a single colour, so that one pixel is enough to
    // tell later which source a published picture came from.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = sources.file(name);
    // Names such as "a/foto.png" carry a subfolder, and QImage::save creates no folders, so
    // without this step the save would fail.
    QDir().mkpath(QFileInfo(path).path());
    // The suffix picks the format. PNG loses nothing, which the exact colour comparison at the end
    // of the test needs. A failed save is recorded but the path is still returned, so the build
    // goes on and may report more.
    EXPECT_TRUE(image.save(path)) << name.toStdString();
    return path;
}

struct Slide
{
    // Path inside the sources folder, plain ASCII since it is read as Latin-1. It points at a
    // string literal, so nothing has to free it.
    const char *file;
    // For gallery pictures it is compared with the published file. For slides it only makes the
    // pictures differ, as the driver tells those apart by their web names.
    QColor colour;
};

// Gives both shows the same settings, so that they differ only in their pictures and a difference
// in behaviour must come from the buttons pressed.
void fillShow(SlideShowObject &show, TestFolder &sources, const QList<Slide> &slides)
{
    show.setWidth(200);
    show.setHeight(150);
    // The driver reads the first picture in a show's main frame 500 ms after pressing a button. An
    // effect that put the new picture there later than that would make the report show the old
    // one.
    show.setEffect(12);
    // Tied to the driver's wait of 2900 ms after Play, in which show 6_02 must move on once. It
    // has two pictures: one move takes it from due_2.png round to uno_2.png, while a second would
    // bring due_2.png back and look like no move at all. Change the delay and the wait together.
    show.setAutoDelay(2);
    for (const Slide &s : slides) {
        auto slide = std::make_unique<SlideItem>();
        slide->setFileName(picture(sources, QString::fromLatin1(s.file), s.colour));
        // The show takes over the slide, so the local pointer is empty after this and must not be
        // used again.
        show.ListItem().push_back(std::move(slide));
    }
}

// Pictures of size in pop-ups of popUp pixels.
void fillGallery(GalleryObject &gallery, TestFolder &sources, const QList<Slide> &pictures, QSize size, QSize popUp)
{
    gallery.setCreatePopUp(true);
    // Narrowed to 16 bits, so a pop-up side must stay at or below 32767. The sizes used here,
    // 220x200 and 260x240, come back unchanged in the driver's report as the size asked of the
    // browser.
    gallery.setPopWidth(qint16(popUp.width()));
    gallery.setPopHeight(qint16(popUp.height()));
    gallery.setImagePerRow(2);
    for (const Slide &p : pictures)
        gallery.ListItem().push_back(MakeGalleryItem(picture(sources, QString::fromLatin1(p.file), p.colour, size)));
}

// The colours of the sources, by gallery and position.
const QList<Slide> GalleryA{{"a/foto.png", QColor(160, 20, 20)}, {"a/mare.png", QColor(20, 20, 160)}};
// Its first picture has the same file name as GalleryA's first but another colour, and is
// published as foto_2.png. The four colours of the two galleries all differ, so a picture copied
// from the wrong source is caught even when its web name is right.
const QList<Slide> GalleryB{{"b/foto.png", QColor(20, 140, 20)}, {"b/lago.png", QColor(230, 140, 0)}};

// Both forms have three fields, which reach the page as Itm_1, Itm_2 and Itm_3 in each, but with
// different kinds and labels at the first two positions. A validator or script that reached into
// the other form would thus name a wrong field or send a wrong value.
void fillForms(FormObject &a, FormObject &b)
{
    a.setMailTo(QStringLiteral("anna@esempio.it"));
    a.setSubject(QStringLiteral("Modulo A"));
    a.setMsg(QStringLiteral("Dati del modulo A"));
    // Built apart from the list because the e-mail mark has to be set before the field is handed
    // over. The other fields need nothing beyond what field() takes.
    FormFieldItem mail = field(QStringLiteral("E-mail"), FormFieldText, true);
    mail.setMail(true);
    a.setListItem({field(QStringLiteral("Nome"), FormFieldText, true), mail,
                   field(QStringLiteral("Colore"), FormFieldSingleChoice, true, {"Rosso", "Verde"})});
    // Adds the pair of buttons named accept: the driver ticks the first to agree and the second to
    // refuse. The choice is posted as accept=1, yet the mail bodies expected below do not list it.
    a.setAcceptEnable(true);

    b.setMailTo(QStringLiteral("bruno@esempio.it"));
    b.setSubject(QStringLiteral("Modulo B"));
    b.setMsg(QStringLiteral("Dati del modulo B"));
    // The list has an entry before the given ones: the driver selects index 2 and Milano, the
    // second city, is sent. Left at its reset state the list counts as empty, which the "both
    // empty" check on this form relies on.
    b.setListItem({field(QStringLiteral("Citt\u00e0"), FormFieldList, true, {"Roma", "Milano"}),
                   field(QStringLiteral("Messaggio"), FormFieldText, false),
                   field(QStringLiteral("Taglia"), FormFieldSingleChoice, true, {"S", "M"})});
    // Enabled in both forms so that the name accept is on the page for each. The driver refuses in
    // form A and expects form B to pass, which fails if B's validator looks at A's buttons.
    b.setAcceptEnable(true);
}

// The page, published once for every test, served by PHP's server whose
// mails a stand-in for sendmail keeps.
class TwoOfAKindInBrowsers : public testing::Test
{
protected:
    // Runs once before the first test, and its order matters: the object kinds are registered
    // before a page is built from them, build() creates the site folder, and only then can the
    // driver page be written there. Trouble met while building or writing goes into s_problems,
    // which each test checks before it starts a browser.
    static void SetUpTestSuite()
    {
        RegisterPageObjectKinds();
        s_root = new TestFolder;
        s_mails = new TestFolder;
        s_problems = new QStringList;
        build();
        const QString sendmail = writeSendmail(*s_mails);
        // PHP is told to hand its mails to the script that keeps them in s_mails. The opcode cache
        // is off because it can go on running a script's compiled copy after the file has changed,
        // and drive() deletes a .php file between runs.
        s_server = new PhpServer(s_root->file(SiteFolder), QString(),
                                 {QStringLiteral("sendmail_path=") + sendmail, QStringLiteral("opcache.enable=0")});
        // WriteOnly empties an existing file first. The text is buffered, and is flushed when
        // driver goes out of scope at the end of this method, before any test asks the server for
        // the page.
        QFile driver(s_root->file(SiteFolder + QLatin1Char('/') + DriverPage));
        if (!driver.open(QIODevice::WriteOnly) || driver.write(TwoOfAKindDriver) < 0)
            *s_problems << QStringLiteral("cannot write the driver page");
    }

    // The server goes before the two folders, since it serves files from s_root and delivers mail
    // into s_mails. The pointers are cleared so that none is left pointing at a deleted object.
    static void TearDownTestSuite()
    {
        delete s_server;
        delete s_problems;
        delete s_mails;
        delete s_root;
        s_server = nullptr;
        s_problems = nullptr;
        s_mails = nullptr;
        s_root = nullptr;
    }

    // Builds the site with everything but the server, which needs only the published files. The
    // ids given to placeOn return on the page and in its paths: 6_01 becomes 6_01_div_Main and
    // home_6_01, and 8_01 the script mail_home_8_01.php. Changing an id here means changing the
    // driver and the expected lines too.
    static void build()
    {
        // Locals are destroyed in reverse order, so the order of these declarations counts: the
        // prompter outlives the scope that refers to it, and sources outlives the site whose
        // objects hold paths into it.
        RenderHostScope host;
        ScriptedPrompter prompter;
        PrompterScope prompterScope{prompter};
        TestFolder sources;
        Site site;
        site.setMenuType(0);
        site.setModelPath(QStringLiteral("Moderni\\Essenziale"));
        site.setModelColor(QStringLiteral("#2E6DA4"));
        site.setTitle(QStringLiteral("Due per tipo"));
        Page &home = site.PageHome();
        // Four rows of two make eight cells, as many as there are objects. The last argument of
        // placeOn runs from 0 to 7, giving the two of a kind neighbouring numbers.
        home.setRows(4);
        home.setCols(2);
        // Three pictures here against two in the other show. Pressing back on the first, uno.png,
        // must wrap round to the last, tre.png, so the report proves the wrap as well as which
        // show moved.
        fillShow(placeOn<SlideShowObject>(home, QStringLiteral("6_01"), 0), sources,
                 {{"a/uno.png", Qt::red}, {"a/due.png", Qt::green}, {"a/tre.png", Qt::blue}});
        fillShow(placeOn<SlideShowObject>(home, QStringLiteral("6_02"), 1), sources,
                 {{"b/uno.png", Qt::yellow}, {"b/due.png", Qt::magenta}});
        fillGallery(placeOn<GalleryObject>(home, QStringLiteral("5_01"), 2), sources, GalleryA, QSize(60, 45), QSize(220, 200));
        fillGallery(placeOn<GalleryObject>(home, QStringLiteral("5_02"), 3), sources, GalleryB,
                    // Wider than the other gallery's pop-up: a window of
                    // that size would cut them.
                    QSize(200, 150), QSize(260, 240));
        fillForms(placeOn<FormObject>(home, QStringLiteral("8_01"), 4), placeOn<FormObject>(home, QStringLiteral("8_02"), 5));
        // The movies share the name film.swf and hold only a few bytes, enough for a file to be
        // published. The driver does not play them; it compares the ids and names of their
        // players.
        placeOn<FlashObject>(home, QStringLiteral("2_01"), 6).setFileName(sources.write("a/film.swf", "FWS uno"));
        placeOn<FlashObject>(home, QStringLiteral("2_02"), 7).setFileName(sources.write("b/film.swf", "FWS due"));

        QDir(s_root->path()).mkpath(SiteFolder);
        site.setBuildTest(false);
        // A failure is noted rather than thrown, so that the warnings below are still gathered and
        // the tests can print all of it together.
        if (!site.Build_All(s_root->file(SiteFolder), QString()))
            *s_problems << site.BuildFailures();
        // That no browser plays the movies is told, and expected.
        for (const BuildContext::Warning &warning : site.BuildWarnings())
            if (warning.kind != BuildContext::WarningKind::NoBrowserPlays)
                *s_problems << warning.file + QStringLiteral(" ") + warning.reason;
        site.Reset();
    }

    // The driver's lines as browser wrote them; its console in console.
    static QStringList drive(Browser browser, QString *console)
    {
        // Each run may post its two forms: the count of recent posts starts
        // afresh, and no mail of an earlier run is left.
        QFile::remove(s_root->file(SiteFolder + QStringLiteral("/res/qx_data/form_posts.php")));
        // Called for its effect of emptying the mail store, so the list it returns is dropped. The
        // test counts exactly two mails, and one left over would also shift the positions by which
        // they are checked.
        sent(*s_mails);
        const BuiltPageCheck::DriverRun run =
            BuiltPageCheck::runDriver(s_server->base() + DriverPage, browser, 60000);
        // These checks are EXPECT because gtest's ASSERT cannot be used in a function that returns
        // a value. After a failure the method goes on and returns whatever lines it has.
        EXPECT_TRUE(run.error.isEmpty()) << run.error.toStdString();
        *console = run.console;
        const std::optional<QString> result = run.result();
        EXPECT_TRUE(result) << run.dom.left(3000).toStdString() << console->toStdString();
        // Without a result the text is empty and splits into a single empty line, which cannot
        // equal the expected list, so the caller's comparison fails as well.
        QString text = result.value_or(QString());
        // The report is read out of the page's serialised markup, where special characters are
        // written as entities. A line sent as "Itm_1=Milano&Itm_2=Bruno scrive" arrives with &amp;
        // between the fields and has to be turned back before it is compared.
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        return text.split(QLatin1Char('\n'));
    }

    // Runs the driver once in browser, then checks three things in turn: its report, the published
    // pictures on disk and the mails that the posts produced. It returns void so that the skip and
    // the ASSERTs can leave early, and it has to be the last call of a test, since they leave only
    // this method.
    static void expectSideBySide(Browser browser)
    {
        if (!BuiltPageCheck::present(browser))
            GTEST_SKIP() << BuiltPageCheck::nameOf(browser) << " is not installed";
        // Checked before the browser starts, so that a broken build is reported by its own
        // messages and not as a long list of differing lines.
        ASSERT_TRUE(s_problems->isEmpty()) << s_problems->join('\n').toStdString();
        // An empty address means there is no server to ask; its log is printed to tell why.
        ASSERT_FALSE(s_server->base().isEmpty()) << s_server->log().toStdString();
        QString console;
        const QStringList lines = drive(browser, &console);
        const QString name = QString::fromLatin1(BuiltPageCheck::nameOf(browser));

        // The lines in the order the driver's steps write them. A check line has five parts: the
        // check's name, the form, what the validator returned, the alerts, and the field with the
        // focus. So "B without its size" ends in B:Itm_3=S, the first button of the unanswered
        // choice, while a refusal ends empty because no named field has the focus.
        const QStringList expected{
            "ids twice: ",
            "names twice: ",
            "movies: 2_01_movie/2_01_movie 2_02_movie/2_02_movie",
            // Each show moves by its own buttons only.  Pictures of one name
            // in two objects get web names of their own ("uno_2.png").
            "start 6_01=home_6_01/uno.png 6_02=home_6_02/uno_2.png",
            "next of 6_02: 6_01=home_6_01/uno.png 6_02=home_6_02/due_2.png",
            "previous of 6_01: 6_01=home_6_01/tre.png 6_02=home_6_02/due_2.png",
            "play of 6_02: 6_01=ss_play.gif 6_02=ss_pause.gif",
            "played 6_02: 6_01=home_6_01/tre.png 6_02=home_6_02/uno_2.png",
            "stop of 6_02: 6_01=ss_play.gif 6_02=ss_play.gif",
            // Each thumbnail opens its own gallery's pop-up page, showing
            // its own picture (colours checked below) whole, in a window of
            // its own gallery's size.
            "gallery 5_01 1 home/5_01/p_fotopng.jpg opens /home/5_01/pop_fotopng.html in 220x200 showing "
            "/home/5_01/foto.png whole",
            "gallery 5_01 2 home/5_01/p_marepng.jpg opens /home/5_01/pop_marepng.html in 220x200 showing "
            "/home/5_01/mare.png whole",
            "gallery 5_02 1 home/5_02/p_foto_2png.jpg opens /home/5_02/pop_foto_2png.html in 260x240 showing "
            "/home/5_02/foto_2.png whole",
            "gallery 5_02 2 home/5_02/p_lagopng.jpg opens /home/5_02/pop_lagopng.html in 260x240 showing "
            "/home/5_02/lago.png whole",
            // Each validator checks its own form's fields, names them alone
            // and puts the focus in its own form.
            "check both empty|A|false|Valore mancante per il campo 'Nome'|A:Itm_1",
            "check both empty|B|false|Valore mancante per il campo 'Citt\u00e0'|B:Itm_1",
            "check A empty|B|true||",
            "check B empty|A|true||",
            "check B without its size|B|false|Valore mancante per il campo 'Taglia'|B:Itm_3=S",
            "check B refused|B|false|Prima di poter proseguire \u00e8 necessario accettare le condizioni visualizzate.|",
            "check A refused|B|true||",
            // Each form posts its own fields to its own script, which leads
            // back to the home page.
            "post B sends Itm_1=Milano&Itm_2=Bruno scrive&Itm_3=M&accept=1",
            "post B leads to /home.html",
            "post A sends Itm_1=Anna&Itm_2=anna@esempio.it&Itm_3=Rosso&accept=1",
            "post A leads to /home.html",
        };
        // The lists are compared whole, so a missing, extra or misplaced line fails too. The
        // checks on pictures and mails still run after a difference here.
        EXPECT_EQ(lines, expected) << name.toStdString() << "\n" << lines.join('\n').toStdString();

        // The pop-ups' pictures are each gallery's own.
        const QString site = s_root->file(SiteFolder);
        // The report proves only which file name each pop-up shows. Two sources published under
        // each other's names would pass it, so the files themselves are matched with the colours
        // of their sources.
        const QList<std::pair<QString, QColor>> shownPictures{
            {"home/5_01/foto.png", GalleryA[0].colour}, {"home/5_01/mare.png", GalleryA[1].colour},
            {"home/5_02/foto_2.png", GalleryB[0].colour}, {"home/5_02/lago.png", GalleryB[1].colour}};
        for (const auto &[file, colour] : shownPictures) {
            const QImage image(site + QLatin1Char('/') + file);
            EXPECT_FALSE(image.isNull()) << file.toStdString();
            // A file that could not be read has no pixels. Skipping it leaves the one clear
            // failure above instead of adding a meaningless colour difference.
            if (!image.isNull()) {
                // The middle lies inside a picture of any size: (30, 22) in one of 60 by 45, (100,
                // 75) in one of 200 by 150.
                EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), colour) << file.toStdString();
            }
        }

        // Each script mailed its own form's data to its own recipient.
        const QList<Mail> mails = sent(*s_mails);
        // An ASSERT, since the lines below index both mails and would read past the end of a
        // shorter list.
        ASSERT_EQ(mails.size(), 2) << name.toStdString();
        // Form B's mail comes first because the driver posts B, waits for the page it leads to,
        // and only then posts A.
        EXPECT_EQ(mails[0].headers.value("to"), "bruno@esempio.it");
        EXPECT_EQ(mails[0].headers.value("subject"), "Modulo B");
        // The message text, a blank line, then one line for each field with its label in place of
        // the posted name: Itm_1=Milano becomes the city's line. A field of the other form would
        // show up as an extra line.
        EXPECT_EQ(mails[0].body, "Dati del modulo B\n\nCitt\u00e0: Milano\nMessaggio: Bruno scrive\nTaglia: M\n");
        EXPECT_EQ(mails[1].headers.value("to"), "anna@esempio.it");
        EXPECT_EQ(mails[1].headers.value("subject"), "Modulo A");
        EXPECT_EQ(mails[1].body, "Dati del modulo A\n\nNome: Anna\nE-mail: anna@esempio.it\nColore: Rosso\n");

        // A script can throw in a handler and still leave the report as expected, so the browser's
        // console is searched for errors too.
        EXPECT_FALSE(console.contains(QStringLiteral("Uncaught")) || console.contains(QStringLiteral("CONSOLE(error)")))
            << console.toStdString();
    }

    // Static because gtest makes a new fixture object for each test, while the built site and its
    // server are shared by both.
    static TestFolder *s_root;
    static TestFolder *s_mails;
    // What went wrong while building the site or writing the driver page, one entry for each
    // problem. It must be empty for a test to go on.
    static QStringList *s_problems;
    static PhpServer *s_server;
};

// Static members declared in the class need one definition outside it. They stay null until
// SetUpTestSuite fills them.
TestFolder *TwoOfAKindInBrowsers::s_root = nullptr;
TestFolder *TwoOfAKindInBrowsers::s_mails = nullptr;
QStringList *TwoOfAKindInBrowsers::s_problems = nullptr;
PhpServer *TwoOfAKindInBrowsers::s_server = nullptr;

// Either test can run alone or first, since drive() clears the post count and the kept mails
// before it opens the page.
TEST_F(TwoOfAKindInBrowsers, EachObjectAnswersOnlyForItselfInChromium)
{
    expectSideBySide(Browser::Chromium);
}

// The same expected lines as for Chromium, so a difference between the browsers in focus, pop-ups
// or posting shows as a failure of one test alone.
TEST_F(TwoOfAKindInBrowsers, EachObjectAnswersOnlyForItselfInFirefox)
{
    expectSideBySide(Browser::FirefoxVisitor);
}

} // namespace
