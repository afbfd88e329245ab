// Image galleries in whole projects: saved and loaded, collected into one
// folder, and built into a site that headless Chromium lays out and clicks.

#include "ObjectTestPrinters.h"
#include "AppFolders.h"
#include "BuildTestSite.h"
#include "GalleryFixtures.h"
#include "GalleryObject.h"
#include "HeadlessChromium.h"
#include "MemoryCredentialStore.h"
#include "PageObjectKinds.h"
#include "ProjectFileCollector.h"
#include "ProjectFileFixture.h"
#include "ScriptedPrompter.h"
#include "ShippedModelSiteFixture.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The name may hold subfolders, as "a/Prima Foto.png" does, and the full path is returned so that
// a call can stand directly as the file argument of MakeGalleryItem.
QString savePicture(const TestFolder &folder, const QString &name, int width, int height)
{
    const QString path = folder.file(name);
    // Saving an image does not create directories. mkpath makes the missing ones and also succeeds
    // when they exist, so several pictures can share "a/".
    QDir().mkpath(QFileInfo(path).absolutePath());
    GalleryPicture(width, height).save(path, "PNG");
    return path;
}

// Adds nothing to the base fixture, which supplies the site and the folders. It gives these tests
// a suite name of their own.
class GalleryProjects : public ProjectFileFixture
{
};

// Saves two galleries, one filled and one not, loads them into a second site and saves that again.
// The field checks show that values arrive; the final comparison of bytes covers the fields that
// are not checked one by one.
TEST_F(GalleryProjects, AProjectWithGalleriesComesBackWholeAndSavesAgainByteForByte)
{
    // The gallery goes to index 1, the value the loaded copy must report from Index().
    site.PageHome().setCols(2);
    GalleryObject &home = placeOn<GalleryObject>(site.PageHome(), "5_01", 1);
    FillGallery(home);
    Page &other = AddPage(site, "pg001", "menu", 0, "Foto");
    GalleryObject &empty = placeOn<GalleryObject>(other, "5_00", 0);
    // A gallery marked unfilled is still written and must come back with its flag and an empty
    // picture list.
    empty.setFilled(false);
    const QString file = folder.file("galleria.vkd");
    ASSERT_TRUE(site.Save(file));

    Site loaded;
    ASSERT_TRUE(loaded.Load(file)) << ErrorLogText().toStdString();
    // A dynamic_cast to a reference throws std::bad_cast on a mismatch, so an object loaded as
    // another kind fails the test here.
    const auto &back = dynamic_cast<const GalleryObject &>(loaded.PageHome().Objects().Item("5_01"));
    // ASSERT rather than EXPECT, because the next lines index into the list.
    ASSERT_EQ(back.ListItem().size(), 3u);
    EXPECT_EQ(back.ListItem()[0]->Description(), "Onde \"alte\" – è così");
    EXPECT_EQ(back.ListItem()[1]->Link().Data(), "http://example.com/monti|1");
    EXPECT_EQ(back.Shape(), 19);
    EXPECT_EQ(back.Index(), 1);
    // The owner must be the page of the loaded site, not the page the gallery was saved from.
    EXPECT_EQ(back.Page(), &loaded.PageHome());
    const auto &unfilled = dynamic_cast<const GalleryObject &>(loaded.Pages().Item("pg001").Objects().Item("5_00"));
    EXPECT_FALSE(unfilled.Filled());
    EXPECT_TRUE(unfilled.ListItem().empty());

    // A second name keeps the first file intact for the comparison.
    ASSERT_TRUE(loaded.Save(folder.file("di_nuovo.vkd")));
    EXPECT_EQ(folder.read(folder.file("di_nuovo.vkd")), folder.read(file));
    loaded.Reset();
}

// Cuts the saved file at every length from just before the gallery's key to one byte short of the
// whole, and expects Load to report failure by returning false.
TEST_F(GalleryProjects, EveryCutOfAGalleryIsALoadErrorNeverACrash)
{
    FillGallery(placeOn<GalleryObject>(site.PageHome(), "5_01", 0));
    const QString file = folder.file("galleria.vkd");
    ASSERT_TRUE(site.Save(file));
    const QByteArray whole = folder.read(file);
    // From the gallery's key to the end of the file.
    const qsizetype start = whole.indexOf("5_01") - 12;
    // indexOf returns -1 when the key is not in the file, which would make start -13. The
    // assertion stops the test before such a value reaches left().
    ASSERT_GT(start, 0);
    // The upper bound leaves out the whole file, which is valid. With 1000 bytes and a start of
    // 700, the lengths 700 to 999 are tried.
    for (qsizetype cut = start; cut < whole.size(); ++cut) {
        folder.write("tagliato.vkd", whole.left(cut));
        // A new site for each cut keeps what a failed load left behind from reaching the next one.
        Site cutSite;
        EXPECT_FALSE(cutSite.Load(folder.file("tagliato.vkd"))) << "cut at " << cut;
        cutSite.Reset();
    }
}

