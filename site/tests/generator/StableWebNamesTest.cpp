// The web names of the files a project refers to depend on the project
// alone: a Test build of some pages gives every file the name a build of all
// of them gives it, so no copy lands on another file's name.

#include "SiteBuildFixture.h"

#include "AppFolders.h"
#include "ProjectFileTestSite.h"
#include "ScriptedPrompter.h"
#include "TestPictures.h"
#include "BuildContext.h"
#include "BuildRecord.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

class StableWebNames : public ::testing::Test
{
protected:
    StableWebNames()
    {
        ProgramFolderFixture::useModel(site);
        site.setBuildTest(true);
    }

    // pg001 shows "a/photo.jpg", pg002 "b/photo.jpg": the same web name
    // "photo.jpg" for two different pictures (of different sizes, since a
    // copy of the same time and size counts as the same file).
    void twoPagesWithTwoPhotos()
    {
        first = &PlacePicture(AddPage(site, "pg001", "menu", 0, "Uno"), "1_01", 0,
                              pictures.write("a/photo.jpg", "A"));
        second = &PlacePicture(AddPage(site, "pg002", "menu", 1, "Due"), "1_01", 0,
                               pictures.write("b/photo.jpg", "BB"));
    }

    bool build(const QString &pageKey = QString()) { return site.Build_All(output.path(), pageKey); }
    QByteArray page(const QString &key) const { return output.read(key + ".html"); }

    ProgramFolderFixture program;
    RenderHostScope renderHost;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    TestFolder pictures;
    TestFolder output;
    Site site;
    PictureObject *first = nullptr;
    PictureObject *second = nullptr;
};

TEST_F(StableWebNames, EditingOnePageKeepsTheNamesOfTheOthers)
{
    twoPagesWithTwoPhotos();
    ASSERT_TRUE(build());
    EXPECT_TRUE(page("pg001").contains("<img src=\"images/photo.jpg\">"));
    EXPECT_TRUE(page("pg002").contains("<img src=\"images/photo_2.jpg\">"));

    // Only pg002 is edited: only its object is built again.
    second->setReBuild(true);
    ASSERT_TRUE(build());
    EXPECT_EQ(first->builds, 1);
    EXPECT_EQ(second->builds, 2);
    EXPECT_TRUE(page("pg002").contains("<img src=\"images/photo_2.jpg\">")) << page("pg002").toStdString();
    EXPECT_EQ(output.read("images/photo.jpg"), "A") << "pg001 still shows its own picture";
    EXPECT_EQ(output.read("images/photo_2.jpg"), "BB");
}

TEST_F(StableWebNames, ASinglePageBuildGivesTheNamesOfTheWholeSite)
{
    twoPagesWithTwoPhotos();
    ASSERT_TRUE(build("pg002"));
    EXPECT_TRUE(page("pg002").contains("<img src=\"images/photo_2.jpg\">")) << page("pg002").toStdString();
    EXPECT_FALSE(QFileInfo::exists(output.file("images/photo.jpg"))) << "pg001's picture is not copied";
    ASSERT_TRUE(build("pg001"));
    EXPECT_EQ(output.read("images/photo.jpg"), "A");
    EXPECT_EQ(output.read("images/photo_2.jpg"), "BB");
}

TEST_F(StableWebNames, NamesFollowTheTreeOrderAndTheObjectKeysNotTheListOrder)
{
    // Added in the opposite order to the tree and to the keys.
    Page &later = AddPage(site, "pg002", "menu", 1, "Dopo");
    Page &earlier = AddPage(site, "pg001", "menu", 0, "Prima");
    PlacePicture(later, "1_01", 0, pictures.write("c/photo.jpg", "C"));
    PlacePicture(earlier, "1_02", 1, pictures.write("b/photo.jpg", "B"));
    PlacePicture(earlier, "1_01", 0, pictures.write("a/photo.jpg", "A"));
    ASSERT_TRUE(build());
    EXPECT_EQ(output.read("images/photo.jpg"), "A");
    EXPECT_EQ(output.read("images/photo_2.jpg"), "B");
    EXPECT_EQ(output.read("images/photo_3.jpg"), "C");
}

