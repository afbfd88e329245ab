// Texts the author types as plain text (an image's description, a slide's
// caption, a gallery picture's title and description, the page title of a
// pop-up) built into a site and read back from headless Chromium's DOM: each
// one shows exactly as typed, whatever quotes, ampersands, tags or line
// breaks it holds.

#include "ObjectTestPrinters.h"
#include "BuildTestSite.h"
#include "GalleryFixtures.h"
#include "GalleryObject.h"
#include "HeadlessChromium.h"
#include "ImageObject.h"
#include "PageObjectKinds.h"
#include "ScriptedPrompter.h"
#include "ShippedModelSiteFixture.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "SlideShowObject.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The order matters: the driver reads the slide show's first caption and then the one after a
// move, so the test expects entry 0 as "slide" and entry 1 as "next". The first two hold a
// carriage return and line feed, the third holds typed entities that must come back undecoded, and
// the last holds UTF-8 characters beyond ASCII.
const QStringList AwkwardTexts{
    QString::fromUtf8("Sala \"Verdi\" & bar\r\n<piano terra>"),
    QStringLiteral("</script><script>document.title='preso'</script>\r\nAltro / boh"),
    QStringLiteral("a &amp; b &lt;c&gt; 'd'"),
    QString::fromUtf8("Caff\xC3\xA8 \xE2\x82\xAC \xE2\x80\x9Cqui\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\xA2"),
};

const QString PageTitle = QStringLiteral("Prezzi & \"offerte\"");

// Reads every text back, each percent-encoded so that the report is ASCII:
// the images' alt, the first slide's caption and every hidden slide's alt,
// the caption the site script shows after moving to the next slide, the
// gallery's titles, and each pop-up page's title and description; a shown
// text as the visitor reads it, its lines broken where they show broken.
const char *Driver = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="out">PENDING</pre>
<iframe id="page" src="site/pg001.html" width="1000" height="900"></iframe>
<iframe id="pop" width="700" height="500"></iframe>
<script>
var report = [];
function put(label, text) { report.push(label + ' ' + encodeURIComponent(text === null ? 'NULL' : text)); }
window.onload = function () {
  var page = document.getElementById('page').contentWindow, d = page.document;
  var images = d.querySelectorAll('img[src^="images/pg001_1_"]');
  for (var i = 0; i < images.length; ++i) put('image', images[i].getAttribute('alt'));
  function caption() {
    var divs = d.getElementById('6_00_div_Main').getElementsByTagName('div');
    return divs.length ? divs[divs.length - 1].innerText : 'NONE';
  }
  put('slide', caption());
  for (var k = 1; d.getElementById('6_00_img_' + k); ++k) put('hidden', d.getElementById('6_00_img_' + k).getAttribute('alt'));
  page.doTrans(1, k - 1, 0, '6_00');
  setTimeout(function () {
    put('next', caption());
    var titles = d.querySelectorAll('span[style*="font:8pt Arial"]');
    for (var t = 0; t < titles.length; ++t) put('title', titles[t].innerText);
    var pops = [];
    var thumbs = d.querySelectorAll('img[onclick*="popUpWin"]');
    for (var p = 0; p < thumbs.length; ++p) pops.push(/popUpWin\('([^']*)'/.exec(thumbs[p].getAttribute('onclick'))[1]);
    var frame = document.getElementById('pop');
    function nextPop(n) {
      if (n === pops.length) {
        document.getElementById('out').textContent = 'RESULT\n' + report.join('\n') + '\nEND';
        return;
      }
      frame.onload = function () {
        var pd = frame.contentDocument;
        put('popTitle', pd.title);
        put('popText', pd.getElementsByTagName('span')[0].innerText);
        nextPop(n + 1);
      };
      frame.src = 'site/' + pops[n];
    }
    nextPop(0);
  }, 1500);
};
</script></body></html>)";

class AuthorTextsInBrowser : public ShippedModelSiteFixture
{
protected:
    // Saves a one-colour picture and returns its path. The check is an EXPECT because a gtest
    // ASSERT returns without a value and can't stand in a function that returns a QString, so the
    // path comes back even when saving failed.
    QString picture(const QString &name, QColor colour)
    {
        QImage image(160, 100, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(sources.file(name)));
        return sources.file(name);
    }
};

