// The scroll-bar colours the author chose, on every page a build writes
// that can scroll, as Chromium and Firefox ESR show them: the pages of the
// model's template, the intro page, a linked picture's pop-up page, a slide
// show's full-screen page and a gallery picture's pop-up page, which lies in
// a folder of its own.

#include "BrowserSession.h"
#include "ColorValues.h"
#include "GalleryFixtures.h"
#include "GalleryObject.h"
#include "ImageObject.h"
#include "PhpServer.h"
#include "ShippedModelSiteFixture.h"
#include "SiteTestPages.h"
#include "SlideShowObject.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

namespace {

// The colours as the browsers give them back: the thumb's, then the track's.
const QString ChosenColours = QStringLiteral("rgb(204, 34, 17) rgb(238, 221, 153)");

class SiteScrollBarsInBrowsers : public ShippedModelSiteFixture
{
protected:
    // A site with the colours chosen and every page that is not made from
    // the template: an intro page, a picture linked in a pop-up window, a
    // slide show with its full-screen page, a gallery with pop-ups.
    void buildSite()
    {
        ScrollbarStyle &bars = site.ScrollBarStyle();
        bars.setDefault(true);
        bars.setFace(RGBColour(0xCC, 0x22, 0x11));
        bars.setTrack(RGBColour(0xEE, 0xDD, 0x99));
        site.setTitle(QStringLiteral("Barre"));

        const QString picture = sources.file(QStringLiteral("Foto.jpg"));
        ASSERT_TRUE(GalleryPicture(900, 700).save(picture, "JPEG"));
        IntroPage &intro = site.PageIntro();
        intro.setDefault(false);
        intro.setFileName(picture);
        intro.setWidth(800);

        Page &home = site.PageHome();
        home.setRows(3);
        home.setCols(1);
        ImageObject &image = placeOn<ImageObject>(home, QStringLiteral("1_00"), 0);
        image.setFileName(picture);
        image.Link().setAction(Link::File);
        image.Link().setData(picture + QStringLiteral("|2|300|200|1"));
        SlideShowObject &show = placeOn<SlideShowObject>(home, QStringLiteral("6_00"), 1);
        show.setEnableFullScreen(true);
        auto slide = std::make_unique<SlideItem>();
        slide->setFileName(picture);
        show.ListItem().push_back(std::move(slide));
        GalleryObject &gallery = placeOn<GalleryObject>(home, QStringLiteral("5_00"), 2);
        gallery.setCreatePopUp(true);
        gallery.ListItem().push_back(MakeGalleryItem(picture, QStringLiteral("Foto"), QStringLiteral("Una foto")));

        site.setBuildTest(false);
        ASSERT_TRUE(site.Build_All(output.path(), QString())) << site.BuildFailures().join('\n').toStdString();
    }

    // The built pages, relative to the output folder, by what they are.
    std::map<QString, QString> builtPages() const
    {
        std::map<QString, QString> pages{{QStringLiteral("template page"), QStringLiteral("home.html")},
                                         {QStringLiteral("intro page"), QStringLiteral("index.html")}};
        const QDir root(output.path());
        for (QDirIterator files(output.path(), {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
             files.hasNext();) {
            const QString page = root.relativeFilePath(files.next());
            if (page.startsWith(QStringLiteral("ss_")))
                pages[QStringLiteral("full-screen slide show")] = page;
            else if (page.contains(QStringLiteral("_pop")))
                pages[QStringLiteral("linked picture's pop-up")] = page;
            else if (page.contains(QStringLiteral("/pop_")))
                pages[QStringLiteral("gallery pop-up")] = page;
        }
        return pages;
    }
};

TEST_F(SiteScrollBarsInBrowsers, EveryPageTheBuildWritesShowsTheChosenColours)
{
    using BrowserSession::Browser;
    buildSite();
    const std::map<QString, QString> pages = builtPages();
    ASSERT_EQ(pages.size(), 5u) << "each kind of page was written";
    const PhpServer server(output.path());
    ASSERT_FALSE(server.base().isEmpty()) << server.log().toStdString();

    const QStringList missing = BrowserSession::forEachPresent([&](Browser browser) {
        for (const auto &[what, page] : pages) {
            SCOPED_TRACE(BrowserSession::name(browser).toStdString() + ", " + what.toStdString() + " " +
                         page.toStdString());
            const BrowserSession::Visit visit = BrowserSession::visit(
                browser, server.base() + page,
                {BrowserSession::probe(QStringLiteral("getComputedStyle(document.documentElement).scrollbarColor"))});
            ASSERT_TRUE(visit.error.isEmpty()) << visit.error.toStdString();
            EXPECT_EQ(visit.probes.first().toString(), ChosenColours);
        }
    });
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.join(QStringLiteral(", ")).toStdString() << ": not installed";
}

} // namespace
