// A project whose pictures were all replaced by files of gigabytes, built:
// every road that would copy a picture into the site as it is (the image
// object, the slide show, the gallery's pop-up, the intro page, the
// sub-menu's bullet, a language flag, a custom model's background, the
// site's icon, the links' pointer) leaves the file out from its header, the
// build report tells each, and nothing of the file is read or written.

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

#include <memory>

namespace {

constexpr int CustomModelText = 3024;

// A project on the custom model whose every picture is file, but for the
// flag, flag: a picture 10 pixels wide, were it one, which each road would
// copy as it is.
void useEverywhere(Site &site, const QString &file, const QString &flag)
{
    site.setMenuType(0);
    site.setModelPath(GetResText(CustomModelText));
    site.setModelColor(QString());
    site.Custom().setBodyType(CustomModel::ImageBackground);
    site.Custom().setBodyImage(file);
    Page &home = site.PageHome();
    home.setRows(2);
    home.setCols(2);
    ImageObject &image = placeOn<ImageObject>(home, QStringLiteral("1_00"), 0);
    image.setFileName(file);
    // The whole picture chosen as its crop: nothing to work on.
    image.setCropW(10);
    image.setCropH(10);
    auto slide = std::make_unique<SlideItem>();
    slide->setFileName(file);
    SlideShowObject &show = placeOn<SlideShowObject>(home, QStringLiteral("6_00"), 1);
    show.ListItem().push_back(std::move(slide));
    show.setAutoStart(true);
    auto picture = std::make_unique<GalleryItem>();
    picture->setFileName(file);
    GalleryObject &gallery = placeOn<GalleryObject>(home, QStringLiteral("5_00"), 2);
    gallery.setCreatePopUp(true);
    gallery.ListItem().push_back(std::move(picture));
    site.PageIntro().setDefault(false);
    // Any other name the intro page shows as a media file, copied as any
    // video is.
    site.PageIntro().setFileName(IntroPage::IsPictureFile(file) ? file : QString());
    site.PageIntro().setLangEnabled(0, true);
    site.PageIntro().setLangFile(0, flag);
    site.MenuSub().setEnabled(true);
    site.MenuSub().setCustom(true);
    site.MenuSub().setBullet(file);
    site.setIcon(file);
    site.LinkStyle().setIcon(file);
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
        useEverywhere(site, file, flag);
        site.setBuildTest(false);
        TestFolder output;
        const ReadCounter building;
        ASSERT_TRUE(site.Build_All(output.path(), QString())) << site.BuildFailures().join('\n').toStdString();
        EXPECT_LT(building.bytesRead(), BoundedReading);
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

} // namespace
