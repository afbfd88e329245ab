/*
 * Exercises the preview widget from outside: a test hands HTML to showPage, which writes it into
 * the folder belonging to this process and loads it, and the test then samples pixels of the
 * rendered image. Colours stand for facts, so a red pixel shows that a border was drawn or that a
 * forbidden picture was read. The tests share one PreviewFolder, while each gets a fresh 120 by 80
 * view from the fixture. Failure is provoked by putting a directory where the page file belongs,
 * and signal spies tell whether a page counted as shown.
 */
#include "PreviewFolder.h"
#include "PreviewPage.h"
#include "PreviewView.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// qRgb sets alpha to 0xFF, so comparing a rendered pixel with one of these also requires the pixel
// to be opaque.
const QRgb Red = qRgb(0xFF, 0, 0);
const QRgb Green = qRgb(0, 0xFF, 0);
const QRgb Blue = qRgb(0, 0, 0xFF);
const QRgb Yellow = qRgb(0xFF, 0xFF, 0);
const QRgb White = qRgb(0xFF, 0xFF, 0xFF);
const QRgb Magenta = qRgb(0xFF, 0, 0xFF);

// A box of 3-pixel red borders around a green inside, 40 by 20 pixels in
// all, at the top left corner of the page, and a link below it whose
// background turns yellow under the mouse.
const QString BoxPage = QStringLiteral(
    "<html><head><style type=\"text/css\">"
    "body { margin: 0px; }"
    ".box { width: 34px; height: 14px; border: 3px solid #FF0000; background-color: #00FF00; }"
    "a.item { display: block; width: 60px; height: 20px; background-color: #0000FF; }"
    "a.item:hover { background-color: #FFFF00; }"
    "</style></head><body><div class=\"box\"></div><a class=\"item\" href=\"#\"></a></body></html>");

// The 10 by 10 size equals the width and height given to the img elements below, so a picture is
// drawn unscaled and its colour stays exact.
QImage picture(QRgb colour)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A folder where the preview page goes, so that writing it fails; gone
// again with the scope.
class BlockedPage
{
public:
    BlockedPage()
        : m_path(QDir(PreviewFolder::process().path()).filePath(PreviewFolder::PageName()))
    {
        // The file must go first: mkpath cannot create a directory where a file of that name
        // exists, and an earlier showPage has usually left one.
        QFile::remove(m_path);
        QDir().mkpath(m_path);
    }
    ~BlockedPage() { release(); }
    // A copy would share the path, and the first of the two to be destroyed would unblock the page
    // for both.
    BlockedPage(const BlockedPage &) = delete;
    BlockedPage &operator=(const BlockedPage &) = delete;

    // Tests assert this before relying on the failure, as the constructor does not report whether
    // mkpath worked.
    bool blocks() const { return QFileInfo(m_path).isDir(); }
    void release()
    {
        // The recursive delete runs only for a path the preview folder holds. Calling this twice
        // is harmless: once a page file has taken the directory's place, QDir finds no directory
        // there and the destructor leaves the file alone.
        if (PreviewFolder::process().holds(m_path))
            QDir(m_path).removeRecursively();
    }

private:
    QString m_path;
};

class PreviewViewTest : public testing::Test
{
protected:
    PreviewViewTest()
    {
        // The size leaves room for the 40 by 20 box and the 60 by 20 link, with white page to the
        // right and below for the samples that must miss both.
        view.resize(120, 80);
        view.show();
    }

    // Asks the view for its image on each call, so a sample taken after a mouse move or reload
    // reflects the state at that moment.
    QRgb at(int x, int y) const { return view.rendered().pixel(x, y); }

    PreviewView view;
};

