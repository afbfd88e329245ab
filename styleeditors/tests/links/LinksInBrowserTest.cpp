// Links made in the link editor's window, one of each kind, built into a
// page of a real site; headless Chromium reads every link back from the
// page's DOM.

#include "LinksTestSupport.h"

#include "BrowserSession.h"
#include "BuildTestSite.h"
#include "DialogMakers.h"
#include "HeadlessChromium.h"
#include "Link.h"
#include "LinkEditor.h"
#include "PageObjectKinds.h"
#include "ScriptedPrompter.h"
#include "ScrollingTextDialog.h"
#include "SlideShowObject.h"
#include "TableObject.h"
#include "TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Takes links from the link editor's window to the browser: ten scripted dialogs each fill in one
// kind, the ids handed back go into the ten rows of a table, and the site is built from it. The
// number of the kind ties the steps together: kind 3 uses the third fill, sits in row 2 and
// carries the text "k3". A driver page then reports every anchor as JSON for comparison with the
// expected list. Scripts and file answers must be queued before the call that opens their window.
// At the end two browsers click the links that fall back to a message.
void Type(QDialog &dialog, const char *box, const QString &text)
{
    Type(Child<QLineEdit>(dialog, box), text);
}

// Goes through ClickMark, so the option changes by a mouse click and not by a setter; a missing
// option makes Child throw.
void Check(QDialog &dialog, const char *option)
{
    ClickMark(Child<QRadioButton>(dialog, option));
}

class LinksInBrowser : public testing::Test
{
protected:
    // Prepares the pages that later links point to: "Contatti" is the target of k2, and the slide
    // show at 6_01 of pg002 gives k9 its address ss_pg002_6_01.html. The home page gets a single
    // cell, index 0, which later takes the table.
    LinksInBrowser()
    {
        RegisterPageObjectKinds();
        RegisterDialogs();
        site.setMenuType(0);
        site.setModelPath(QStringLiteral("Moderni\\Essenziale"));
        site.setModelColor(QStringLiteral("#2E6DA4"));
        site.setTitle(QStringLiteral("Collegamenti"));
        site.PageHome().setCols(1);
        site.PageHome().setRows(1);
        AddPage(site, "pg001", "menu", 0, "Contatti");
        Page &shows = AddPage(site, "pg002", "menu", 1, "Galleria");
        placeOn<SlideShowObject>(shows, "6_01", 0).setEnableFullScreen(true);
    }
    ~LinksInBrowser() override
    {
        // The makers are set through static calls and belong to no fixture member, so destroying
        // the fixture would not undo them for the next test.
        LinkEditor::setMaker(nullptr);
        ScrollingTextDialog::setMaker(nullptr);
        // Runs in the destructor's body, while the prompter, the host and the folders still exist;
        // members are destroyed only afterwards.
        site.Reset();
    }

    RenderHostScope host;
    ScriptedPrompter prompter;
    // Holds on to the prompter above it, so it must be declared after it: members are destroyed in
    // reverse order and the scope has to go first.
    PrompterScope scope{prompter};
    TestFolder sources;
    TestFolder output;
    Site site;
};

