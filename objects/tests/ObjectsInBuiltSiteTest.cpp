// Whole sites holding HTML-code, Flash and video objects, built on the
// shipped program data and opened in headless Chromium.

#include "ObjectTestPrinters.h"
#include "BuildTestSite.h"
#include "BuiltSiteText.h"
#include "FlashObject.h"
#include "HTMLObject.h"
#include "HeadlessChromium.h"
#include "PageObjectKinds.h"
#include "ScriptedPrompter.h"
#include "ShippedModelSiteFixture.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "TestEnvironment.h"
#include "VideoObject.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The HTML-code object's text: its script marks the element before it, so
// the page shows that the code arrived as typed and ran.
const QString Code = QStringLiteral("<div id=\"fromCode\">Codice &amp; co.</div>\r\n"
                                    "<script>document.getElementById('fromCode').setAttribute('data-ran', 'yes');"
                                    "</script>");

class ObjectsInBuiltSite : public ShippedModelSiteFixture
{
protected:
    void SetUp() override
    {
        ShippedModelSiteFixture::SetUp();
        site.setTitle(QStringLiteral("Oggetti"));

        Page &home = site.PageHome();
        home.setRows(2);
        home.setCols(2);
        HTMLObject &code = placeOn<HTMLObject>(home, "7_01", 0);
        code.setText(Code);
        code.setHeight(40);
        placeOn<FlashObject>(home, "2_02", 1).setFileName(sources.write("a/Clip.swf", "FWS first movie"));
        VideoObject &film = placeOn<VideoObject>(home, "3_03", 2);
        film.setFileName(sources.write("a/film.mov", "moov"));
        film.setWidth(400);
        film.setHeight(300);
        placeOn<VideoObject>(home, "3_04", 3).setFileName(sources.write("a/clip.mp3", "ID3 sound"));

        Page &other = AddPage(site, "pg001", "menu", 0, "Altri");
        other.setCols(1);
        placeOn<FlashObject>(other, "2_01", 0).setFileName(sources.write("b/clip.swf", "CWS second movie"));
        sources.write("b/segreto/altro.txt", "the folder is there, the file is not");
        placeOn<VideoObject>(other, "3_02", 1).setFileName(sources.file("b/segreto/assente.avi"));
    }

    bool buildInto(const QString &folder, bool test)
    {
        site.setBuildTest(test);
        const bool built = site.Build_All(folder, QString());
        site.setBuildTest(false);
        return built;
    }

    const PageObject &object(const QString &page, const QString &key)
    {
        return (page == "home" ? site.PageHome() : site.Pages().Item(page)).Objects().Item(key);
    }
};

TEST_F(ObjectsInBuiltSite, FilesGetNamesOfTheirOwnAndAMissingOneOnlyFailsItsObject)
{
    ASSERT_TRUE(buildInto(output.path(), false)) << site.BuildFailures().join('\n').toStdString();

    // Two movies and a sound of one web name: the first claimed keeps it.
    EXPECT_EQ(output.read("images/clip.swf"), "FWS first movie");
    EXPECT_EQ(output.read("images/clip_2.swf"), "CWS second movie");
    EXPECT_EQ(output.read("images/clip.mp3"), "ID3 sound");
    EXPECT_EQ(output.read("images/film.mov"), "moov");
    const QString home = QString::fromLatin1(output.read("home.html"));
    const QString other = QString::fromLatin1(output.read("pg001.html"));
    EXPECT_TRUE(home.contains(FlashObject::PlayerHTML("images/clip.swf", 150, 150, "2_02_")));
    EXPECT_TRUE(other.contains(FlashObject::PlayerHTML("images/clip_2.swf", 150, 150, "2_01_")));
    EXPECT_TRUE(home.contains(Code));
    EXPECT_TRUE(home.contains("src=\"images/clip.mp3\""));

    // The missing file: an empty box in its page, nothing of the failure
    // for a visitor to read, and a warning in the report.
    EXPECT_TRUE(other.contains("<div id=\"3_02\""));
    EXPECT_FALSE(other.contains("assente"));
    EXPECT_EQ(BuiltSiteText::ErrorTexts(output.path()), QStringList());
    // Beside it, the report names the movies and the video no current
    // browser plays; the sound they play is not named.
    using Kind = BuildContext::WarningKind;
    const QString flash = BuildContext::NoBrowserPlaysReason(true);
    const QString notPlayed = BuildContext::NoBrowserPlaysReason(false);
    EXPECT_EQ(site.BuildWarnings(),
              (QList<BuildContext::Warning>{
                  {Kind::NoBrowserPlays, sources.file("a/Clip.swf"), flash, "home/2_02"},
                  {Kind::NoBrowserPlays, sources.file("a/film.mov"), notPlayed, "home/3_03"},
                  {Kind::NoBrowserPlays, sources.file("b/clip.swf"), flash, "pg001/2_01"},
                  {Kind::ObjectFile, sources.file("b/segreto/assente.avi"), "53: File not found", "pg001/3_02"}}));
    EXPECT_TRUE(site.BuildFailures().isEmpty());
}