// Two pictures and one linked file exist and one picture does not. The run must report the missing
// one and still copy the rest and redirect their references.
TEST_F(GalleryProjects, CollectingCopiesEveryPictureAndEveryLinkedFileAndNamesTheCopies)
{
    GalleryObject &gallery = placeOn<GalleryObject>(site.PageHome(), "5_01", 0);
    gallery.ListItem().push_back(MakeGalleryItem(sources.write("estate/mare.jpg", "mare")));
    // The link data is a path followed by options after the bar. Collecting must replace the path
    // and keep "|1|0|0|0" as it is.
    gallery.ListItem().push_back(MakeGalleryItem(sources.write("estate/monti.jpg", "monti"), "", "", Link::File,
                                                 sources.write("doc/guida.pdf", "%PDF") + "|1|0|0|0"));
    // file() only composes the path. Nothing is written there, so copying this picture fails.
    const QString missing = sources.file("sparita.jpg");
    gallery.ListItem().push_back(MakeGalleryItem(missing));
    TestFolder group;
    site.setGroupFolder(group.file("raccolta"));
    ProjectFileCollector collector(site);
    // One failed copy makes the result false, although the other three files are copied.
    EXPECT_FALSE(collector.GroupFile());
    EXPECT_EQ(collector.Failures(), QStringList{missing});

    // Copies lie directly in the group folder: "estate/mare.jpg" becomes "raccolta/mare.jpg",
    // without its subfolder.
    EXPECT_EQ(gallery.ListItem()[0]->FileName(), group.file("raccolta/mare.jpg"));
    EXPECT_EQ(gallery.ListItem()[1]->FileName(), group.file("raccolta/monti.jpg"));
    EXPECT_EQ(gallery.ListItem()[1]->Link().Data(), group.file("raccolta/guida.pdf") + "|1|0|0|0");
    EXPECT_EQ(gallery.ListItem()[2]->FileName(), missing) << "a file that cannot be copied keeps its reference";
    // Reading the contents shows that the files were really copied, not just that the references
    // were renamed.
    EXPECT_EQ(group.read("raccolta/monti.jpg"), "monti");
    EXPECT_EQ(group.read("raccolta/guida.pdf"), "%PDF");
}

// ---- in the browser ------------------------------------------------------------

class GalleryInBuiltSite : public ShippedModelSiteFixture
{
protected:
    // Puts one gallery of four pictures on a page with a single cell. They differ in shape, title
    // and link, so that one build covers landscape and portrait, with and without a title, and a
    // linked picture.
    void SetUp() override
    {
        // The base runs first, because the lines below use the site and the source folder.
        ShippedModelSiteFixture::SetUp();
        site.setTitle(QStringLiteral("Galleria"));
        Page &home = site.PageHome();
        home.setRows(1);
        home.setCols(1);
        GalleryObject &gallery = placeOn<GalleryObject>(home, "5_01", 0);
        gallery.setCreatePopUp(true);
        // Four pictures at three per row give the "rows 3,1" that the test expects.
        gallery.setImagePerRow(3);
        gallery.ListItem().push_back(MakeGalleryItem(savePicture(sources, "a/Prima Foto.png", 900, 600), "Prima",
                                                     "Una descrizione"));
        gallery.ListItem().push_back(MakeGalleryItem(savePicture(sources, "a/seconda.png", 300, 200), "Seconda"));
        // Without a title there is no span to measure, so the expected lines have no "title 3".
        gallery.ListItem().push_back(MakeGalleryItem(savePicture(sources, "a/terza.png", 600, 900)));
        gallery.ListItem().push_back(MakeGalleryItem(savePicture(sources, "a/quarta.png", 400, 300), "Quarta", "",
                                                     Link::Url, "http://example.com/|1"));
    }
};

