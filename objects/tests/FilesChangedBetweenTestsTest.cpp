// A file the project shows is changed on disk under the same name between
// two Tests, as an author does who touches up a photo: the second Test
// shows the new file, as an export does, whatever holds the file.  A file
// the project shows is replaced by another, or by one the build leaves out,
// between two Tests: the Test folder keeps nothing of the first, as an
// export keeps nothing of it.

#include "ObjectTestPrinters.h"
#include "FileTree.h"
#include "FlashObject.h"
#include "GalleryFixtures.h"
#include "GalleryObject.h"
#include "ImageObject.h"
#include "ShippedModelSiteFixture.h"
#include "SiteTestPages.h"
#include "SlideShowObject.h"
#include "TestPictures.h"
#include "UiTexts.h"
#include "VideoObject.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The file's content in its first and in its second version: a picture of
// another size and scene, or other bytes of another length.
using Content = std::function<QByteArray(int version)>;

QByteArray PngPicture(int version)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage picture = version == 1 ? TestPictures::photo(120, 90, 1) : TestPictures::photo(100, 80, 7);
    EXPECT_TRUE(picture.save(&buffer, "PNG"));
    return bytes;
}

// An icon, which a pointer's file may be too, of another size.
QByteArray IconPicture(int version)
{
    return TestPictures::encoded(version == 1 ? TestPictures::photo(32, 32, 1) : TestPictures::photo(16, 16, 7), "ico");
}

Content Bytes(const char *first, const char *second)
{
    return [=](int version) { return QByteArray(version == 1 ? first : second); };
}

struct FileHolderCase
{
    const char *name;
    // The file's name in the author's folder and its two versions.
    const char *fileName;
    Content content;
    // Makes site hold the file at path.
    std::function<void(Site &site, const QString &path)> hold;

    friend void PrintTo(const FileHolderCase &c, std::ostream *out) { *out << c.name; }
};

class FilesChangedOnDisk : public ShippedModelSiteFixture
{
protected:
    void SetUp() override
    {
        ShippedModelSiteFixture::SetUp();
        site.setTitle(QStringLiteral("Ritocchi"));
        site.PageHome().setCols(1);
    }

    bool Build(const QString &folder, bool test)
    {
        site.setBuildTest(test);
        const bool built = site.Build_All(folder, QString());
        site.setBuildTest(false);
        EXPECT_TRUE(built) << site.BuildFailures().join('\n').toStdString();
        return built;
    }

    // The file written again as content, saved a minute later than before,
    // as an editor saves it.
    static void ChangeOnDisk(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        const QDateTime first = QFileInfo(path).lastModified();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(file.write(content) > 0);
        // Written before the time is set, not when the file closes.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(first.addSecs(60), QFileDevice::FileModificationTime));
    }

    // What a build wrote, its record of itself aside.
    static QMap<QString, QByteArray> Built(const QString &folder)
    {
        QMap<QString, QByteArray> files = FileTree::Of(folder);
        files.remove(QStringLiteral(".htlumbra-build"));
        return files;
    }

    TestFolder testFolder;
    TestFolder exportFolder;
};

class FilesChangedBetweenTests : public FilesChangedOnDisk, public testing::WithParamInterface<FileHolderCase>
{
};