TEST_F(AuthorTextsInBrowser, EveryPlainTextShowsAsTyped)
{
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "chromium is not installed";
    site.setTitle(QStringLiteral("Testi"));
    Page &page = AddPage(site, "pg001", "menu", 0, PageTitle);
    // One column with a row for each object: the slide show at index 0, the gallery at 1 and the
    // images from 2 on, so four texts make six rows.
    page.setRows(2 + qint16(AwkwardTexts.size()));
    page.setCols(1);

    auto show = std::make_unique<SlideShowObject>();
    // The driver looks up "6_00_div_Main" and "6_00_img_" plus a number, and passes "6_00" to
    // doTrans, so this key and the script must change together.
    show->setKey("6_00");
    show->setIndex(0);
    show->setFilled(true);
    show->setPage(&page);
    auto gallery = std::make_unique<GalleryObject>();
    gallery->setKey("5_00");
    gallery->setIndex(1);
    gallery->setFilled(true);
    gallery->setPage(&page);
    gallery->setCreatePopUp(true);
    gallery->setImagePerRow(2);
    gallery->setPopWidth(600);
    gallery->setPopHeight(400);
    for (int i = 0; i < AwkwardTexts.size(); ++i) {
        // The hues are 0, 80, 160 and 240. QColor takes hues below 360, so a sixth text, at 400,
        // would need a smaller step.
        const QString file = picture(QStringLiteral("p%1.png").arg(i), QColor::fromHsv(80 * i, 200, 200));
        auto slide = std::make_unique<SlideItem>();
        slide->setFileName(file);
        slide->setDescription(AwkwardTexts[i]);
        show->ListItem().push_back(std::move(slide));
        gallery->ListItem().push_back(MakeGalleryItem(file, AwkwardTexts[i], AwkwardTexts[i]));
        ImageObject &image = placeOn<ImageObject>(page, QStringLiteral("1_0%1").arg(i), qint16(2 + i));
        image.setFileName(file);
        image.setDescription(AwkwardTexts[i]);
    }
    // Both lists are filled before this point, because the moves leave the local pointers empty.
    page.Objects().Add(std::move(show));
    page.Objects().Add(std::move(gallery));

    QDir(output.path()).mkpath("site");
    site.setBuildTest(false);
    ASSERT_TRUE(site.Build_All(output.file("site"), QString())) << site.BuildFailures().join('\n').toStdString();
    // Written beside the "site" folder, since the driver's frames load "site/pg001.html" and the
    // pop-up pages by relative address.
    output.write("driver.html", Driver);

    HeadlessChromium::Options options;
    options.captureConsole = true;
    // Chromium treats each file: page as an origin of its own, so without this the driver could
    // not read the documents inside its frames.
    options.allowFileAccessFromFiles = true;
    // Has to cover the driver's 1500 ms wait after the slide change and the pop-up pages, which it
    // loads one after another.
    options.virtualTimeBudgetMs = 20000;
    const HeadlessChromium::Page loaded = HeadlessChromium::load(output.file("driver.html"), options);
    ASSERT_TRUE(loaded.finished) << loaded.error.toStdString();
    // The driver's block says PENDING until the last pop-up is read, so an unfinished run gives no
    // match. The script's own text can't match either, as it spells its line feeds as escapes.
    const QRegularExpressionMatch result =
        QRegularExpression("RESULT\\n(.*)\\nEND", QRegularExpression::DotMatchesEverythingOption).match(loaded.dom);
    ASSERT_TRUE(result.hasMatch()) << loaded.dom.toStdString() << loaded.console.toStdString();
    QStringList read;
    for (const QString &line : result.captured(1).split('\n')) {
        // Labels hold no blank and encodeURIComponent turns blanks and line feeds into %20 and
        // %0A, so each entry is one line and its first blank ends the label: "image a%20%26amp%3B"
        // becomes "image a &amp;".
        const qsizetype blank = line.indexOf(' ');
        read << line.left(blank) + ' ' + QUrl::fromPercentEncoding(line.mid(blank + 1).toLatin1());
    }

    // An attribute holds a line break as a line feed.
    QStringList shown = AwkwardTexts;
    shown.replaceInStrings(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Follows the order of the driver's put calls: 4 images, 1 slide, 4 hidden, 1 next, 4 titles
    // and 4 pairs for the pop-ups, 22 entries in all.
    QStringList expected;
    for (const QString &text : shown)
        expected << "image " + text;
    expected << "slide " + shown[0];
    for (const QString &text : shown)
        expected << "hidden " + text;
    // The driver's doTrans call moves the show on from its first slide, so the second text is due.
    expected << "next " + shown[1];
    for (const QString &text : shown)
        expected << "title " + text;
    for (const QString &text : shown)
        expected << "popTitle " + PageTitle << "popText " + text;
    // Comparing the joined lists makes a missing, extra or misplaced entry fail as well as a
    // changed text.
    EXPECT_EQ(read.join('\n').toStdString(), expected.join('\n').toStdString());
    // Chromium's log marks page messages with CONSOLE, so a script error fails the test even when
    // every text reads back right.
    EXPECT_FALSE(loaded.console.contains("CONSOLE")) << loaded.console.toStdString();
}

} // namespace