// The driver page writes its measurements into its own pre element, and the test reads them back
// from the dumped DOM. Layout, clicks and the pop-up are thus checked in one browser run.
TEST_F(GalleryInBuiltSite, TheTableHoldsItsBoxAndAClickOpensThePopUpWithoutAScriptError)
{
    // GTEST_SKIP leaves the test body, so nothing is built without a browser.
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "chromium is not installed";
    site.setBuildTest(false);
    ASSERT_TRUE(site.Build_All(output.path(), QString())) << site.BuildFailures().join('\n').toStdString();
    EXPECT_TRUE(site.BuildWarnings().isEmpty());

    // A page of the test's own loads the built page in a frame, measures the
    // gallery, clicks each thumbnail with window.open recorded, and loads the
    // pop-up page the click asked for in a second frame.
    output.write("driver.html", R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="out">PENDING</pre>
<iframe id="site" src="home.html" width="1100" height="900"></iframe>
<iframe id="pop" width="600" height="600"></iframe>
<script>
var report = [];
function inside(inner, outer) {
  return inner.left >= outer.left - 0.5 && inner.top >= outer.top - 0.5 &&
         inner.right <= outer.right + 0.5 && inner.bottom <= outer.bottom + 0.5;
}
document.getElementById('site').onload = function () {
  var win = this.contentWindow, doc = this.contentDocument;
  var opened = [];
  win.open = function (url, name, features) { opened.push(url + ' ' + features); return null; };
  var block = doc.getElementById('5_01').getBoundingClientRect();
  var images = doc.getElementById('5_01').getElementsByTagName('img');
  var tops = {};
  for (var i = 0; i < images.length; ++i) {
    var img = images[i], frame = img.closest('div').getBoundingClientRect(), box = img.getBoundingClientRect();
    tops[Math.round(frame.top)] = (tops[Math.round(frame.top)] || 0) + 1;
    report.push('picture ' + (i + 1) + ' loaded=' + (img.complete && img.naturalWidth > 0 ? 1 : 0) +
                ' inFrame=' + (inside(box, frame) ? 1 : 0) + ' frameInBox=' + (inside(frame, block) ? 1 : 0));
    var title = img.closest('div').getElementsByTagName('span')[0];
    if (title)
      report.push('title ' + (i + 1) + ' inFrame=' + (inside(title.getBoundingClientRect(), frame) ? 1 : 0));
  }
  var rows = Object.keys(tops).map(function (t) { return tops[t]; });
  report.push('rows ' + rows.join(','));
  for (var j = 0; j < images.length; ++j) {
    if (images[j].getAttribute('onclick')) images[j].click();
  }
  report.push('opened ' + opened.join(' | '));
  if (!opened.length) { finish(); return; }
  var pop = document.getElementById('pop');
  pop.onload = function () {
    var picture = pop.contentDocument.getElementsByTagName('img')[0];
    report.push('pop-up picture loaded=' + (picture && picture.complete && picture.naturalWidth > 0 ? 1 : 0) +
                ' size=' + (picture ? picture.naturalWidth + 'x' + picture.naturalHeight : 'none'));
    finish();
  };
  pop.src = opened[0].split(' ')[0];
};
function finish() {
  document.getElementById('out').textContent = 'RESULT\n' + report.join('\n') + '\nEND';
}
</script></body></html>)");
    HeadlessChromium::Options options;
    options.captureConsole = true;
    // The driver reads the documents of its frames. Chromium treats separate file: pages as
    // different origins and would refuse that access without this option.
    options.allowFileAccessFromFiles = true;
    options.virtualTimeBudgetMs = 5000;
    const HeadlessChromium::Page page = HeadlessChromium::load(output.file("driver.html"), options);
    ASSERT_TRUE(page.finished) << page.error.toStdString();
    EXPECT_FALSE(page.console.contains("CONSOLE")) << page.console.toStdString();
    // The pre element stands before the script, so the first RESULT is the report's and not the
    // string in the script's source. END is searched from there on.
    const qsizetype start = page.dom.indexOf("RESULT");
    const QString result = page.dom.mid(start, page.dom.indexOf("END", start) - start);
    const QStringList expected = {
        "picture 1 loaded=1 inFrame=1 frameInBox=1",
        "title 1 inFrame=1",
        "picture 2 loaded=1 inFrame=1 frameInBox=1",
        "title 2 inFrame=1",
        "picture 3 loaded=1 inFrame=1 frameInBox=1",
        "picture 4 loaded=1 inFrame=1 frameInBox=1",
        "title 4 inFrame=1",
        "rows 3,1",
    };
    // Each line is looked up separately, so a failure names the missing line and prints the whole
    // report.
    for (const QString &line : expected)
        EXPECT_TRUE(result.contains(line)) << line.toStdString() << "\n" << result.toStdString();
    // The pop-up's file name comes from the picture's: "Prima Foto.png" gives "prima_fotopng", in
    // lower case, with the space as an underscore and the dot dropped. SetUp sets no pop-up size,
    // so 500 by 500 is the gallery's default.
    EXPECT_TRUE(result.contains("opened home/5_01/pop_prima_fotopng.html width=500,height=500")
                && result.contains("home/5_01/pop_secondapng.html") && result.contains("home/5_01/pop_terzapng.html"))
        << result.toStdString();
    // The driver clicks only images with an onclick attribute, so this name would appear only if
    // the linked picture had been given a pop-up handler.
    EXPECT_FALSE(result.contains("pop_quartapng")) << "the linked picture opens no pop-up";
    // The natural size is that of the image file itself, so the built picture is scaled down from
    // 900x600 with its proportions kept: 480 * 600 / 900 = 320.
    EXPECT_TRUE(result.contains("pop-up picture loaded=1 size=480x320")) << result.toStdString();
}

} // namespace
