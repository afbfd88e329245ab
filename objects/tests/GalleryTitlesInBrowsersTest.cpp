// A gallery's titles under their thumbnails as Chromium and Firefox ESR show
// them: a title of several words wraps and shows whole where its lines fit
// under the picture; one that does not fit (a word wider than its box, more
// lines than the cell has room for) shows one line that ends in an
// ellipsis, so that the visitor sees it goes on.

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
const QString FewWords = QStringLiteral("Tramonto sul forno");
const QString Hyphened = QStringLiteral("Tramonto-sul-forno");
const QStringList Titles = {QStringLiteral("Mare"), Words, OneWord, FewWords, Hyphened};
// Cells too narrow for the longer titles, and too low for their lines.
constexpr qint16 NarrowPerRow = 7;

// Each title of the galleries: its text, its gallery, whether its box
// hides some of it across or down, the ending the browser gives a cut line
// and whether its text may wrap.
const char TitlesProbe[] = R"js(JSON.stringify(Array.prototype.map.call(
  document.querySelectorAll('div[style*="position:relative"] > span'), function (s) {
    var style = getComputedStyle(s);
    return { text: s.textContent, gallery: s.closest('div[id]').id,
             across: s.scrollWidth > s.clientWidth, down: s.scrollHeight > s.clientHeight,
             ending: style.textOverflow, wraps: style.whiteSpace != 'nowrap' };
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
        home.setRows(2);
        GalleryObject &wide = placeOn<GalleryObject>(home, QStringLiteral("5_00"), 0);
        GalleryObject &narrow = placeOn<GalleryObject>(home, QStringLiteral("5_01"), 1);
        narrow.setImagePerRow(NarrowPerRow);
        int n = 0;
        for (const QString &title : Titles) {
            const QString picture = sources.file(QStringLiteral("foto%1.jpg").arg(++n));
            ASSERT_TRUE(GalleryPicture(800, 600).save(picture, "JPEG"));
            wide.ListItem().push_back(MakeGalleryItem(picture, title));
            narrow.ListItem().push_back(MakeGalleryItem(picture, title));
        }
        site.setBuildTest(false);
        ASSERT_TRUE(site.Build_All(output.path(), QString())) << site.BuildFailures().join('\n').toStdString();
    }
};

TEST_F(GalleryTitlesInBrowsers, TitlesShowWholeOrEndInAnEllipsis)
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
        ASSERT_EQ(titles.size(), 2 * Titles.size()) << visit.probes.first().toString().toStdString();
        for (const QJsonValue &value : titles) {
            const QJsonObject title = value.toObject();
            const QString text = title.value(QStringLiteral("text")).toString();
            const bool inWide = title.value(QStringLiteral("gallery")).toString() == QLatin1String("5_00");
            SCOPED_TRACE((text + (inWide ? QStringLiteral(", wide cells") : QStringLiteral(", narrow cells"))).toStdString());
            EXPECT_FALSE(title.value(QStringLiteral("down")).toBool()) << "every line of the title shows";
            if (title.value(QStringLiteral("across")).toBool()) {
                EXPECT_EQ(title.value(QStringLiteral("ending")).toString(), QStringLiteral("ellipsis"));
                EXPECT_FALSE(title.value(QStringLiteral("wraps")).toBool()) << "a cut line is the title's only one";
            }
            if (inWide) {
                EXPECT_EQ(title.value(QStringLiteral("across")).toBool(), text == OneWord)
                    << "a title whose lines fit under the picture shows whole";
            }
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
    EXPECT_EQ(BuiltPageCheck::sideBySide(server.base() + QStringLiteral("home.html"), QSize(1000, 700),
                                         Browser::ChromiumVisitor, Browser::FirefoxVisitor, output.path(),
                                         folder + QStringLiteral("/gallery-titles-chromium-firefox.png")),
              QString());
}

} // namespace
