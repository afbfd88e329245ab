// A site with a slide show and an image, built on the shipped program data
// and played in headless Chromium: the control bar cycles through the
// slides both ways, the play button plays and stops, every transition ends
// on the next slide, the full-screen page plays its own show, a second show
// on the same page moves only by its own buttons, and no script error shows.

#include "ObjectTestPrinters.h"
#include "BuildTestSite.h"
#include "HeadlessChromium.h"
#include "ImageObject.h"
#include "PageObjectKinds.h"
#include "ScriptedPrompter.h"
#include "ShippedModelSiteFixture.h"
#include "Site.h"
#include "SlideShowBuilder.h"
#include "SlideShowObject.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The test's own page: it loads the built page and the full-screen page in
// frames, plays them through their buttons and the site script, and writes
// what each step showed into #out.  "%EFFECTS%" becomes the list of the
// frame styles of every transition.
const char *Driver = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="out">PENDING</pre>
<iframe id="page" src="site/home.html" width="900" height="700"></iframe>
<iframe id="full" src="site/ss_home_6_00.html" width="900" height="700"></iframe>
<script>
var effects = [%EFFECTS%];
var report = [];
function later(ms, fn) { setTimeout(fn, ms); }
window.onload = function () {
  var page = document.getElementById('page').contentWindow, d = page.document;
  var full = document.getElementById('full').contentWindow.document;
  function shown(doc, key) {
    var pictures = doc.getElementById((key || '6_00') + '_div_Main').getElementsByTagName('img');
    var src = pictures.length ? pictures[0].getAttribute('src') : '';
    return src.substring(src.lastIndexOf('/') + 1);
  }
  function press(doc, alt, which) {
    doc.querySelectorAll('img[alt="' + alt + '"]')[which || 0].dispatchEvent(new MouseEvent('click', { bubbles: true }));
  }
  function layers(doc) { return doc.getElementsByClassName('qxSlideLayer').length; }
  var play = d.getElementsByName('6_00_cmd_Auto')[0];
  var playing = function () { var s = play.getAttribute('src'); return s.substring(s.lastIndexOf('/') + 1); };
  report.push('start ' + shown(d));
  press(d, 'Avanti');
  later(1000, function () {
    report.push('next ' + shown(d));
    press(d, 'Avanti');
    later(1000, function () {
      report.push('next ' + shown(d));
      press(d, 'Avanti');
      later(1000, function () {
        report.push('next ' + shown(d));
        press(d, 'Indietro');
        later(1000, function () {
          report.push('previous ' + shown(d));
          press(d, 'Play');
          report.push('play ' + playing());
          later(3200, function () {
            report.push('played ' + shown(d));
            press(d, 'Pause');
            report.push('stopped ' + playing());
            report.push('fullscreen ' + shown(full) + ' close=' + (full.querySelector('img[alt="Chiudi"]') ? 1 : 0));
            press(full, 'Avanti');
            later(1000, function () {
              report.push('fullscreen next ' + shown(full));
              // The second show on the page moves alone.
              var first = shown(d);
              press(d, 'Avanti', 1);
              later(1000, function () {
                report.push('second next ' + shown(d, '6_02') + ' first ' + (shown(d) === first ? 'kept' : 'moved'));
                press(d, 'Play', 0);
                press(d, 'Play', 0);
                press(d, 'Avanti', 0);
                later(1000, function () {
                  report.push('first next, second ' + shown(d, '6_02'));
                  everyEffect(0);
                });
              });
            });
          });
        });
      });
    });
  });
  function everyEffect(i) {
    if (i === effects.length) {
      document.getElementById('out').textContent = 'RESULT\n' + report.join('\n') + '\nEND';
      return;
    }
    var frame = d.getElementById('6_00_div_Main');
    frame.setAttribute('style', 'width:386px; height:290px; overflow:hidden;' + effects[i]);
    var before = shown(d);
    page.doTrans(1, 3, 0, '6_00');
    later(300, function () {
      var during = layers(d);
      later(700, function () {
        report.push('effect ' + i + ' during=' + during + ' after=' + layers(d) +
                    ' changed=' + (shown(d) !== before ? 1 : 0));
        everyEffect(i + 1);
      });
    });
  }
};
</script></body></html>)";

