// A site on the custom model whose menu opens a level inside a level, built
// on the shipped program data: every picture its pages, style sheet and menu
// scripts name is in the built folder, in a Test and in an export, and the
// browser draws the inner level's arrow.

#include "SiteBuildFixture.h"

#include "HeadlessChromium.h"
#include "ScriptedPrompter.h"
#include "UiTexts.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

constexpr int CustomModelText = 3024;

// Home, the level "Prodotti" holding a page and the level "Novità", which
// holds a page of its own.
void fillNestedMenuSite(Site &site)
{
    site.setMenuType(0);
    site.setModelPath(GetResText(CustomModelText));
    site.setModelColor(QString());
    site.setTitle(QStringLiteral("Su misura"));
    AddPage(site, "lv001", "menu", 0, "Prodotti", false);
    AddPage(site, "pg001", "lv001", 1, "Catalogo");
    AddPage(site, "lv002", "lv001", 2, QString::fromUtf8("Novità"), false);
    AddPage(site, "pg002", "lv002", 3, "Ultimi arrivi");
}

// The pictures a built text names, as paths under the site's root: the
// pages and their scripts name them from the root, the style sheet from
// its own folder.
QStringList picturesNamed(const QString &text, const QString &textFolder)
{
    static const QRegularExpression picture(
        QStringLiteral(R"([("'=]\s*([^"'()\s=]+\.(?:gif|jpe?g|png|bmp|ico|webp))\s*["')])"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (auto match = picture.globalMatch(text); match.hasNext();) {
        const QString name = match.next().captured(1);
        if (name.contains(QStringLiteral("://")) || name.startsWith(QStringLiteral("data:")))
            continue;
        found << QDir::cleanPath(textFolder.isEmpty() ? name : textFolder + QLatin1Char('/') + name);
    }
    return found;
}

class CustomModelMenu : public ::testing::Test
{
protected:
    CustomModelMenu() { fillNestedMenuSite(site); }

    // A Test or an export of the site into output.
    bool build(bool test)
    {
        site.setBuildTest(test);
        return site.Build_All(output.path(), QString());
    }

    RenderHostScope renderHost;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    TestFolder output;
    Site site;
};

TEST_F(CustomModelMenu, EveryPictureThePagesStylesAndMenuScriptsNameIsInTheSite)
{
    for (const bool test : {true, false}) {
        SCOPED_TRACE(test ? "Test" : "export");
        ASSERT_TRUE(build(test)) << site.BuildFailures().join('\n').toStdString();
        QStringList texts{"res/main.css", "res/settings.js", "res/arrays.js"};
        for (const QString &page : QDir(output.path()).entryList({"*.html"}, QDir::Files))
            texts << page;
        QStringList named;
        for (const QString &text : texts) {
            const QString folder = text.endsWith(QStringLiteral(".css")) ? QFileInfo(text).path() : QString();
            named += picturesNamed(QString::fromLatin1(output.read(text)), folder);
        }
        EXPECT_TRUE(named.contains("images/ar_menu0.gif")) << "settings.js names the levels' arrow: "
                                                           << named.join(' ').toStdString();
        for (const QString &picture : named)
            EXPECT_TRUE(QFileInfo(output.file(picture)).isFile()) << picture.toStdString();
    }
}

// The level's drop-down opened as the mouse opens it: its entry for the
// inner level carries the arrow, which the browser must have drawn.
const char ArrowDriverPage[] = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<pre id="out">PENDING</pre><iframe id="site" src="home.html" width="1000" height="800"></iframe>
<script>
var frame = document.getElementById('site');
frame.onload = function () {
  var w = frame.contentWindow, d = w.document;
  d.getElementById('ID_elmenu1').dispatchEvent(new w.MouseEvent('mouseover', {bubbles: true}));
  setTimeout(function () {
    var widths = Array.prototype.filter.call(d.images, function (img) {
      return /ar_menu0\.gif$/.test(img.src);
    }).map(function (img) { return img.complete ? img.naturalWidth : -1; });
    document.getElementById('out').textContent = 'RESULT arrows=' + widths.join(',') + ' END';
  }, 500);
};
</script></body></html>)";

TEST_F(CustomModelMenu, TheInnerLevelsEntryShowsItsArrowInChromium)
{
    if (!HeadlessChromium::present())
        GTEST_SKIP() << "chromium is not installed";
    ASSERT_TRUE(build(true)) << site.BuildFailures().join('\n').toStdString();
    TestFolder driver;
    driver.write("driver.html", QByteArray(ArrowDriverPage)
                                    .replace("home.html", QUrl::fromLocalFile(output.file("home.html")).toEncoded()));
    HeadlessChromium::Options options;
    options.virtualTimeBudgetMs = 5000;
    options.allowFileAccessFromFiles = true;
    const HeadlessChromium::Page page = HeadlessChromium::load(driver.file("driver.html"), options);
    ASSERT_TRUE(page.finished) << page.error.toStdString();
    const QRegularExpressionMatch result = QRegularExpression("RESULT arrows=(\\S*) END").match(page.dom);
    ASSERT_TRUE(result.hasMatch()) << page.dom.toStdString();
    const QStringList widths = result.captured(1).split(',', Qt::SkipEmptyParts);
    ASSERT_EQ(widths.size(), 1) << "one entry of the open level is a level: " << result.captured(1).toStdString();
    EXPECT_GT(widths[0].toInt(), 0) << "the arrow's picture was not drawn";
}

} // namespace
