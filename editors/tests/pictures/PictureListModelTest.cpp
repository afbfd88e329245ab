// The picture list the slide-show and gallery editors share: where added
// files go, what removing and moving do to the items and the choice, which
// buttons each choice allows, and the small pictures, made away from the
// interface thread and shown as they arrive.

#include "PictureListModel.h"

#include "GalleryItem.h"
#include "PictureItems.h"
#include "QStringPrinter.h"
#include "SlideItem.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "ThumbnailLoader.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Slides = std::vector<std::unique_ptr<SlideItem>>;

// Each slide gets only its file name, in the order of the paths. The vector owns the slides
// through pointers, so an item keeps its address when the entries around it move.
Slides slidesOf(const QStringList &paths)
{
    Slides slides;
    for (const QString &path : paths) {
        auto slide = std::make_unique<SlideItem>();
        slide->setFileName(path);
        slides.push_back(std::move(slide));
    }
    return slides;
}

// Reads the slides themselves and not the model, so a test can check the stored order apart from
// what the list displays.
QStringList pathsOf(const Slides &slides)
{
    QStringList paths;
    for (const auto &each : slides)
        paths.append(each->FileName());
    return paths;
}

// A list over slides whose pictures never leave the interface thread's
// queue: every path gets a null picture at once, off the thread.
class PictureListModelTest : public ::testing::Test
{
protected:
    // The maker goes in before the items, so that whatever the list asks for once it has items is
    // already answered by the null picture. The list works on the caller's vector itself: the
    // tests see what Add, Remove and the moves did by looking into slides afterwards.
    void show(Slides &slides)
    {
        model.thumbnails().setMaker([](const QString &, const QSize &) { return QImage(); });
        model.setItems(std::make_unique<PictureItemsOf<SlideItem>>(slides));
    }

    // Waits until every asked picture has arrived.
    void settle()
    {
        // With nothing pending there may be no idle signal left to come, and the wait would run
        // its full 30 seconds. A failed assertion here leaves only settle, not the calling test,
        // which runs on with the failure recorded.
        if (model.thumbnails().pending() > 0) {
            QSignalSpy idle(&model.thumbnails(), &ThumbnailLoader::idle);
            ASSERT_TRUE(idle.wait(30000));
        }
    }

    // Goes through rowCount, index and data as a view would, so it tells what the user reads and
    // not what the items hold.
    QStringList shown() const
    {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts.append(model.data(model.index(row), Qt::DisplayRole).toString());
        return texts;
    }