TEST_F(ObjectsInBuiltSite, ATestBuildTriesAFailedObjectAgainAndOnlyThatOne)
{
    ASSERT_TRUE(buildInto(output.path(), true));
    EXPECT_TRUE(object("pg001", "3_02").ReBuild()) << "its file is missing";
    EXPECT_FALSE(object("pg001", "2_01").ReBuild());
    EXPECT_FALSE(object("home", "3_03").ReBuild());
    EXPECT_EQ(BuiltSiteText::ErrorTexts(output.path()), QStringList()) << "a Test build shows no error either";

    sources.write("b/segreto/assente.avi", "RIFF");
    ASSERT_TRUE(buildInto(output.path(), true));
    EXPECT_FALSE(object("pg001", "3_02").ReBuild());
    EXPECT_EQ(output.read("images/assente.avi"), "RIFF");
    // The objects kept list their rows again, since their markup still
    // shows what those tell of; the one built again tells what it did now.
    using Kind = BuildContext::WarningKind;
    const QString flash = BuildContext::NoBrowserPlaysReason(true);
    const QString notPlayed = BuildContext::NoBrowserPlaysReason(false);
    EXPECT_EQ(site.BuildWarnings(),
              (QList<BuildContext::Warning>{
                  {Kind::NoBrowserPlays, sources.file("a/Clip.swf"), flash, "home/2_02"},
                  {Kind::NoBrowserPlays, sources.file("a/film.mov"), notPlayed, "home/3_03"},
                  {Kind::NoBrowserPlays, sources.file("b/clip.swf"), flash, "pg001/2_01"},
                  {Kind::NoBrowserPlays, sources.file("b/segreto/assente.avi"), notPlayed, "pg001/3_02"}}));
}

TEST_F(ObjectsInBuiltSite, TestAndExportBuildsLoadInTheBrowserWithoutScriptErrors)
{
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "chromium is not installed";
    TestFolder both;
    QDir(both.path()).mkpath("test");
    QDir(both.path()).mkpath("export");
    ASSERT_TRUE(buildInto(both.file("test"), true));
    ASSERT_TRUE(buildInto(both.file("export"), false));
    // One browser run for the four pages: a page of the test's own loads
    // them in frames and reports what each holds.
    both.write("driver.html", R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="out">PENDING</pre>
<iframe src="test/home.html"></iframe><iframe src="test/pg001.html"></iframe>
<iframe src="export/home.html"></iframe><iframe src="export/pg001.html"></iframe>
<script>
window.onload = function () {
  var report = [];
  var frames = document.getElementsByTagName('iframe');
  for (var i = 0; i < frames.length; ++i) {
    var d = frames[i].contentDocument;
    report.push(frames[i].getAttribute('src') + ' ran=' + (d.querySelector('[data-ran="yes"]') ? 1 : 0) +
                ' embed=' + d.getElementsByTagName('embed').length +
                ' object=' + d.getElementsByTagName('object').length);
  }
  document.getElementById('out').textContent = 'RESULT\n' + report.join('\n') + '\nEND';
};
</script></body></html>)");
    HeadlessChromium::Options options;
    options.captureConsole = true;
    options.allowFileAccessFromFiles = true;
    const HeadlessChromium::Page page = HeadlessChromium::load(both.file("driver.html"), options);
    ASSERT_TRUE(page.finished) << page.error.toStdString();
    EXPECT_FALSE(page.console.contains("CONSOLE")) << page.console.toStdString();
    for (const char *build : {"test", "export"}) {
        EXPECT_TRUE(page.dom.contains(QStringLiteral("%1/home.html ran=1 embed=3 object=2").arg(build)))
            << page.dom.toStdString();
        EXPECT_TRUE(page.dom.contains(QStringLiteral("%1/pg001.html ran=0 embed=1 object=1").arg(build)))
            << page.dom.toStdString();
    }
}

} // namespace