TEST_F(LinksInBrowser, EveryKindOfLinkReachesThePageAsTheBrowserReadsIt)
{
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "chromium is not installed";
    // The name has capitals on purpose: the built site is expected to hold the file as mare.jpg.
    const QString picture = sources.write("Foto/Mare.JPG", "not really a picture");
    prompter.scriptOpenFiles({picture});

    // What the user does in the editor for each kind, in the list's order.
    const std::function<void(QDialog &)> fills[] = {
        [](QDialog &) {},
        [this](QDialog &dialog) {
            // Queued before the click on "choosePage", because the picker opens and takes its
            // script while that click is still being handled.
            prompter.scriptDialog([](QDialog &picker) {
                auto &tree = Child<QTreeWidget>(picker, "tvwMenu");
                // The page sits below the menu's node, and without MatchRecursive findItems looks
                // at top-level items only.
                tree.setCurrentItem(tree.findItems("Contatti", Qt::MatchExactly | Qt::MatchRecursive).first());
                QTest::mouseClick(&Child<QPushButton>(picker, "ok"), Qt::LeftButton);
            });
            QTest::mouseClick(&Child<QPushButton>(dialog, "choosePage"), Qt::LeftButton);
            Check(dialog, "pageWindow1");
        },
        [](QDialog &dialog) {
            QTest::mouseClick(&Child<QPushButton>(dialog, "chooseFile"), Qt::LeftButton);
            // This choice leads to a popUpWin call instead of a target: the two sizes and the
            // cleared scroll box come back in k3 as 640,480,'no'.
            Check(dialog, "fileWindow2");
            Type(dialog, "popWidth", "640");
            Type(dialog, "popHeight", "480");
            Child<QCheckBox>(dialog, "popScroll").setChecked(false);
        },
        [](QDialog &dialog) { Type(dialog, "url", "https://www.esempio.it/listino.html#a=1&b=2"); },
        [](QDialog &dialog) { Type(dialog, "email", "info@esempio.it"); },
        [](QDialog &) {},
        [](QDialog &dialog) {
            Type(dialog, "favUrl", "http://www.esempio.it");
            // The apostrophe checks the quoting: inside the script's string it has to arrive as
            // L\'esempio, or the string would end early.
            Type(dialog, "favTitle", "L'esempio");
        },
        [](QDialog &dialog) {
            Type(dialog, "alert", "Attenzione: l'offerta scade oggi");
            auto &tabs = Child<QTabWidget>(dialog, "tabs");
            // Brings the second tab to the front before typing in the description, whose text
            // comes back as the tip in k8's onmouseover.
            tabs.setCurrentIndex(1);
            QTest::keyClicks(&Child<QPlainTextEdit>(dialog, "description"), "Dell'arte");
        },
        [](QDialog &dialog) { Child<QComboBox>(dialog, "slideShows").setCurrentIndex(0); },
        [](QDialog &dialog) { Type(dialog, "defaultPage", "http://www.esempio.it"); },
    };

    TableObject &table = placeOn<TableObject>(site.PageHome(), "4_01", 0);
    // A copy of the frame is changed and then handed back with SetFrame. The positions are
    // borders, one more than the cells between them: 0 and 4500 make one column, and 0, 300 up to
    // 3000 are eleven borders for ten rows.
    TableFrame frame = table.Grid().Frame();
    frame.ColPos = {0, 4500};
    frame.RowPos = {0};
    for (int row = 1; row <= 10; ++row)
        frame.RowPos.push_back(static_cast<qint16>(row * 300));
    table.Grid().SetFrame(frame);
    for (int kind = 1; kind <= 10; ++kind) {
        // The number is captured by value because the loop changes it; the fills are captured by
        // reference and outlive every dialog. The script waits until Links().Add below opens the
        // editor.
        prompter.scriptDialog([kind, &fills](QDialog &dialog) {
            ChooseKind(dialog, kind);
            fills[kind - 1](dialog);
            QTest::mouseClick(&Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
            // An accepted dialog hides itself, so one still visible after the click on Ok has
            // turned the input down.
            EXPECT_FALSE(dialog.isVisible()) << "kind " << kind << " refused";
        });
        TableCell &cell = table.Grid().Cell(kind - 1, 0);
        cell.Text = QStringLiteral("k%1").arg(kind);
        // Add returns once the dialog is closed, and its result is the id the cell keeps; 0 stands
        // for no link.
        cell.LinkID = table.Links().Add(nullptr, site, 0);
    }
    // The message after << is evaluated only when the check fails, so first() is not called on an
    // empty list.
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.shown().first().text.toStdString();
    EXPECT_EQ(table.Grid().Cell(0, 0).LinkID, 0) << "a link to nothing is no link";

    ASSERT_TRUE(site.Build_All(output.path(), QStringLiteral("home"))) << site.BuildFailures().join('\n').toStdString();
    EXPECT_EQ(output.read("mare.jpg"), "not really a picture");
    // The same page that k3's popUpWin opens.
    EXPECT_TRUE(QFile::exists(output.file("home_pop4_012.html")));

    // One browser run: a page of the test's own opens the built page in a
    // frame and lists what each link of the table carries.
    output.write("driver.html", R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="out">PENDING</pre>
<iframe src="home.html" width="1000" height="800"></iframe>
<script>
window.onload = function () {
  var d = document.getElementsByTagName('iframe')[0].contentDocument;
  var report = [];
  var cells = d.querySelectorAll('div[id="4_01"] div');
  for (var i = 0; i < cells.length; ++i) {
    var text = cells[i].textContent.trim();
    if (!/^k\d+$/.test(text)) continue;
    var a = cells[i].querySelector('a');
    report.push(a ? [text, a.getAttribute('href'), a.getAttribute('target'), a.getAttribute('class'),
                     a.getAttribute('onmouseover'), a.getAttribute('onmouseout')] : [text]);
  }
  document.getElementById('out').textContent = JSON.stringify(report);
};
</script></body></html>)");
    HeadlessChromium::Options options;
    // The driver and the built page are both local files, and the driver's script reads into the
    // frame's document, which Chromium refuses between files without this option.
    options.allowFileAccessFromFiles = true;
    const HeadlessChromium::Page page = HeadlessChromium::load(output.file("driver.html"), options);
    ASSERT_TRUE(page.error.isEmpty()) << page.error.toStdString();
    // JSON.stringify writes a single line, so the dot need not match line breaks. If the script
    // never finished, the text caught is PENDING, which is no JSON, and the count of ten below
    // fails.
    const QRegularExpressionMatch out = QRegularExpression(R"(<pre id="out">(.*?)</pre>)").match(page.dom);
    ASSERT_TRUE(out.hasMatch()) << page.dom.toStdString();
    QString json = out.captured(1);
    // The DOM comes back as HTML, where the & in k4's address is written &amp;; the JSON needs the
    // plain characters again.
    json.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
    const QJsonArray links = QJsonDocument::fromJson(json.toUtf8()).array();

    const struct
    {
        const char *text;
        // An attribute the anchor lacks is null in the JSON and toString turns it into an empty
        // string, so an empty value here matches a missing attribute.
        QString href;
        QString target;
        QString over;
    } expected[] = {
        {"k2", "pg001.html", "new", {}},
        {"k3", "javascript:popUpWin('home_pop4_012.html',640,480,'no');", {}, {}},
        {"k4", "https://www.esempio.it/listino.html#a=1&b=2", {}, {}},
        {"k5", "mailto:info@esempio.it", {}, {}},
        {"k6", "javascript:window.print()", {}, {}},
        {"k7",
         "javascript:if(window.external&&('AddFavorite' in window.external))window.external.AddFavorite("
         "'http://www.esempio.it','L\\'esempio');else alert('Il browser non aggiunge i preferiti da una pagina: "
         "premi Ctrl+D (Cmd+D sul Mac) per aggiungere questa pagina ai preferiti.');",
         {}, {}},
        {"k8", "javascript:alert('Attenzione: l\\'offerta scade oggi')", {},
         "ViewTip('Dell\\'arte','#FFFFE1','#000000','#000000',2,1)"},
        {"k9", "javascript:popUpWin('ss_pg002_6_01.html',-1,-1)", {}, {}},
        {"k10",
         "javascript:document.body.style.behavior='url(#default#homepage)';if('setHomePage' in document.body)"
         "document.body.setHomePage('http://www.esempio.it');else alert('Il browser non cambia la pagina iniziale "
         "da una pagina: apri le impostazioni del browser e scegli come pagina iniziale http://www.esempio.it.');",
         {}, {}},
    };
    // Ten and not nine, because the driver also reports a cell without an anchor, as its text
    // alone.
    ASSERT_EQ(links.size(), 10) << json.toStdString();
    EXPECT_EQ(links.at(0).toArray(), QJsonArray{"k1"}) << "no anchor for a link to nothing";
    for (int i = 0; i < 9; ++i) {
        // Entry 0 is k1, which has no anchor, so expected[0], k2, is compared with entry 1.
        const QJsonArray link = links.at(i + 1).toArray();
        const auto &want = expected[i];
        ASSERT_EQ(link.size(), 6) << want.text;
        EXPECT_EQ(link.at(0).toString(), want.text);
        EXPECT_EQ(link.at(1).toString(), want.href) << want.text;
        EXPECT_EQ(link.at(2).toString(), want.target) << want.text;
        EXPECT_EQ(link.at(3).toString(), "QxLink") << want.text;
        EXPECT_EQ(link.at(4).toString(), want.over) << want.text;
        EXPECT_EQ(link.at(5).toString(), want.over.isEmpty() ? QString() : QStringLiteral("HideTip()")) << want.text;
    }

    // Today's browsers have neither Internet Explorer's favourites nor its
    // home-page call: a click tells the visitor how to do it instead of
    // failing with a script error.
    for (const BrowserSession::Browser browser : {BrowserSession::Browser::Chromium, BrowserSession::Browser::Firefox}) {
        const std::string name = BrowserSession::name(browser).toStdString();
        if (!BrowserSession::present(browser)) {
            // Counts as a failure, not as a skip, and goes on so that the other browser is still
            // tried.
            ADD_FAILURE() << name << " or its driver is not installed";
            continue;
        }
        // The two clicks select by a part of the address that only k7 and k10 contain, and two
        // message boxes are awaited.
        const BrowserSession::Visit visit = BrowserSession::visitFile(
            browser, output.file("home.html"),
            {BrowserSession::click("a[href*=AddFavorite]"), BrowserSession::click("a[href*=setHomePage]"),
             BrowserSession::dialogs(2)});
        ASSERT_TRUE(visit.error.isEmpty()) << name << ": " << visit.error.toStdString();
        EXPECT_FALSE(visit.console.contains("CONSOLE(error)")) << name << ": " << visit.console.toStdString();
        // The list follows the order of the clicks, favourites first. The texts are those the
        // visitor sees, with the script around them gone.
        EXPECT_EQ(visit.dialogs,
                  (QStringList{"Il browser non aggiunge i preferiti da una pagina: premi Ctrl+D (Cmd+D sul Mac) per "
                               "aggiungere questa pagina ai preferiti.",
                               "Il browser non cambia la pagina iniziale da una pagina: apri le impostazioni del "
                               "browser e scegli come pagina iniziale http://www.esempio.it."}))
            << name;
    }
}

} // namespace