TEST_F(StableWebNames, LinkedFilesAndTheCursorClaimTheirNamesToo)
{
    // The link's file and the cursor share the picture's name "photo.jpg";
    // the pages come first, then the styles.
    Page &home = site.PageHome();
    PictureObject &picture = PlacePicture(home, "1_01", 0, pictures.write("a/photo.jpg", "A"));
    AppendLink(picture.links, MakeLink(Link::File, pictures.write("b/Photo.JPG", "B") + "|0|0|0|1", 1));
    const QByteArray cursor = TestPictures::encoded(TestPictures::photo(32, 32), "png");
    site.LinkStyle().setIcon(pictures.write("c/photo.jpg", cursor));
    ASSERT_TRUE(build("home"));
    EXPECT_TRUE(page("home").contains("<img src=\"images/photo.jpg\"><a class=\"QxLink\" href=\"photo_2.jpg\">"))
        << page("home").toStdString();
    EXPECT_EQ(output.read("photo_2.jpg"), "B");
    EXPECT_EQ(output.read("images/photo_3.jpg"), cursor);
    EXPECT_TRUE(output.read("res/main.css").contains("cursor:url('../images/photo_3.jpg')"));
}

TEST_F(StableWebNames, AnObjectWhoseNamesChangedIsBuiltAgain)
{
    twoPagesWithTwoPhotos();
    ASSERT_TRUE(build());
    // pg001 no longer shows its picture and the folder lost its record of
    // the names: "photo.jpg" now falls to pg002's, whose markup still named
    // "photo_2.jpg".
    first->setFilled(false);
    ASSERT_TRUE(QFile::remove(output.file(BuildRecord::FileName)));
    ASSERT_TRUE(build("pg002"));
    EXPECT_EQ(second->builds, 2);
    EXPECT_TRUE(page("pg002").contains("<img src=\"images/photo.jpg\">")) << page("pg002").toStdString();
    EXPECT_EQ(output.read("images/photo.jpg"), "BB");
}

TEST_F(StableWebNames, TheIntroPageIsBuiltAgainWhenItsNamesChanged)
{
    twoPagesWithTwoPhotos();
    IntroPage &intro = site.PageIntro();
    intro.setDefault(false);
    intro.setFileName(pictures.write("c/photo.swf", "FWS"));
    intro.setSound(pictures.write("d/photo.jpg", "D"));
    ASSERT_TRUE(build());
    EXPECT_TRUE(output.read("res/photo_3.jpg") == "D");
    output.write("index.html", "kept");
    ASSERT_TRUE(build());
    EXPECT_EQ(output.read("index.html"), "kept") << "unchanged names: a test build keeps the intro page";
    first->setFilled(false);
    ASSERT_TRUE(QFile::remove(output.file(BuildRecord::FileName)));
    ASSERT_TRUE(build());
    EXPECT_TRUE(output.read("index.html").contains("res/photo_2.jpg")) << output.read("index.html").toStdString();
}

// Adding, deleting and moving pages between builds, full and of one page:
// every file keeps its name and its bytes; a deleted page's picture leaves
// the Test folder with the page.
TEST_F(StableWebNames, PagesAddedDeletedOrMovedRenameNoFile)
{
    struct Step
    {
        const char *what;
        std::function<void()> change;
        const char *pageKey;
    };
    const std::vector<Step> steps{
        {"a page with a third photo.jpg added before pg002",
         [this] {
             site.Pages().Item(QStringLiteral("pg002")).setIndex(2);
             PlacePicture(AddPage(site, "pg003", "menu", 1, "Tre"), "1_01", 0, pictures.write("c/photo.jpg", "CCC"));
         },
         "pg003"},
        {"the same, built whole", [] {}, ""},
        {"pg001 deleted", [this] { site.Pages().Remove(QStringLiteral("pg001")); }, "pg002"},
        {"pg002 moved to the front",
         [this] {
             site.Pages().Item(QStringLiteral("pg002")).setIndex(0);
             site.Pages().Item(QStringLiteral("pg003")).setIndex(1);
         },
         ""},
    };
    twoPagesWithTwoPhotos();
    ASSERT_TRUE(build());
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ASSERT_TRUE(build(QString::fromLatin1(step.pageKey)));
        EXPECT_TRUE(page("pg002").contains("<img src=\"images/photo_2.jpg\">")) << page("pg002").toStdString();
        EXPECT_EQ(output.read("images/photo_2.jpg"), "BB");
        if (site.Pages().ItemExist(QStringLiteral("pg001")))
            EXPECT_EQ(output.read("images/photo.jpg"), "A") << "no other source takes pg001's name";
        else
            EXPECT_FALSE(QFileInfo::exists(output.file("images/photo.jpg")))
                << "pg001's picture left with the page, and no other source took its name";
        if (QFileInfo::exists(output.file("pg003.html"))) {
            EXPECT_TRUE(page("pg003").contains("<img src=\"images/photo_3.jpg\">")) << page("pg003").toStdString();
            EXPECT_EQ(output.read("images/photo_3.jpg"), "CCC");
        }
    }
}