// The tester's road: a Test, the file changed under its name, a Test
// again.  What the second Test shows is what an export of the project now
// shows; and the change shows in the site, so the holder's output was
// made from the file.
TEST_P(FilesChangedBetweenTests, TheNextTestShowsTheNewFileAsAnExportDoes)
{
    const QString path = sources.write(QString::fromLatin1(GetParam().fileName), GetParam().content(1));
    GetParam().hold(site, path);
    ASSERT_TRUE(Build(testFolder.path(), true));
    const QMap<QString, QByteArray> firstTest = Built(testFolder.path());

    ChangeOnDisk(path, GetParam().content(2));
    ASSERT_TRUE(Build(testFolder.path(), true));
    ASSERT_TRUE(Build(exportFolder.path(), false));

    const QMap<QString, QByteArray> exported = Built(exportFolder.path());
    EXPECT_NE(FileTree::Differences(firstTest, exported), QStringList()) << "the site shows the file";
    EXPECT_EQ(FileTree::Differences(Built(testFolder.path()), exported), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Holders, FilesChangedBetweenTests,
    testing::Values(
        FileHolderCase{"ImageObject", "foto.png", PngPicture,
                       [](Site &site, const QString &path) {
                           placeOn<ImageObject>(site.PageHome(), "1_00", 0).setFileName(path);
                       }},
        FileHolderCase{"FileAPictureLinks", "listino.pdf", Bytes("%PDF prezzi", "%PDF prezzi di giugno"),
                       [](Site &site, const QString &path) {
                           ImageObject &picture = placeOn<ImageObject>(site.PageHome(), "1_00", 0);
                           picture.setFileName(QFileInfo(path).dir().filePath(QStringLiteral("foto.png")));
                           EXPECT_TRUE(TestPictures::photo(120, 90).save(picture.FileName()));
                           picture.Link().setAction(Link::File);
                           picture.Link().setData(path + QStringLiteral("|0|500|500|1"));
                       }},
        FileHolderCase{"SlideShow", "diapositiva.png", PngPicture,
                       [](Site &site, const QString &path) {
                           auto slide = std::make_unique<SlideItem>();
                           slide->setFileName(path);
                           placeOn<SlideShowObject>(site.PageHome(), "6_00", 0).ListItem().push_back(std::move(slide));
                       }},
        FileHolderCase{"GalleryThumbnailAndPopUp", "galleria.png", PngPicture,
                       [](Site &site, const QString &path) {
                           GalleryObject &gallery = placeOn<GalleryObject>(site.PageHome(), "5_00", 0);
                           gallery.setCreatePopUp(true);
                           gallery.setPopWidth(110);
                           gallery.setPopHeight(200);
                           gallery.ListItem().push_back(MakeGalleryItem(path, "Porto", "Il porto"));
                       }},
        FileHolderCase{"Video", "film.mp4", Bytes("ftyp primo", "ftyp secondo montaggio"),
                       [](Site &site, const QString &path) {
                           placeOn<VideoObject>(site.PageHome(), "3_00", 0).setFileName(path);
                       }},
        FileHolderCase{"Flash", "filmato.swf", Bytes("FWS primo", "FWS secondo filmato"),
                       [](Site &site, const QString &path) {
                           placeOn<FlashObject>(site.PageHome(), "2_00", 0).setFileName(path);
                       }},
        FileHolderCase{"IntroPicture", "ingresso.png", PngPicture,
                       [](Site &site, const QString &path) {
                           site.PageIntro().setDefault(false);
                           site.PageIntro().setFileName(path);
                       }},
        FileHolderCase{"IntroFlag", "bandiera.png", PngPicture,
                       [](Site &site, const QString &path) {
                           site.PageIntro().setDefault(false);
                           site.PageIntro().setLangEnabled(0, true);
                           site.PageIntro().setLangFile(0, path);
                       }},
        FileHolderCase{"IntroSound", "musica.mp3", Bytes("ID3 primo", "ID3 seconda canzone"),
                       [](Site &site, const QString &path) {
                           site.PageIntro().setDefault(false);
                           site.PageIntro().setSound(path);
                       }},
        FileHolderCase{"SubMenuBullet", "punto.png", PngPicture,
                       [](Site &site, const QString &path) {
                           site.MenuSub().setEnabled(true);
                           site.MenuSub().setCustom(true);
                           site.MenuSub().setBullet(path);
                       }},
        FileHolderCase{"LinkCursor", "mano.cur", IconPicture,
                       [](Site &site, const QString &path) { site.LinkStyle().setIcon(path); }},
        FileHolderCase{"SiteIcon", "sito.ico", IconPicture,
                       [](Site &site, const QString &path) { site.setIcon(path); }},
        FileHolderCase{"CustomModelBackground", "sfondo.png", PngPicture,
                       [](Site &site, const QString &path) {
                           site.setModelPath(GetResText(3024));
                           site.setModelColor(QString());
                           site.Custom().setBodyType(CustomModel::ImageBackground);
                           site.Custom().setBodyImage(path);
                       }}),
    [](const testing::TestParamInfo<FileHolderCase> &info) { return std::string(info.param.name); });

// An export between the change and the Test writes the new picture into
// its own folder only: the Test after it still finds the Test folder's
// copy old, and makes it anew.
TEST_F(FilesChangedOnDisk, AnExportBetweenTheChangeAndTheTestLeavesTheTestFolderToTheTest)
{
    const QString path = sources.write(QStringLiteral("galleria.png"), PngPicture(1));
    GalleryObject &gallery = placeOn<GalleryObject>(site.PageHome(), "5_00", 0);
    gallery.setCreatePopUp(true);
    gallery.ListItem().push_back(MakeGalleryItem(path, "Porto", "Il porto"));
    ASSERT_TRUE(Build(testFolder.path(), true));

    ChangeOnDisk(path, PngPicture(2));
    ASSERT_TRUE(Build(exportFolder.path(), false));
    ASSERT_TRUE(Build(testFolder.path(), true));

    EXPECT_EQ(FileTree::Differences(Built(testFolder.path()), Built(exportFolder.path())), QStringList());
}

QByteArray JpegPicture(int version)
{
    return TestPictures::encoded(TestPictures::photo(100, 80, version), "jpeg");
}

// A file of a picture's name that holds no picture: the build leaves it out.
QByteArray NoPicture(int)
{
    return "nessuna immagine";
}

struct ReplacedFileCase
{
    const char *name;
    // The first file's name and content, and those of the one that takes
    // its place.
    const char *firstName;
    Content first;
    const char *secondName;
    Content second;
    std::function<void(Site &site, const QString &path)> hold;

    // Whether the build leaves the second file out.
    bool leftOut() const { return second(2) == NoPicture(2); }

    friend void PrintTo(const ReplacedFileCase &c, std::ostream *out) { *out << c.name; }
};

// The picture object on the home page, placed at the first Test, then shows
// path, chosen anew in its editor.
void HoldPicture(Site &site, const QString &path)
{
    PageObjects &objects = site.PageHome().Objects();
    auto &picture = objects.ItemExist(QStringLiteral("1_00"))
                        ? dynamic_cast<ImageObject &>(objects.Item(QStringLiteral("1_00")))
                        : placeOn<ImageObject>(site.PageHome(), "1_00", 0);
    picture.setFileName(path);
    picture.setReBuild(true);
}

class FilesReplacedBetweenTests : public FilesChangedOnDisk, public testing::WithParamInterface<ReplacedFileCase>
{
protected:
    void SetUp() override
    {
        FilesChangedOnDisk::SetUp();
        // What the change leaves alone, which the second Test keeps as the
        // first built it: a picture in a box whose title is a picture too.
        ImageObject &kept = placeOn<ImageObject>(site.PageHome(), "1_01", 1);
        kept.setFileName(sources.write(QStringLiteral("fissa.png"), PngPicture(1)));
        kept.Aspect()->setTitle(QStringLiteral("Fissa"));
        kept.Aspect()->setTitleAsImage(true);
    }

    // The files of folder whose bytes hold text.
    static QStringList FilesNaming(const QString &folder, const QString &text)
    {
        QStringList naming;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.fileName().endsWith(QStringLiteral(".htlumbra-build")))
                continue;
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toLatin1()))
                naming.append(QDir(folder).relativeFilePath(file.fileName()));
        }
        return naming;
    }
};