// Each test starts from one home page in the inherited site, with its pictures written to sources.
// The driver page finds everything by the keys given here: key 6_00 leads to the ids 6_00_div_Main
// and 6_00_cmd_Auto and to the page ss_home_6_00.html. A changed key, slide order or slide count
// has to be changed in the driver and in the expected lines too.
class SlideShowInBrowser : public ShippedModelSiteFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first, because site and sources come from it and are used right
        // below.
        ShippedModelSiteFixture::SetUp();
        site.setTitle(QStringLiteral("Foto"));
        Page &home = site.PageHome();
        // Three rows of one column give three cells, and the objects take them by index: 0, 1 and
        // 2.
        home.setRows(3);
        home.setCols(1);

        auto show = std::make_unique<SlideShowObject>();
        show->setKey("6_00");
        show->setIndex(0);
        show->setFilled(true);
        show->setPage(&home);
        // The driver waits 3200 ms after pressing Play and expects to go from tre.jpg to
        // unopng.jpg, one step on. Another delay could put a different slide there at that moment.
        show->setAutoDelay(2);
        show->setEnableFullScreen(true);
        // The order here is the order of the show, and three slides let the third Avanti come back
        // to the first. Both suffixes are present because they give different built names: uno.png
        // becomes unopng.jpg, while tre.jpg stays tre.jpg.
        const QList<std::pair<const char *, QColor>> slides{
            {"uno.png", Qt::red}, {"due.png", Qt::green}, {"tre.jpg", Qt::blue}};
        for (const auto &[name, colour] : slides) {
            QImage picture(900, 600, QImage::Format_RGB32);
            picture.fill(colour);
            // QImage picks the format from the file's suffix. A failed save leaves SetUp at once,
            // and GoogleTest then doesn't run the test body.
            ASSERT_TRUE(picture.save(sources.file(name)));
            auto slide = std::make_unique<SlideItem>();
            slide->setFileName(sources.file(name));
            slide->setDescription(QStringLiteral("Foto ") + name);
            show->ListItem().push_back(std::move(slide));
        }
        // The second slide, due.png, carries a link, so the cycle also passes through a linked
        // slide. This has to come before the show is moved into the page, since the pointer is
        // empty afterwards.
        show->ListItem()[1]->Link().setAction(Link::Url);
        show->ListItem()[1]->Link().setData("http://example.com/|1");
        home.Objects().Add(std::move(show));

        auto image = std::make_unique<ImageObject>();
        image->setKey("1_01");
        image->setIndex(1);
        image->setFilled(true);
        image->setPage(&home);
        // The test expects this picture to be built at the same 120 by 60 size, as
        // images/home_1_01.png, named after the page and the key.
        QImage logo(120, 60, QImage::Format_RGB32);
        logo.fill(Qt::darkCyan);
        ASSERT_TRUE(logo.save(sources.file("logo.png")));
        image->setFileName(sources.file("logo.png"));
        home.Objects().Add(std::move(image));

        // A second show on the same page, with pictures of its own.
        auto second = std::make_unique<SlideShowObject>();
        // The driver tells the two shows apart by this key when it reads a slide, but by position
        // when it presses a button: the second "Avanti" in the document must belong to this show,
        // so it has to stay after the first one.
        second->setKey("6_02");
        second->setIndex(2);
        second->setFilled(true);
        second->setPage(&home);
        // With two slides, one press goes from quattro.png to cinque.png, and any further step
        // would show quattro.png again, so an unwanted move can be seen.
        for (const auto &[name, colour] : {std::pair{"quattro.png", QColor(Qt::yellow)},
                                           std::pair{"cinque.png", QColor(Qt::magenta)}}) {
            // These small pictures are expected to keep their own names, as cinque.png does,
            // unlike the large ones of the first show, which become JPEGs.
            QImage picture(100, 80, QImage::Format_RGB32);
            picture.fill(colour);
            ASSERT_TRUE(picture.save(sources.file(name)));
            auto slide = std::make_unique<SlideItem>();
            slide->setFileName(sources.file(name));
            second->ListItem().push_back(std::move(slide));
        }
        home.Objects().Add(std::move(second));
    }
};