// A publishing build starts from an emptied folder, which the upload sends
// whole; the names it gave hold all the same, as the server and the
// visitors' caches know them.
TEST_F(StableWebNames, APageAddedAtTheFrontRenamesNoFileOfTheNextPublish)
{
    first = &PlacePicture(AddPage(site, "pg001", "menu", 0, "Uno"), "1_01", 0, pictures.write("a/photo.jpg", "A"));
    site.setBuildTest(false);
    const auto publish = [this] { return site.Build_All(QString(), QString()); };
    const auto published = [](const QString &name) {
        QFile file(AppFolders::publishFolder() + "/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_TRUE(publish()) << site.BuildFailures().join(u'\n').toStdString();
    EXPECT_TRUE(published("pg001.html").contains("<img src=\"images/photo.jpg\">"));

    site.Pages().Item(QStringLiteral("pg001")).setIndex(1);
    PlacePicture(AddPage(site, "pg002", "menu", 0, "Nuova"), "1_01", 0, pictures.write("b/photo.jpg", "BB"));
    ASSERT_TRUE(publish()) << site.BuildFailures().join(u'\n').toStdString();
    EXPECT_TRUE(published("pg001.html").contains("<img src=\"images/photo.jpg\">"))
        << published("pg001.html").toStdString();
    EXPECT_TRUE(published("pg002.html").contains("<img src=\"images/photo_2.jpg\">"))
        << published("pg002.html").toStdString();
    EXPECT_EQ(published("images/photo.jpg"), "A");
    EXPECT_EQ(published("images/photo_2.jpg"), "BB");
    EXPECT_FALSE(QFileInfo::exists(AppFolders::publishFolder() + "/" + BuildRecord::FileName))
        << "the record stays on this computer: the upload sends the folder whole";
}

// A second export into the folder of the first leaves nothing of the first
// that the second did not write, and removes nothing else.
TEST_F(StableWebNames, ASecondExportRemovesWhatOnlyTheFirstWrote)
{
    twoPagesWithTwoPhotos();
    site.setBuildTest(false);
    ASSERT_TRUE(build()) << site.BuildFailures().join(u'\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(output.file("pg001.html")));
    output.write("mine.txt", "the author's own");
    output.write("images/mine.gif", "the author's own");

    site.Pages().Remove(QStringLiteral("pg001"));
    ASSERT_TRUE(build()) << site.BuildFailures().join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(output.file("pg001.html")));
    EXPECT_FALSE(QFileInfo::exists(output.file("images/photo.jpg")));
    EXPECT_EQ(output.read("images/photo_2.jpg"), "BB");
    EXPECT_TRUE(QFileInfo::exists(output.file("pg002.html")));
    EXPECT_TRUE(QFileInfo::exists(output.file("res/main.css")));
    EXPECT_EQ(output.read("mine.txt"), "the author's own");
    EXPECT_EQ(output.read("images/mine.gif"), "the author's own");
    EXPECT_FALSE(QFileInfo::exists(output.file(BuildRecord::FileName)))
        << "the record stays on this computer: the folder may be sent anywhere";
    const QByteArray record = output.read(BuildRecord::exportRecordFile(output.path()));
    EXPECT_TRUE(record.contains("file\tpg002.html")) << record.toStdString();
    EXPECT_FALSE(record.contains(pictures.path().toUtf8())) << "the record names no file of the author's computer";
}

// What the author does with the folder of the last export before the next
// export into it, and whether the next export then knows the files that
// export wrote.
struct FolderMove
{
    const char *name;
    // Gives the folder where the next export goes, from the last export's.
    std::function<QString(const QString &exported, const TestFolder &output)> move;
    bool known;

    friend void PrintTo(const FolderMove &move, std::ostream *out) { *out << move.name; }
};

class MovedExportFolders : public StableWebNames, public ::testing::WithParamInterface<FolderMove>
{
};

// The record of an export is found by its folder's path; a folder moved or
// renamed since is known by the files the export left in it, as it left
// them.  A folder that only holds files of the same names, written anew,
// is none of the export's: what lies there stays.
TEST_P(MovedExportFolders, AnExportIntoTheLastExportsFolderRemovesWhatOnlyTheLastWroteOnceItKnowsTheFolder)
{
    twoPagesWithTwoPhotos();
    site.setBuildTest(false);
    const QString exported = output.file("sito");
    ASSERT_TRUE(site.Build_All(exported, QString())) << site.BuildFailures().join(u'\n').toStdString();
    output.write("sito/mine.txt", "the author's own");

    const QString folder = GetParam().move(exported, output);
    ASSERT_FALSE(folder.isEmpty());
    site.Pages().Remove(QStringLiteral("pg001"));
    ASSERT_TRUE(site.Build_All(folder, QString())) << site.BuildFailures().join(u'\n').toStdString();
    EXPECT_EQ(QFileInfo::exists(folder + "/pg001.html"), !GetParam().known);
    EXPECT_EQ(QFileInfo::exists(folder + "/images/photo.jpg"), !GetParam().known);
    EXPECT_EQ(output.read(folder + "/pg002.html").contains("images/photo_2.jpg"), GetParam().known)
        << "the picture keeps the name it had";
    EXPECT_EQ(output.read(folder + "/mine.txt"), "the author's own");
}

// A copy of the export's files, each written anew an hour later.
QString CopyWithoutTheirTimes(const QString &exported, const TestFolder &output)
{
    const QString copy = output.file("copia");
    QDirIterator files(exported, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = copy + '/' + QDir(exported).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(output.read(source)) < 0 || !file.flush()
            || !file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime))
            return QString();
    }
    return copy;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MovedExportFolders,
    ::testing::Values(FolderMove{"Renamed",
                                 [](const QString &exported, const TestFolder &output) {
                                     const QString renamed = output.file("sito rinominato");
                                     return QDir().rename(exported, renamed) ? renamed : QString();
                                 },
                                 true},
                      FolderMove{"MovedIntoAnotherFolder",
                                 [](const QString &exported, const TestFolder &output) {
                                     const QString moved = output.file("archivio/2024/sito");
                                     return QDir().mkpath(output.file("archivio/2024")) && QDir().rename(exported, moved)
                                                ? moved
                                                : QString();
                                 },
                                 true},
                      FolderMove{"CopiedWithoutItsTimes", CopyWithoutTheirTimes, false}),
    [](const ::testing::TestParamInfo<FolderMove> &info) { return std::string(info.param.name); });