// The tester's road: a Test, the file replaced in the project, a Test
// again.  The Test folder then holds what an export of the project holds,
// and neither names the first file, nor one the build left out.
TEST_P(FilesReplacedBetweenTests, TheNextTestHoldsWhatAnExportHolds)
{
    const ReplacedFileCase &c = GetParam();
    c.hold(site, sources.write(QString::fromLatin1(c.firstName), c.first(1)));
    ASSERT_TRUE(Build(testFolder.path(), true));
    const QMap<QString, QByteArray> firstTest = Built(testFolder.path());

    c.hold(site, sources.write(QString::fromLatin1(c.secondName), c.second(2)));
    ASSERT_TRUE(Build(testFolder.path(), true));
    ASSERT_TRUE(Build(exportFolder.path(), false));

    const QMap<QString, QByteArray> exported = Built(exportFolder.path());
    EXPECT_NE(FileTree::Differences(firstTest, exported), QStringList()) << "the site showed the first file";
    EXPECT_EQ(FileTree::Differences(Built(testFolder.path()), exported), QStringList());
    QStringList gone{QString::fromLatin1(c.firstName)};
    if (c.leftOut())
        gone.append(QString::fromLatin1(c.secondName));
    for (const QString &name : gone) {
        for (const QString &folder : {testFolder.path(), exportFolder.path()})
            EXPECT_EQ(FilesNaming(folder, name), QStringList()) << name.toStdString() << " in " << folder.toStdString();
    }
}