TEST_F(SlideShowInBrowser, TheControlBarCyclesThroughTheSlidesAndEveryTransitionEndsOnTheNext)
{
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "chromium is not installed";
    // The driver is written beside this folder and loads its frames from "site/...", so the name
    // must match.
    QDir(output.path()).mkpath("site");
    site.setBuildTest(false);
    ASSERT_TRUE(site.Build_All(output.file("site"), QString())) << site.BuildFailures().join('\n').toStdString();
    EXPECT_TRUE(site.BuildWarnings().isEmpty());
    EXPECT_EQ(QImage(output.file("site/images/home_1_01.png")).size(), QSize(120, 60));

    // Each style becomes a JavaScript string in single quotes, so it must not hold a single quote
    // itself. Its position in the array is the number of the effect, which the driver writes back
    // in its report.
    QStringList effects;
    for (qint16 effect = 0; effect <= SlideShowBuilder::LastEffect; ++effect)
        effects << "'" + SlideShowBuilder::GetEffectFilter(effect) + "'";
    output.write("driver.html", QString::fromLatin1(Driver).replace("%EFFECTS%", effects.join(",")).toUtf8());

    HeadlessChromium::Options options;
    options.captureConsole = true;
    // The driver reads the documents inside its frames, and Chromium keeps pages opened from files
    // apart from each other unless this is set.
    options.allowFileAccessFromFiles = true;
    // The driver's timers add up to 10,200 ms for the steps before the effects, then 1,000 ms for
    // each effect. The budget has to cover the sum, or the report is never written.
    options.virtualTimeBudgetMs = 120000;
    const HeadlessChromium::Page page = HeadlessChromium::load(output.file("driver.html"), options);
    ASSERT_TRUE(page.finished) << page.error.toStdString();
    // The report spans several lines, so the dot must match line breaks. The driver's own source
    // also holds RESULT and END, but with a backslash and an n instead of a real line break, so
    // only the finished text in #out matches.
    const QRegularExpressionMatch result = QRegularExpression("RESULT\\n(.*)\\nEND",
                                                              QRegularExpression::DotMatchesEverythingOption)
                                               .match(page.dom);
    ASSERT_TRUE(result.hasMatch()) << page.dom.toStdString() << page.console.toStdString();
    const QStringList lines = result.captured(1).split('\n');
    // Twelve lines come from the steps, then one from each effect, 0 to LastEffect. The count is
    // asserted first because the loop below indexes lines[12 + effect].
    ASSERT_EQ(lines.size(), 12 + SlideShowBuilder::LastEffect + 1) << result.captured(1).toStdString();
    // The pictures are larger than the frame: each is a JPEG fitted to it.
    EXPECT_EQ(lines.mid(0, 12), (QStringList{"start unopng.jpg", "next duepng.jpg", "next tre.jpg",
                                             "next unopng.jpg", "previous tre.jpg", "play ss_pause.gif",
                                             "played unopng.jpg", "stopped ss_play.gif",
                                             "fullscreen unopng.jpg close=1", "fullscreen next duepng.jpg",
                                             "second next cinque.png first kept", "first next, second cinque.png"}));
    // Every transition but the fade lays the moving picture over the frame
    // and takes it away at the end, on the next slide.
    for (int effect = 0; effect <= SlideShowBuilder::LastEffect; ++effect) {
        // "[12]" is a pattern meaning one or two layers, counted 300 ms into the transition;
        // effect 12 is the one that must show none.
        const QString layersDuring = effect == 12 ? "0" : "[12]";
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^effect %1 during=%2 after=0 changed=1$")
                                           .arg(effect)
                                           .arg(layersDuring))
                        .match(lines[12 + effect])
                        .hasMatch())
            << lines[12 + effect].toStdString();
    }
    // Chromium marks the page's console messages with this word, so even a harmless log line from
    // the site script fails the test.
    EXPECT_FALSE(page.console.contains("CONSOLE")) << page.console.toStdString();
}

} // namespace