    PictureListModel model;
    // Checks the model's answers and its signals while the tests change it, and aborts the run on
    // the first inconsistency. It takes the model's address, so it stands after the model and is
    // destroyed before it.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(PictureListModelTest, AddedFilesFollowTheChosenEntryInTheChoosersOrder)
{
    struct Case
    {
        const char *name;
        QStringList before;
        // Rows count from 0 and -1 means none chosen, while the case names count entries from 1:
        // "after entry 2 of 4" is row 1.
        int selected;
        QStringList added;
        QStringList after;
        // The row Add returns, to be chosen next: that of the last file added. Three files after
        // row 1 land in rows 2, 3 and 4, giving 4; two files with none chosen land in rows 0 and
        // 1, giving 1. With no files the old choice comes back.
        int chosen;
    };
    const QList<Case> cases{
        {"after entry 2 of 4", {"/a.jpg", "/b.jpg", "/c.jpg", "/d.jpg"}, 1, {"/x.jpg", "/y.jpg", "/z.jpg"},
         {"/a.jpg", "/b.jpg", "/x.jpg", "/y.jpg", "/z.jpg", "/c.jpg", "/d.jpg"}, 4},
        {"into an empty list", {}, -1, {"/x.jpg", "/y.jpg"}, {"/x.jpg", "/y.jpg"}, 1},
        {"none chosen goes first", {"/a.jpg", "/b.jpg"}, -1, {"/x.jpg"}, {"/x.jpg", "/a.jpg", "/b.jpg"}, 0},
        {"after the last", {"/a.jpg", "/b.jpg"}, 1, {"/x.jpg"}, {"/a.jpg", "/b.jpg", "/x.jpg"}, 2},
        {"the same file twice", {"/a.jpg"}, 0, {"/a.jpg"}, {"/a.jpg", "/a.jpg"}, 1},
        {"a name holding a bar stays whole", {}, -1, {"/foto|mare.jpg", "/b.jpg"}, {"/foto|mare.jpg", "/b.jpg"}, 1},
        {"nothing chosen in the chooser", {"/a.jpg"}, 0, {}, {"/a.jpg"}, 0},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        Slides slides = slidesOf(each.before);
        show(slides);
        EXPECT_EQ(model.Add(each.added, each.selected), each.chosen);
        EXPECT_EQ(pathsOf(slides), each.after);
        // These paths are short enough to be displayed whole, so one expected list serves for both
        // the items and the rows.
        EXPECT_EQ(shown(), each.after);
        settle();
    }
}

TEST_F(PictureListModelTest, EntriesShowTheShortenedPath)
{
    Slides slides = slidesOf({"/home/utente/Immagini/vacanze/2024/spiaggia.jpg", "/tmp/breve.jpg"});
    show(slides);
    // The long path keeps its first folder and its file name, with ".." for the folders between;
    // the one with a single folder has nothing to drop.
    EXPECT_EQ(shown(), (QStringList{"/home/../spiaggia.jpg", "/tmp/breve.jpg"}));
    settle();
}

TEST_F(PictureListModelTest, MovingAnItemKeepsItsCaptionAndLink)
{
    Slides slides = slidesOf({"/a.jpg", "/b.jpg", "/c.jpg", "/d.jpg"});
    slides[1]->setDescription(QStringLiteral("Il porto"));
    slides[1]->Link().setAction(Link::Url);
    slides[1]->Link().setData(QStringLiteral("http://example.com/|1"));
    show(slides);
    // Kept to show at the end that the very same object was moved: a fresh item with copied fields
    // would pass the caption and link checks but not this one.
    SlideItem *moved = slides[1].get();

    // Both moves return the row where the item now stands, so the choice can follow it: /b.jpg
    // goes from 1 to 0, back to 1, on to 2 and back to 1.
    EXPECT_EQ(model.MoveUp(1), 0);
    EXPECT_EQ(pathsOf(slides), (QStringList{"/b.jpg", "/a.jpg", "/c.jpg", "/d.jpg"}));
    EXPECT_EQ(model.MoveDown(0), 1);
    EXPECT_EQ(model.MoveDown(1), 2);
    EXPECT_EQ(pathsOf(slides), (QStringList{"/a.jpg", "/c.jpg", "/b.jpg", "/d.jpg"}));
    EXPECT_EQ(model.MoveUp(2), 1);
    EXPECT_EQ(pathsOf(slides), (QStringList{"/a.jpg", "/b.jpg", "/c.jpg", "/d.jpg"})) << "up then down gives back";
    EXPECT_EQ(slides[1]->Description(), QStringLiteral("Il porto"));
    EXPECT_EQ(slides[1]->Link().Action(), Link::Url);
    EXPECT_EQ(slides[1]->Link().Data(), QStringLiteral("http://example.com/|1"));
    EXPECT_EQ(slides[1].get(), moved);
    // Past the ends nothing moves.
    EXPECT_EQ(model.MoveUp(0), 0);
    EXPECT_EQ(model.MoveDown(3), 3);
    EXPECT_EQ(pathsOf(slides), (QStringList{"/a.jpg", "/b.jpg", "/c.jpg", "/d.jpg"}));
    settle();
}

TEST_F(PictureListModelTest, RemovingChoosesTheEntryInItsPlace)
{
    Slides slides = slidesOf({"/a.jpg", "/b.jpg", "/c.jpg"});
    slides[1]->setDescription(QStringLiteral("via"));
    show(slides);
    // The row returned is the removed one or the last one left, whichever is smaller: 1 with two
    // left gives 1, 1 with one left gives 0, and 0 with none left gives -1.
    EXPECT_EQ(model.Remove(1), 1) << "the next one moves up and is chosen";
    EXPECT_EQ(pathsOf(slides), (QStringList{"/a.jpg", "/c.jpg"}));
    EXPECT_EQ(model.Remove(1), 0) << "the last one gone: the one before";
    EXPECT_EQ(model.Remove(0), -1) << "none left";
    EXPECT_TRUE(slides.empty());
    EXPECT_EQ(model.Remove(-1), -1);
    settle();
}

TEST_F(PictureListModelTest, TheButtonsFollowTheChoice)
{
    using Buttons = PictureListModel::Buttons;
    struct Case
    {
        int count;
        int selected;
        Buttons buttons; // remove, up, down, settings
    };
    // Remove and settings need a row that exists, up also needs one above it and down one below
    // it. A single entry therefore allows neither move, and row 7 of 4 counts as no choice at all.
    const QList<Case> cases{
        {0, -1, {false, false, false, false}}, {4, -1, {false, false, false, false}},
        {4, 0, {true, false, true, true}},     {4, 1, {true, true, true, true}},
        {4, 3, {true, true, false, true}},     {1, 0, {true, false, false, true}},
        {4, 7, {false, false, false, false}},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(QStringLiteral("%1 of %2").arg(each.selected).arg(each.count).toStdString());
        QStringList paths;
        for (int i = 0; i < each.count; ++i)
            paths.append(QStringLiteral("/p%1.jpg").arg(i));
        Slides slides = slidesOf(paths);
        show(slides);
        EXPECT_EQ(model.ButtonsFor(each.selected), each.buttons);
        settle();
    }
}

TEST_F(PictureListModelTest, GalleryItemsKeepTheirTitlesThroughTheList)
{
    std::vector<std::unique_ptr<GalleryItem>> items;
    for (const char *name : {"/a.jpg", "/b.jpg"}) {
        auto item = std::make_unique<GalleryItem>();
        item->setFileName(QString::fromUtf8(name));
        // The title is the letter after the slash in capitals, "A" for /a.jpg, so each title tells
        // which file it belongs to.
        item->setTitle(QString::fromUtf8(name).mid(1, 1).toUpper());
        items.push_back(std::move(item));
    }
    model.thumbnails().setMaker([](const QString &, const QSize &) { return QImage(); });
    model.setItems(std::make_unique<PictureItemsOf<GalleryItem>>(items));
    // The new file goes in after row 0, giving a, c, b; moving row 0 down then gives c, a, b. The
    // added item has no title, and the other two must have carried theirs along.
    EXPECT_EQ(model.Add({"/c.jpg"}, 0), 1);
    EXPECT_EQ(model.MoveDown(0), 1);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->FileName(), QStringLiteral("/c.jpg"));
    EXPECT_EQ(items[0]->Title(), QString());
    EXPECT_EQ(items[1]->Title(), QStringLiteral("A"));
    EXPECT_EQ(items[2]->Title(), QStringLiteral("B"));
    settle();
}

