// A built site's video, sound, scroll-bar colours and page transition, as
// headless Chromium plays and shows them.

#include "ObjectTestPrinters.h"
#include "BrowserSession.h"
#include "ColorValues.h"
#include "HeadlessChromium.h"
#include "ProcessRunner.h"
#include "ShippedModelSiteFixture.h"
#include "SiteTestPages.h"
#include "TransitionShapes.h"
#include "VideoObject.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Half a second of a coloured picture, or of a tone, made by ffmpeg; "" when
// ffmpeg cannot make it.
QString makeMedia(const TestFolder &folder, const QString &name, const QStringList &how)
{
    const QString path = folder.file(name);
    // With -y an existing file is replaced without a question, which would otherwise halt a run
    // that has nobody to answer it. Only errors are printed, so the output stays short.
    QStringList arguments{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                          QStringLiteral("-y")};
    // ffmpeg applies options to the file named after them, so the input and codec options must
    // come before the output path.
    arguments << how << path;
    const ProcessRunner::Outcome made = ProcessRunner::run(ProcessRunner::tool("ffmpeg"), arguments);
    return made.succeeded() ? path : QString();
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class MediaInBrowser : public ShippedModelSiteFixture
{
};

// Builds one site with all four features, checks the rules written into its pages as text, and
// then has the browser report what it made of them in a single run.
TEST_F(MediaInBrowser, VideoSoundScrollBarsAndTransitionShowAsChosen)
{
    // Missing tools skip the test, but a tool that is there and fails makes it fail, through the
    // assertions on the two paths.
    if (!HeadlessChromium::present() || ProcessRunner::tool("ffmpeg").isEmpty())
        GTEST_SKIP() << "chromium or ffmpeg is not installed";
    // A test pattern of 64 x 48 at 10 frames a second, so 5 frames in all, in a format Chromium
    // can play.
    const QString webm = makeMedia(sources, "Film.webm",
                                   {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=0.5", "-c:v", "libvpx",
                                    "-b:v", "50k"});
    const QString mp3 =
        makeMedia(sources, "Suono.mp3", {"-f", "lavfi", "-i", "sine=frequency=440:duration=0.5", "-c:a",
                                         "libmp3lame", "-b:a", "32k"});
    ASSERT_FALSE(webm.isEmpty());
    ASSERT_FALSE(mp3.isEmpty());

    site.setTitle(QStringLiteral("Media"));
    Page &home = site.PageHome();
    home.setRows(3);
    home.setCols(1);
    VideoObject &film = placeOn<VideoObject>(home, "3_01", 0);
    film.setFileName(webm);
    // Twice the film's own 64 x 48, so the size the browser reports shows the chosen one and not
    // the file's.
    film.setWidth(128);
    film.setHeight(96);
    film.setDoLoop(true);
    film.setShowControls(true);
    VideoObject &sound = placeOn<VideoObject>(home, "3_02", 1);
    sound.setFileName(mp3);
    // Unlike the film, the sound does not loop; with both set alike, a value fixed in the page's
    // code would go unnoticed.
    sound.setDoLoop(false);
    sound.setShowControls(true);
    // A circle opening over 1 second.
    home.Effect().setIndex(5);
    // The steps are half seconds: 2 comes out as a duration of 1 in the meta tag and as 1000 ms in
    // the style rules.
    home.Effect().setTime(2);
    ScrollbarStyle &bars = site.ScrollBarStyle();
    bars.setDefault(true);
    // The browser reports colours in decimal: CC 22 11 reads back as 204, 34, 17, and the track's
    // EE DD 99 as 238, 221, 153.
    bars.setFace(RGBColour(0xCC, 0x22, 0x11));
    bars.setTrack(RGBColour(0xEE, 0xDD, 0x99));
    // A second page without an effect, to compare with the first.
    Page &other = AddPage(site, "pg001", "menu", 0, "Altra");
    other.setCols(1);

    ASSERT_TRUE(site.Build_All(output.path(), QString())) << site.BuildFailures().join('\n').toStdString();
    EXPECT_TRUE(site.BuildWarnings().isEmpty()) << "browsers play both files";

    // The transition's rules follow the old meta tag, on lines of their
    // own; the page without one only lets the browser in.
    const QString homePage = QString::fromLatin1(output.read("home.html"));
    // The expected text includes the line ends and the tag that follows, so it fixes the place of
    // the rules in the head as well as their content.
    const QString effect = QStringLiteral("<head>\r\n   <meta http-equiv=\"Page-Enter\" "
                                          "content=\"revealTrans(Duration=1,Transition=3)\">\r\n"
                                          "   <style type=\"text/css\">\r\n")
                           + TransitionShapes::Css(TransitionShapes::ForIndex(5), 1000) + "   </style>\r\n\r\n   <meta";
    EXPECT_TRUE(homePage.contains(effect)) << homePage.left(1500).toStdString();
    const QString otherPage = QString::fromLatin1(output.read("pg001.html"));
    EXPECT_TRUE(otherPage.contains("<head>\r\n   <style type=\"text/css\">\r\n" + TransitionShapes::StillCss()
                                   + "   </style>\r\n\r\n   <meta"))
        << otherPage.left(1500).toStdString();

    // One browser run: a page of the test's own holds the built page in a
    // frame, waits for the media to know their length, and writes what it
    // found.
    output.write("driver.html", R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="out">PENDING</pre>
<iframe src="home.html" width="900" height="600"></iframe>
<script>
var started = Date.now();
function report() {
  var frame = document.getElementsByTagName('iframe')[0];
  var d = frame.contentDocument, w = frame.contentWindow;
  var media = d.querySelectorAll('video, audio');
  var lines = [], waiting = false;
  for (var i = 0; i < media.length; ++i) {
    var m = media[i];
    if (m.readyState < 1 && !m.error) waiting = true;
    lines.push(m.tagName.toLowerCase() + ' ' + m.getAttribute('src') + ' ready=' + (m.readyState >= 1 ? 1 : 0) +
               ' error=' + (m.error ? m.error.code : 0) + ' loop=' + m.loop + ' controls=' + m.controls +
               ' size=' + m.clientWidth + 'x' + m.clientHeight + ' shown=' + (m.getClientRects().length > 0));
  }
  if (waiting && Date.now() - started < 8000) { setTimeout(report, 50); return; }
  var rules = [];
  for (var s = 0; s < d.styleSheets.length; ++s) {
    var list = d.styleSheets[s].cssRules;
    for (var r = 0; r < list.length; ++r) rules.push(list[r].cssText);
  }
  var embeds = d.getElementsByTagName('embed'), drawn = 0;
  for (var e = 0; e < embeds.length; ++e) if (embeds[e].getClientRects().length > 0) ++drawn;
  lines.push('embeds=' + embeds.length + ' drawn=' + drawn);
  lines.push('scrollbarColor=' + w.getComputedStyle(d.documentElement).scrollbarColor);
  lines.push('viewTransition=' + rules.some(function (t) { return t.indexOf('@view-transition') == 0; }));
  lines.push('keyframes=' + rules.some(function (t) {
    return t.indexOf('@keyframes QxPageEnter') == 0 && t.indexOf('circle(71%') > 0; }));
  lines.push('animated=' + rules.some(function (t) {
    return t.indexOf('::view-transition-new(root)') == 0 && t.indexOf('QxPageEnter') > 0 &&
           t.indexOf('1000ms') > 0; }));
  document.getElementById('out').textContent = 'RESULT\n' + lines.join('\n') + '\nEND';
}
window.onload = function () { report(); };
</script></body></html>)");
    HeadlessChromium::Options options;
    options.captureConsole = true;
    // Chromium treats each local file as an origin of its own. Without this the driver could not
    // look into the frame that holds the built page.
    options.allowFileAccessFromFiles = true;
    // Longer than the 8 seconds the script itself waits for the media, so a slow file is reported
    // as not ready instead of the run being cut off.
    options.virtualTimeBudgetMs = 10000;
    const HeadlessChromium::Page page = HeadlessChromium::load(output.file("driver.html"), options);
    ASSERT_TRUE(page.finished) << page.error.toStdString();
    ASSERT_TRUE(page.dom.contains("END")) << page.dom.toStdString();
    const std::string dom = page.dom.toStdString();
    // ready=1 means that the browser has read the file's length and size, which needs a working
    // file and not just a tag. The name is in lower case although the source was Film.webm.
    EXPECT_TRUE(page.dom.contains("video images/film.webm ready=1 error=0 loop=true controls=true size=128x96 "
                                  "shown=true"))
        << dom;
    // No size is checked for the sound, because the browser decides how large its bar is.
    EXPECT_TRUE(page.dom.contains("audio images/suono.mp3 ready=1 error=0 loop=false controls=true")) << dom;
    // The property lists the thumb first and the track second, so swapped colours would fail.
    EXPECT_TRUE(page.dom.contains("scrollbarColor=rgb(204, 34, 17) rgb(238, 221, 153)")) << dom;
    EXPECT_TRUE(page.dom.contains("viewTransition=true")) << dom;
    EXPECT_TRUE(page.dom.contains("keyframes=true")) << dom;
    EXPECT_TRUE(page.dom.contains("animated=true")) << dom;
    // One old player for each of the two media. They stay inside the new elements, where a browser
    // that knows those elements does not draw them.
    EXPECT_TRUE(page.dom.contains("embeds=2 drawn=0")) << "the old players stay fallback, never drawn: " << dom;

    // A look at it: the video with its controls, the sound's bar and the
    // coloured scroll bar.
    const QString shot = QCoreApplication::applicationDirPath() + "/media_in_browser.png";
    // Checks only that the picture could be taken; it is stored beside the test program for a
    // person to look at.
    EXPECT_TRUE(HeadlessChromium::screenshot(output.file("home.html"), shot, 900, 400));
}

TEST_F(MediaInBrowser, AHeldBackPlayerStartsAtTheVisitorsFirstClickOrKey)
{
    using namespace BrowserSession;
    if (!present(Browser::Chromium) || ProcessRunner::tool("ffmpeg").isEmpty())
        GTEST_SKIP() << "chromium, its driver or ffmpeg is not installed";
    // Two seconds of tone leave time for the last probe to find the sound still playing.
    const QString mp3 = makeMedia(sources, "Suono.mp3", {"-f", "lavfi", "-i", "sine=frequency=440:duration=2",
                                                         "-c:a", "libmp3lame", "-b:a", "32k"});
    ASSERT_FALSE(mp3.isEmpty());
    site.setTitle(QStringLiteral("Media"));
    Page &home = site.PageHome();
    home.setRows(2);
    home.setCols(1);
    VideoObject &sound = placeOn<VideoObject>(home, "3_01", 0);
    sound.setFileName(mp3);
    sound.setShowControls(true);
    ASSERT_TRUE(site.Build_All(output.path(), QString())) << site.BuildFailures().join('\n').toStdString();

    // Chromium, as on the desktop, lets no sound start before the visitor
    // has done something on the page: held back, the sound has not started
    // half a second after the page's load, and it starts at the input.
    const QString playing = QStringLiteral("!document.querySelector('audio').paused");
    // Each input gets a visit of its own, since after the first one the page would already be
    // released. The click goes to the page's table and not to the player, whose own button would
    // start it in any case.
    for (const Step &input : {key("a"), click("table")}) {
        // The first probe comes before the input and the second after it. Waiting for the
        // condition instead of a fixed time keeps the test steady on a slow machine.
        const Visit visit = visitFile(Browser::Chromium, output.file("home.html"),
                                      {wait(500), probe(playing), input, until(playing), probe(playing)});
        ASSERT_TRUE(visit.error.isEmpty()) << visit.error.toStdString();
        // The first value matters as much as the second: true there would mean that the sound was
        // never held back and the input proved nothing.
        EXPECT_EQ(visit.probes, (QJsonArray{false, true}))
            << (input.key.isEmpty() ? "click " : "key ") << QJsonDocument(visit.probes).toJson().toStdString();
        // A refused start that the page does not handle would appear in the console as an error.
        EXPECT_FALSE(visit.console.contains("CONSOLE(error)")) << visit.console.toStdString();
    }
}

} // namespace
