// A gallery's titles under their thumbnails as Chromium and Firefox ESR show
// them: a title of several words wraps and shows whole, one word wider than
// its box ends its line in an ellipsis, so that the visitor sees it goes on.

#include "BrowserSession.h"
#include "BuiltPageCheck.h"
#include "GalleryFixtures.h"
#include "GalleryObject.h"
#include "PhpServer.h"
#include "QStringPrinter.h"
#include "ShippedModelSiteFixture.h"
#include "SiteTestPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

const QString Words = QStringLiteral("Una giornata al mare con tutta la famiglia");
const QString OneWord = QStringLiteral("Fotografiadelpanoramadallacimadelmontebianco");

// Each title of the gallery: its text, whether its box hides some of it
// across or down, and the ending the browser gives a cut line.
const char TitlesProbe[] = R"js(JSON.stringify(Array.prototype.map.call(
  document.querySelectorAll('div[style*="position:relative"] > span'), function (s) {
    return { text: s.textContent, across: s.scrollWidth > s.clientWidth, down: s.scrollHeight > s.clientHeight,
             ending: getComputedStyle(s).textOverflow };
  })))js";

class GalleryTitlesInBrowsers : public ShippedModelSiteFixture
{
protected:
    void SetUp() override
    {
        ShippedModelSiteFixture::SetUp();
        site.setTitle(QStringLiteral("Galleria"));
        Page &home = site.PageHome();
        home.setCols(1);
        GalleryObject &gallery = placeOn<GalleryObject>(home, QStringLiteral("5_00"), 0);
        int n = 0;
        for (const QString &title : {QStringLiteral("Mare"), Words, OneWord}) {
            const QString picture = sources.file(QStringLiteral("foto%1.jpg").arg(++n));
            ASSERT_TRUE(GalleryPicture(800, 600).save(picture, "JPEG"));
            gallery.ListItem().push_back(MakeGalleryItem(picture, title));
        }
        site.setBuildTest(false);
        ASSERT_TRUE(site.Build_All(output.path(), QString())) << site.BuildFailures().join('\n').toStdString();
    }
};

TEST_F(GalleryTitlesInBrowsers, LongTitlesWrapAndAWordTooWideForItsBoxEndsInAnEllipsis)
{
    using BrowserSession::Browser;
    const PhpServer server(output.path());
    ASSERT_FALSE(server.base().isEmpty()) << server.log().toStdString();
    const QStringList missing = BrowserSession::forEachPresent([&](Browser browser) {
        SCOPED_TRACE(BrowserSession::name(browser).toStdString());
        const BrowserSession::Visit visit = BrowserSession::visit(
            browser, server.base() + QStringLiteral("home.html"), {BrowserSession::probe(QString::fromLatin1(TitlesProbe))});
        ASSERT_TRUE(visit.error.isEmpty()) << visit.error.toStdString();
        const QJsonArray titles = QJsonDocument::fromJson(visit.probes.first().toString().toUtf8()).array();
        ASSERT_EQ(titles.size(), 3) << visit.probes.first().toString().toStdString();
        for (const QJsonValue &value : titles) {
            const QJsonObject title = value.toObject();
            const QString text = title.value(QStringLiteral("text")).toString();
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(title.value(QStringLiteral("ending")).toString(), QStringLiteral("ellipsis"));
            EXPECT_FALSE(title.value(QStringLiteral("down")).toBool()) << "every line of the title shows";
            EXPECT_EQ(title.value(QStringLiteral("across")).toBool(), text == OneWord)
                << "only the word wider than the box is cut";
        }
    });
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.join(QStringLiteral(", ")).toStdString() << ": not installed";
}

// The gallery as the visitor sees it in both browsers, side by side, written
// into "screenshots" beside the test program.
TEST_F(GalleryTitlesInBrowsers, TheGallerySideBySideInBothBrowsers)
{
    using BuiltPageCheck::Browser;
    if (!BuiltPageCheck::present(Browser::ChromiumVisitor) || !BuiltPageCheck::present(Browser::FirefoxVisitor))
        GTEST_SKIP() << "Chromium or Firefox is not installed";
    const PhpServer server(output.path());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_EQ(BuiltPageCheck::sideBySide(server.base() + QStringLiteral("home.html"), QSize(1000, 500),
                                         Browser::ChromiumVisitor, Browser::FirefoxVisitor, output.path(),
                                         folder + QStringLiteral("/gallery-titles-chromium-firefox.png")),
              QString());
}

} // namespace