// An export folder of an earlier version holds the record of that version's
// last export: the next export does its work with it and takes it out of
// the folder.
TEST_F(StableWebNames, AnExportTakesOverTheRecordAnEarlierVersionLeftInItsFolder)
{
    twoPagesWithTwoPhotos();
    site.setBuildTest(false);
    const QString firstPhoto = QFileInfo(pictures.file("a/photo.jpg")).absoluteFilePath();
    output.write(BuildRecord::FileName, "lumbra-build 1\nname\t" + BuildContext::sourceId(firstPhoto).toUtf8()
                                            + "\tphoto_7.jpg\nfile\tpg009.html\nfile\timages/old.gif\n");
    output.write("pg009.html", "a page deleted since");
    output.write("images/old.gif", "GIF89a");
    output.write("mine.txt", "the author's own");
    ASSERT_TRUE(build()) << site.BuildFailures().join(u'\n').toStdString();
    EXPECT_TRUE(page("pg001").contains("<img src=\"images/photo_7.jpg\">")) << page("pg001").toStdString();
    EXPECT_FALSE(QFileInfo::exists(output.file("pg009.html")));
    EXPECT_FALSE(QFileInfo::exists(output.file("images/old.gif")));
    EXPECT_EQ(output.read("mine.txt"), "the author's own");
    EXPECT_FALSE(QFileInfo::exists(output.file(BuildRecord::FileName)));

    // The record now kept on this computer serves the next export.
    ASSERT_TRUE(build()) << site.BuildFailures().join(u'\n').toStdString();
    EXPECT_TRUE(page("pg001").contains("<img src=\"images/photo_7.jpg\">")) << page("pg001").toStdString();
}

} // namespace