TEST_F(PreviewViewTest, ThePageIsWrittenIntoTheProcessesOwnFolder)
{
    view.showPage(BoxPage, PreviewView::Load::Navigate);
    const QString folder = PreviewFolder::process().path();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(view.location(), QDir(folder).filePath(QStringLiteral("~qxwep.htm")));
    EXPECT_TRUE(PreviewFolder::process().holds(view.location()));
    // Masks out the owner's bits and expects nothing left: neither group nor others may read,
    // write or enter the folder.
    EXPECT_EQ(QFileInfo(folder).permissions()
                  & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                     | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_NE(QDir::cleanPath(QFileInfo(view.location()).absolutePath()), QDir::cleanPath(QDir::tempPath()))
        << "never a fixed name in the shared folder";
}

TEST_F(PreviewViewTest, DrawsBordersAndBackgroundsWherePlaced)
{
    view.showPage(BoxPage, PreviewView::Load::Navigate);
    ASSERT_FALSE(view.showsError());
    // Three pixels of border on each side, then the inside.
    for (int i = 0; i < 3; ++i) {
        // With i from 0 to 2 this covers columns 0 to 2 and 39 to 37, and rows 0 to 2 and 19 to
        // 17, since 34 + 2 * 3 = 40 and 14 + 2 * 3 = 20.
        EXPECT_EQ(at(i, 10), Red) << "left border column " << i;
        EXPECT_EQ(at(39 - i, 10), Red) << "right border column " << i;
        EXPECT_EQ(at(20, i), Red) << "top border row " << i;
        EXPECT_EQ(at(20, 19 - i), Red) << "bottom border row " << i;
    }
    // Columns 3 and 36 are the first and last of the 34 inside; one pixel further out either way
    // is border. Column 40 is the first past the box.
    EXPECT_EQ(at(3, 10), Green);
    EXPECT_EQ(at(36, 10), Green);
    EXPECT_EQ(at(40, 10), White) << "the page is white beyond the box";
    EXPECT_EQ(at(30, 30), Blue);
}

TEST_F(PreviewViewTest, HoverFollowsTheMouse)
{
    view.showPage(BoxPage, PreviewView::Load::Navigate);
    // The link fills rows 20 to 39 below the box, so (30, 30) lies in it. Blue before the move
    // proves that the yellow comes from the mouse.
    EXPECT_EQ(at(30, 30), Blue);
    QTest::mouseMove(&view, QPoint(30, 30));
    EXPECT_EQ(at(30, 30), Yellow);
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
    // This point is right of the link's 60 columns and below its last row, so the hover has to
    // end.
    QTest::mouseMove(&view, QPoint(100, 70));
    EXPECT_EQ(at(30, 30), Blue);
}

TEST_F(PreviewViewTest, AFailedWriteShowsTheErrorPageNotTheLastPage)
{
    view.showPage(BoxPage, PreviewView::Load::Navigate);
    // Without red here first, the later check that red is gone would prove nothing.
    ASSERT_EQ(at(20, 1), Red);
    BlockedPage blocked;
    ASSERT_TRUE(blocked.blocks());
    // Created after the first page was shown, so its count covers the failed refresh alone.
    QSignalSpy shown(&view, &PreviewView::pageShown);
    view.showPage(BoxPage, PreviewView::Load::Refresh);
    EXPECT_TRUE(view.showsError());
    EXPECT_TRUE(view.location().isEmpty());
    EXPECT_EQ(shown.count(), 0);
    EXPECT_NE(at(20, 1), Red) << "the page written before is not shown";
    // Once the page can be written again, it shows.
    blocked.release();
    view.showPage(BoxPage, PreviewView::Load::Refresh);
    EXPECT_FALSE(view.showsError());
    EXPECT_EQ(at(20, 1), Red);
}

TEST_F(PreviewViewTest, ReadsPicturesOnlyFromThePreviewFolderAndTheProgramData)
{
    TestFolder outside;
    const QString outsidePicture = outside.file(QStringLiteral("outside.png"));
    ASSERT_TRUE(picture(Red).save(outsidePicture));
    // The same red picture now exists inside and outside the folder, so the place it is read from
    // is the one difference between the images below.
    const QString copied = PreviewFolder::process().copyIn(outsidePicture, QStringLiteral("inside.png"));
    ASSERT_FALSE(copied.isEmpty());
    ASSERT_TRUE(PreviewFolder::process().holds(copied));

    // Four images in a row without spaces between them, each 10 pixels wide, so their centres fall
    // at x = 5, 15, 25 and 35. The last name climbs one level and descends into the outside folder
    // by its own name, which reaches the picture when both folders have the same parent. The three
    // arguments are filled in together, so a percent sign in a path is not taken for a marker.
    const QString page = QStringLiteral("<html><head><style>body { margin: 0px; }</style></head><body>"
                                        "<img src=\"%1\" width=\"10\" height=\"10\">"
                                        "<img src=\"inside.png\" width=\"10\" height=\"10\">"
                                        "<img src=\"%2\" width=\"10\" height=\"10\">"
                                        "<img src=\"../%3/outside.png\" width=\"10\" height=\"10\">"
                                        "</body></html>")
                             .arg(PreviewPage::AttributeText(outsidePicture),
                                  QUrl::fromLocalFile(outsidePicture).toString(),
                                  QFileInfo(outside.path()).fileName());
    view.showPage(page, PreviewView::Load::Navigate);
    ASSERT_FALSE(view.showsError());
    EXPECT_NE(at(5, 5), Red) << "an absolute path outside is not read";
    EXPECT_EQ(at(15, 5), Red) << "the copy in the preview folder is";
    EXPECT_NE(at(25, 5), Red) << "a file address outside is not read";
    EXPECT_NE(at(35, 5), Red) << "nor a relative name leading out";
}

TEST_F(PreviewViewTest, APageOutsideThePreviewFolderIsNotOpened)
{
    TestFolder outside;
    // The same page as elsewhere, valid in itself, so a red border at (20, 1) would betray that it
    // had been opened; its location is the reason for the refusal.
    const QString page = outside.write(QStringLiteral("page.htm"), BoxPage.toLatin1());
    view.Navigate(page);
    EXPECT_TRUE(view.showsError());
    EXPECT_TRUE(view.location().isEmpty());
    EXPECT_NE(at(20, 1), Red);
}

TEST_F(PreviewViewTest, RefreshReadsThePageAgain)
{
    // Set up before the first load so that both signals are recorded, the Navigate one and then
    // the Refresh one.
    QSignalSpy shown(&view, &PreviewView::pageShown);
    view.showPage(BoxPage, PreviewView::Load::Navigate);
    QString changed = BoxPage;
    changed.replace(QStringLiteral("#00FF00"), QStringLiteral("#0000FF"));
    // Written behind the view's back: the view still draws the green inside until Refresh reads
    // the file, after which (10, 10) is blue.
    ASSERT_TRUE(PreviewFolder::process().write(PreviewFolder::PageName(), changed).ok());
    view.Refresh();
    EXPECT_EQ(at(10, 10), Blue);
    // Stops the test here on a wrong count, since the lines below index both records.
    ASSERT_EQ(shown.count(), 2);
    EXPECT_EQ(shown.at(0).at(0).value<PreviewView::Load>(), PreviewView::Load::Navigate);
    EXPECT_EQ(shown.at(1).at(0).value<PreviewView::Load>(), PreviewView::Load::Refresh);
}

// Boxes of 20 by 10 pixels of a colour each.
QString colouredBox(const char *colour, const char *style = "")
{
    return QStringLiteral("<div style=\"width:20px; height:10px; background-color:%1; %2\"></div>")
        .arg(QLatin1String(colour), QLatin1String(style));
}

// Counts over the whole image rather than at fixed points, so the test does not depend on where
// the layout puts a box.
qsizetype pixelsOf(const QImage &image, QRgb colour)
{
    qsizetype count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    return count;
}

TEST_F(PreviewViewTest, BoxesInAFlexAGridAndAFloatAreEachDrawnWhole)
{
    // The layout engine lays flex and grid containers out as blocks, their
    // items one under another: every box is drawn, none over another.
    const QString page = QStringLiteral("<html><head><style>body { margin: 0px; }</style></head><body>")
                         + QStringLiteral("<div style=\"display:flex; gap:4px\">") + colouredBox("#FF0000")
                         + colouredBox("#00FF00") + QStringLiteral("</div>")
                         + QStringLiteral("<div style=\"display:grid; grid-template-columns:1fr 1fr\">")
                         + colouredBox("#0000FF") + colouredBox("#FFFF00") + QStringLiteral("</div>")
                         + colouredBox("#FF00FF", "float:right") + QStringLiteral("</body></html>");
    view.showPage(page, PreviewView::Load::Navigate);
    ASSERT_FALSE(view.showsError());
    const QImage drawn = view.rendered();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    // Kept for looking at; the result of saving is not checked, so a folder that cannot be written
    // does not fail the test.
    drawn.save(folder + QStringLiteral("/preview-flex-grid-float.png"));
    const struct
    {
        const char *box;
        QRgb colour;
    } boxes[] = {
        {"first item of the flex", Red}, {"second item of the flex", Green}, {"first item of the grid", Blue},
        {"second item of the grid", Yellow}, {"the float", Magenta},
    };
    // Each colour belongs to one box, so 200 pixels mean it is complete. A box partly covered or
    // cut off by the view's edge gives fewer, and a missing one gives 0.
    for (const auto &b : boxes)
        EXPECT_EQ(pixelsOf(drawn, b.colour), 20 * 10) << b.box;
}

} // namespace
