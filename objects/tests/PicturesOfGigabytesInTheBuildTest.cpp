// The pictures of a project in its build.  A project whose pictures were
// all replaced by files of gigabytes, built: every road that would copy a
// picture into the site as it is (the image object, the slide show, the
// gallery's pop-up, the intro page, the sub-menu's bullet, a language flag,
// a custom model's background, the site's icon, the links' pointer) leaves
// the file out from its header, the build report tells each, and nothing of
// the file is read or written beyond one look.  A picture each road takes is
// judged and read once.

#include "ObjectTestPrinters.h"
#include "AppError.h"
#include "BuildContext.h"
#include "BuildTestSite.h"
#include "CustomModel.h"
#include "GalleryItem.h"
#include "GalleryObject.h"
#include "ImageObject.h"
#include "IntroPage.h"
#include "LinkStyle.h"
#include "PageObjectKinds.h"
#include "ProcessReads.h"
#include "ScriptedPrompter.h"
#include "Site.h"
#include "SiteTestPages.h"
#include "SlideItem.h"
#include "SlideShowObject.h"
#include "SubMenuStyle.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "UiTexts.h"

#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int CustomModelText = 3024;

// A road that takes a picture into the site: what sets file as its picture
// in a project on the custom model.
struct Road
{
    const char *name;
    std::function<void(Site &site, const QString &file)> use;
};

const std::vector<Road> &roads()
{
    static const std::vector<Road> every{
        {"a custom model's background",
         [](Site &site, const QString &file) {
             site.Custom().setBodyType(CustomModel::ImageBackground);
             site.Custom().setBodyImage(file);
         }},
        {"the image object",
         [](Site &site, const QString &file) {
             ImageObject &image = placeOn<ImageObject>(site.PageHome(), QStringLiteral("1_00"), 0);
             image.setFileName(file);
             // The whole picture chosen as its crop: nothing to work on.
             image.setCropW(10);
             image.setCropH(10);
         }},
        {"the slide show",
         [](Site &site, const QString &file) {
             auto slide = std::make_unique<SlideItem>();
             slide->setFileName(file);
             SlideShowObject &show = placeOn<SlideShowObject>(site.PageHome(), QStringLiteral("6_00"), 1);
             show.ListItem().push_back(std::move(slide));
             show.setAutoStart(true);
         }},
        {"the gallery's pop-up",
         [](Site &site, const QString &file) {
             auto picture = std::make_unique<GalleryItem>();
             picture->setFileName(file);
             GalleryObject &gallery = placeOn<GalleryObject>(site.PageHome(), QStringLiteral("5_00"), 2);
             gallery.setCreatePopUp(true);
             gallery.ListItem().push_back(std::move(picture));
         }},
        {"the intro page",
         [](Site &site, const QString &file) {
             site.PageIntro().setDefault(false);
             // Any other name the intro page shows as a media file, copied as
             // any video is.
             site.PageIntro().setFileName(IntroPage::IsPictureFile(file) ? file : QString());
         }},
        {"the sub-menu's bullet",
         [](Site &site, const QString &file) {
             site.MenuSub().setEnabled(true);
             site.MenuSub().setCustom(true);
             site.MenuSub().setBullet(file);
         }},
        {"the site's icon", [](Site &site, const QString &file) { site.setIcon(file); }},
        {"the links' pointer", [](Site &site, const QString &file) { site.LinkStyle().setIcon(file); }},
    };
    return every;
}

// A language flag, whose file is a road of its own.
void useAsFlag(Site &site, const QString &flag)
{
    site.PageIntro().setDefault(false);
    site.PageIntro().setLangEnabled(0, true);
    site.PageIntro().setLangFile(0, flag);
}

// A project on the custom model, with a home page of four cells.
void prepare(Site &site)
{
    site.setMenuType(0);
    site.setModelPath(GetResText(CustomModelText));
    site.setModelColor(QString());
    Page &home = site.PageHome();
    home.setRows(2);
    home.setCols(2);
}