TEST_F(PictureListModelTest, FiveHundredPicturesComeUpAtOnceAndTheirThumbnailsFollowFromAnotherThread)
{
    // The maker holds every picture until the test lets it go: adding must
    // not wait for it.
    QSemaphore release;
    // The counters are atomic because the maker runs off this thread while the test reads them.
    std::atomic<int> madeOnInterfaceThread{0};
    std::atomic<int> made{0};
    QThread *interface = QThread::currentThread();
    Slides slides;
    show(slides);
    // Set after show, which installs a maker of its own; the list is still empty, so no picture
    // has been asked for yet. The maker refers to locals of this test while the model belongs to
    // the fixture and outlives them, so the pictures must be in before the test returns.
    model.thumbnails().setMaker([&](const QString &path, const QSize &bound) {
        // Waits for a permit that is given only further down. Were the maker called on the
        // interface thread, the test would hang here.
        release.acquire();
        if (QThread::currentThread() == interface)
            ++madeOnInterfaceThread;
        ++made;
        QImage picture(bound, QImage::Format_RGB32);
        // Rows 7 and 8 differ in colour, so a picture delivered to the neighbouring row would be
        // noticed.
        picture.fill(path.endsWith(QStringLiteral("7.jpg")) ? Qt::red : Qt::blue);
        return picture;
    });
    QStringList paths;
    for (int i = 0; i < 500; ++i)
        paths.append(QStringLiteral("/foto/%1.jpg").arg(i));
    EXPECT_EQ(model.Add(paths, -1), 499);
    EXPECT_EQ(model.rowCount(), 500);
    EXPECT_EQ(made.load(), 0) << "the list is there before any picture";
    EXPECT_EQ(model.thumbnails().pending(), 500);
    EXPECT_TRUE(model.thumbnail(QStringLiteral("/foto/7.jpg")).isNull());
    // The loader has no picture yet, but the row already answers with a blank one of full size, so
    // the rows need not grow when the pictures arrive.
    const QVariant blank = model.data(model.index(7), Qt::DecorationRole);
    EXPECT_EQ(blank.value<QPixmap>().size(), PictureListModel::ThumbnailSize) << "rows are as high from the start";

    // The pictures arrive as they are made, each telling its row.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // One permit for each of the 500 calls; with fewer, some would stay pending and settle would
    // time out. The spy stands before this line so that no arrival is missed.
    release.release(500);
    settle();
    EXPECT_EQ(made.load(), 500);
    EXPECT_EQ(madeOnInterfaceThread.load(), 0);
    // Each path is in the list once, so 500 pictures mean 500 signals of one row each.
    EXPECT_EQ(changed.size(), 500);
    const QPixmap seventh = model.data(model.index(7), Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(seventh.toImage().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(model.data(model.index(8), Qt::DecorationRole).value<QPixmap>().toImage().pixelColor(1, 1),
              QColor(Qt::blue));
}

TEST_F(PictureListModelTest, AListGoneBeforeItsPicturesLeavesNoWorkBehind)
{
    // The editor may close while pictures are still on the way: what is
    // queued is dropped, and nothing reaches the gone list afterwards.
    std::atomic<int> made{0};
    {
        // Declared before the list, so the list is destroyed first and its items are there until
        // then.
        Slides slides;
        PictureListModel shortLived;
        shortLived.thumbnails().setMaker([&](const QString &, const QSize &) {
            ++made;
            return QImage();
        });
        shortLived.setItems(std::make_unique<PictureItemsOf<SlideItem>>(slides));
        QStringList paths;
        for (int i = 0; i < 200; ++i)
            paths.append(QStringLiteral("/foto/%1.jpg").arg(i));
        shortLived.Add(paths, -1);
    }
    // Gives deliveries still queued for this thread their chance to run, now that the list is
    // gone.
    QCoreApplication::processEvents();
    // How many were made before the list went depends on timing, so only the upper bound can be
    // checked.
    EXPECT_LE(made.load(), 200);
}

TEST(ThumbnailLoaderTest, ACamerasOrientationTagTurnsTheThumbnailUpright)
{
    // Stored lying on its side, each orientation stands upright as the
    // preview and the built page show it (the imaging surface reads it so).
    TestFolder folder;
    const QImage stored = TestPictures::quadrants(80, 40);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QString file = folder.write(QStringLiteral("camera%1.jpg").arg(orientation),
                                          TestPictures::jpegWithOrientation(stored, orientation));
        ImageSurface upright;
        upright.LoadPath(file);
        const QImage thumbnail = ThumbnailLoader::MakeThumbnail(file, QSize(32, 24));
        // The stored picture is twice as wide as high, so a quarter turn shows in the size: 80 x
        // 40 fits as 32 x 16, and turned to 40 x 80 as 12 x 24.
        const QSize expected = upright.image().size().scaled(QSize(32, 24), Qt::KeepAspectRatio);
        // Asserted because the corner points below come from the expected size and could lie
        // outside a thumbnail of another.
        ASSERT_EQ(thumbnail.size(), expected) << orientation;
        const QImage reference = upright.image().scaled(expected, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (const QPoint corner : {QPoint(1, 1), QPoint(expected.width() - 2, 1), QPoint(1, expected.height() - 2),
                                    QPoint(expected.width() - 2, expected.height() - 2)}) {
            const QColor got = thumbnail.pixelColor(corner);
            const QColor want = reference.pixelColor(corner);
            // The differences of the three channels are added up, at most 765. Below 60 leaves
            // room for the two ways of scaling, yet not for a quadrant of a clearly different
            // colour.
            EXPECT_LT(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green())
                          + std::abs(got.blue() - want.blue()),
                      60)
                << "orientation " << orientation << " at " << corner.x() << "," << corner.y();
        }
    }
}

TEST(ThumbnailLoaderTest, APictureFileIsFittedAndAnythingElseGivesNoPicture)
{
    TestFolder folder;
    const QString photo = folder.file(QStringLiteral("foto.jpg"));
    ASSERT_TRUE(TestPictures::photo(640, 480).save(photo, "JPG"));
    const QString tall = folder.file(QStringLiteral("alta.png"));
    ASSERT_TRUE(TestPictures::photo(30, 90).save(tall, "PNG"));
    const QString small = folder.file(QStringLiteral("piccola.png"));
    ASSERT_TRUE(TestPictures::photo(20, 10).save(small, "PNG"));
    // Named like a photo but holding plain text: the content decides, not the ending.
    const QString text = folder.write(QStringLiteral("testo.jpg"), "non sono una foto");
    const QSize bound(32, 24);
    EXPECT_EQ(ThumbnailLoader::MakeThumbnail(photo, bound).size(), QSize(32, 24));
    // The height is what limits this one: 90 shrinks to 24, and 30 by the same factor to 8.
    EXPECT_EQ(ThumbnailLoader::MakeThumbnail(tall, bound).size(), QSize(8, 24));
    EXPECT_EQ(ThumbnailLoader::MakeThumbnail(small, bound).size(), QSize(20, 10)) << "never enlarged";
    EXPECT_TRUE(ThumbnailLoader::MakeThumbnail(text, bound).isNull());
    EXPECT_TRUE(ThumbnailLoader::MakeThumbnail(folder.file(QStringLiteral("manca.jpg")), bound).isNull());
    EXPECT_TRUE(ThumbnailLoader::MakeThumbnail(folder.path(), bound).isNull()) << "a folder is no picture";
    EXPECT_TRUE(ThumbnailLoader::MakeThumbnail(QString(), bound).isNull());
}