// An export between the change in the project and the Test builds the
// export's folder only: the Test after it still builds what changed.
TEST_P(FilesReplacedBetweenTests, AnExportBetweenTheChangeAndTheTestLeavesTheTestFolderToTheTest)
{
    const ReplacedFileCase &c = GetParam();
    c.hold(site, sources.write(QString::fromLatin1(c.firstName), c.first(1)));
    ASSERT_TRUE(Build(testFolder.path(), true));

    c.hold(site, sources.write(QString::fromLatin1(c.secondName), c.second(2)));
    ASSERT_TRUE(Build(exportFolder.path(), false));
    ASSERT_TRUE(Build(testFolder.path(), true));

    EXPECT_EQ(FileTree::Differences(Built(testFolder.path()), Built(exportFolder.path())), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Holders, FilesReplacedBetweenTests,
    testing::Values(
        ReplacedFileCase{"ImagePictureLeftOut", "foto.png", PngPicture, "rotta.png", NoPicture, HoldPicture},
        ReplacedFileCase{"ImagePictureOfAnotherFormat", "foto.png", PngPicture, "foto.jpg", JpegPicture, HoldPicture},
        // Any name but a picture's the intro page shows as a media file.
        ReplacedFileCase{"IntroMediaFile", "count.ico", IconPicture, "piccola.png", PngPicture,
                         [](Site &site, const QString &path) {
                             site.PageIntro().setDefault(false);
                             site.PageIntro().setFileName(path);
                             site.PageIntro().setReBuild(true);
                         }},
        ReplacedFileCase{"IntroFlag", "bandiera.png", PngPicture, "rotta.png", NoPicture,
                         [](Site &site, const QString &path) {
                             site.PageIntro().setDefault(false);
                             site.PageIntro().setLangEnabled(0, true);
                             site.PageIntro().setLangFile(0, path);
                             site.PageIntro().setReBuild(true);
                         }},
        ReplacedFileCase{"LinkCursor", "pointer.ico", IconPicture, "rotto.ico", NoPicture,
                         [](Site &site, const QString &path) { site.LinkStyle().setIcon(path); }},
        ReplacedFileCase{"SiteIcon", "sito.ico", IconPicture, "rotta.ico", NoPicture,
                         [](Site &site, const QString &path) { site.setIcon(path); }},
        ReplacedFileCase{"SubMenuBullet", "punto.png", PngPicture, "rotto.png", NoPicture,
                         [](Site &site, const QString &path) {
                             site.MenuSub().setEnabled(true);
                             site.MenuSub().setCustom(true);
                             site.MenuSub().setBullet(path);
                         }},
        ReplacedFileCase{"CustomModelBackground", "sfondo.png", PngPicture, "rovinato.png", NoPicture,
                         [](Site &site, const QString &path) {
                             site.setModelPath(GetResText(3024));
                             site.setModelColor(QString());
                             site.Custom().setBodyType(CustomModel::ImageBackground);
                             site.Custom().setBodyImage(path);
                             site.setReBuild(true);
                         }}),
    [](const testing::TestParamInfo<ReplacedFileCase> &info) { return std::string(info.param.name); });

} // namespace