// What the export of site into a new folder read.
qint64 bytesReadBuilding(Site &site)
{
    site.setBuildTest(false);
    TestFolder output;
    const ReadCounter building;
    EXPECT_TRUE(site.Build_All(output.path(), QString())) << site.BuildFailures().join('\n').toStdString();
    return building.bytesRead();
}

qint64 bytesIn(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator each(folder, QDir::Files, QDirIterator::Subdirectories);
    while (each.hasNext())
        bytes += QFileInfo(each.next()).size();
    return bytes;
}

TEST(PicturesOfGigabytesInTheBuild, EveryRoadLeavesTheFileOutFromItsHeaderAndTellsIt)
{
    using Kind = BuildContext::WarningKind;
    RegisterPageObjectKinds();
    RenderHostScope host;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    TestFolder sources;
    for (const TestPictures::HugeFile &huge : TestPictures::everyHugeFile()) {
        SCOPED_TRACE(huge.what);
        const QString file = TestPictures::sparseFile(sources.file(QString::fromLatin1(huge.name)), huge.head);
        // A file of its own: the report tells each file once for each kind.
        const QString flag =
            TestPictures::sparseFile(sources.file(QStringLiteral("bandiera-") + QString::fromLatin1(huge.name)), huge.head);
        ASSERT_FALSE(file.isEmpty());
        ASSERT_FALSE(flag.isEmpty());
        Site site;
        prepare(site);
        for (const Road &road : roads())
            road.use(site, file);
        useAsFlag(site, flag);
        site.setBuildTest(false);
        TestFolder output;
        const ReadCounter building;
        ASSERT_TRUE(site.Build_All(output.path(), QString())) << site.BuildFailures().join('\n').toStdString();
        EXPECT_LT(building.bytesRead(), qint64(roads().size() + 1) * TestPictures::OneLook) << "a look on each road";
        EXPECT_LT(bytesIn(output.path()), BoundedReading) << "nothing of the file in the site";

        const QString why = AppError(huge.error).reason();
        const QList<BuildContext::Warning> &told = site.BuildWarnings();
        for (const char *object : {"home/1_00", "home/6_00", "home/5_00"}) {
            EXPECT_TRUE(told.contains(BuildContext::Warning{Kind::ObjectFile, file, why, QString::fromLatin1(object)}))
                << object;
        }
        for (const Kind kind : {Kind::Bullet, Kind::Icon, Kind::Cursor})
            EXPECT_TRUE(told.contains(BuildContext::Warning{kind, file, why})) << int(kind);
        EXPECT_TRUE(told.contains(BuildContext::Warning{Kind::ModelPicture, file, why}));
        EXPECT_TRUE(told.contains(BuildContext::Warning{Kind::IntroFile, flag, why}));
        // The picture, where its name makes it one.
        EXPECT_EQ(told.contains(BuildContext::Warning{Kind::IntroFile, file, why}), IntroPage::IsPictureFile(file));
        site.Reset();
    }
}

TEST(PicturesOfGigabytesInTheBuild, EachRoadReadsAPictureItTakesOnce)
{
    RegisterPageObjectKinds();
    RenderHostScope host;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    TestFolder sources;
    std::vector<Road> each = roads();
    each.push_back({"a language flag", useAsFlag});
    const auto build = [](const Road &road, const QString &picture) {
        Site site;
        prepare(site);
        road.use(site, picture);
        const qint64 read = bytesReadBuilding(site);
        site.Reset();
        return read;
    };
    const QString missing = sources.file(QStringLiteral("mancante.jpg"));
    // What a first build reads once (fonts, say) is not counted below.
    (void)build(each.front(), missing);
    for (const TestPictures::GoodFile &good : TestPictures::megabytePictures()) {
        SCOPED_TRACE(good.what);
        const QString file = sources.write(QString::fromLatin1(good.name), good.bytes);
        for (const Road &road : each) {
            SCOPED_TRACE(road.name);
            // The same build without the file reads all the rest.
            const qint64 withoutIt = build(road, missing);
            EXPECT_LT(build(road, file) - withoutIt, TestPictures::OneLook);
        }
    }
}

} // namespace
