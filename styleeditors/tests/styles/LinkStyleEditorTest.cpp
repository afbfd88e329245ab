/*
 * Drives the link style editor through its own buttons and boxes, found by name, and watches the
 * three sample labels for the active, visited and hovered link. Colour and file choosers are
 * answered by a scripted prompter, and each answer is queued before the click that needs it. The
 * samples follow every accepted choice at once, while the style stays as it was until GetData.
 * Pointers are told apart by their hot spots, (9, 1) for one shipped cursor and (15, 15) for
 * another.
 */
#include "AppError.h"
#include "AppFolders.h"
#include "ColorButton.h"
#include "EditedObject.h"
#include "ErrorWords.h"
#include "LinkStyle.h"
#include "LinkStyleEditor.h"
#include "PointerFile.h"
#include "ProcessReads.h"
#include "StyleEditorTesting.h"
#include "TestEnvironment.h"
#include "TestPictures.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace StyleEditorTesting;

// The background the hovered sample has to show while the style sets none.
const QColor FormBack(0xF8, 0xF8, 0xF8);

QString shippedCursor(const char *name)
{
    return AppFolders::programFolder() + QStringLiteral("/Cursors/") + QString::fromLatin1(name);
}

class LinkStyleEditorTest : public testing::Test
{
protected:
    // Size and show come before SetData, so the style is loaded into an editor that is already
    // laid out.
    void open(LinkStyle &style)
    {
        editor.resize(604, 434);
        editor.show();
        editor.SetData(EditedObject(style));
    }
    QLabel &sample(int i) { return child<QLabel>(editor, QStringLiteral("lblLink%1").arg(i).toLatin1().constData()); }
    ColorButton &colour(const char *name) { return child<ColorButton>(editor, name); }
    QCheckBox &underline() { return child<QCheckBox>(editor, "chkLinkUnder"); }
    QLineEdit &pointerBox() { return child<QLineEdit>(editor, "txtIcon"); }
    QLabel &note() { return child<QLabel>(editor, "lblPointerNote"); }
    // Queues the file and then clicks, since the click opens the chooser and takes the queued
    // answer at once.
    void choosePointer(const QString &file)
    {
        prompter.scriptOpenFiles({file});
        child<QPushButton>(editor, "cmdIcon").click();
    }
    // The picture of the samples' pointer; null for the default pointer.
    QImage pointerOf(int i) { return sample(i).cursor().pixmap().toImage(); }

    // The prompter comes first and the editor last, so the editor is destroyed while the prompter
    // it talks to still exists.
    ScriptedPrompter prompter;
    PrompterScope scope{prompter};
    LinkStyleEditor editor;
};

TEST_F(LinkStyleEditorTest, TheSamplesShowTheColoursAndTheUnderline)
{
    LinkStyle style;
    open(style);
    EXPECT_EQ(sample(0).text(), QStringLiteral("Collegamento attivo"));
    EXPECT_EQ(sample(0).palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
    EXPECT_EQ(sample(1).palette().color(QPalette::WindowText), QColor(0xC0, 0, 0xC0));
    EXPECT_EQ(sample(2).palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
    EXPECT_EQ(sample(2).palette().color(QPalette::Window), FormBack) << "no background under the mouse";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(sample(i).font().underline()) << i;

    scriptSwatch(prompter, RGBColour(0xFF, 0xFF, 0));
    colour("cmdLinkOverBack").click();
    EXPECT_EQ(sample(2).palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0));
    scriptSwatch(prompter, RGBColour(0xFF, 0, 0));
    colour("cmdLinkVisited").click();
    EXPECT_EQ(sample(1).palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    // Choosing no colour is an answer of its own: it takes the yellow away again and the form's
    // background returns. The cancelled chooser further down has to leave the colour as it was.
    scriptNoColour(prompter);
    colour("cmdLinkOverBack").click();
    EXPECT_EQ(sample(2).palette().color(QPalette::Window), FormBack);
    scriptColourCancelled(prompter);
    colour("cmdLinkActive").click();
    EXPECT_EQ(sample(0).palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));

    // One box rules all three samples. It is clicked twice, so that both directions are seen.
    underline().click();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(sample(i).font().underline()) << i;
    underline().click();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(sample(i).font().underline()) << i;
}

TEST_F(LinkStyleEditorTest, TheShippedCursorsLoadWithTheirHotSpots)
{
    const std::optional<QCursor> hand = PointerFile::Load(shippedCursor("mano.cur"));
    ASSERT_TRUE(hand.has_value());
    EXPECT_EQ(hand->pixmap().size(), QSize(32, 32));
    // The point of the picture that does the pointing. It is read from the cursor file, and a
    // loader that lost it would give the centre or a corner.
    EXPECT_EQ(hand->hotSpot(), QPoint(9, 1));
    const std::optional<QCursor> sight = PointerFile::Load(shippedCursor("mirino.cur"));
    ASSERT_TRUE(sight.has_value());
    EXPECT_EQ(sight->hotSpot(), QPoint(15, 15));
}

TEST_F(LinkStyleEditorTest, ThePointerChooserStartsInTheCursorsFolder)
{
    LinkStyle style;
    open(style);
    EXPECT_TRUE(pointerOf(0).isNull());
    choosePointer(shippedCursor("mano.cur"));
    ASSERT_EQ(prompter.openRequests().size(), 1);
    const Prompter::OpenFileRequest &request = prompter.openRequests().constFirst();
    // The folder is asked for even though the style has no pointer yet, so it does not come from
    // an earlier choice.
    EXPECT_EQ(request.folder, AppFolders::programFolder() + QStringLiteral("/Cursors"));
    EXPECT_EQ(request.title, QStringLiteral("Icona da utilizzare per la visualizzazione del sito"));
    EXPECT_TRUE(request.filter.contains(QStringLiteral("*.cur *.ico *.ani"))) << request.filter.toStdString();
    EXPECT_EQ(pointerBox().text(), shippedCursor("mano.cur"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sample(i).cursor().hotSpot(), QPoint(9, 1)) << i;

    // Cancelled: the pointer stays.
    child<QPushButton>(editor, "cmdIcon").click();
    // No file was queued for this second click, so the prompter answers as a cancelled chooser
    // would.
    EXPECT_EQ(pointerBox().text(), shippedCursor("mano.cur"));
    EXPECT_EQ(sample(2).cursor().hotSpot(), QPoint(9, 1));

    // Backspace or Delete clears it: the default pointer again.
    QTest::keyClick(&pointerBox(), Qt::Key_Delete);
    EXPECT_TRUE(pointerBox().text().isEmpty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sample(i).cursor().shape(), Qt::ArrowCursor) << i;
}

TEST_F(LinkStyleEditorTest, APointerThatCannotBeShownKeepsThePreviousOneWithANote)
{
    TestFolder files;
    // An animated cursor: a RIFF file of cursors, which Qt cannot show.
    const QByteArray hand = files.read(shippedCursor("mano.cur"));
    // Built from two copies of a shipped cursor, so its frames are sound and only the animated
    // container keeps it from being shown.
    const QString animated = files.write(QStringLiteral("gira.ani"), TestPictures::animatedCursor({hand, hand}));
    LinkStyle style;
    style.setIcon(shippedCursor("mirino.cur"));
    open(style);
    EXPECT_EQ(sample(0).cursor().hotSpot(), QPoint(15, 15));
    EXPECT_FALSE(note().isVisibleTo(&editor));

    choosePointer(animated);
    // The file is accepted even though it cannot be drawn: the box names it and the style will
    // store it, while the samples keep the old pointer. A file that is refused, as in the next
    // test, leaves the box unchanged and brings a message.
    EXPECT_EQ(pointerBox().text(), animated);
    EXPECT_EQ(sample(0).cursor().hotSpot(), QPoint(15, 15)) << "the previous pointer stays";
    EXPECT_TRUE(note().isVisibleTo(&editor));
    EXPECT_TRUE(prompter.shown().isEmpty()) << "no message";

    editor.GetData(EditedObject(style));
    EXPECT_EQ(style.Icon(), animated) << "the file is still the style's";

    // Clearing the box has to take back the note as well, because it speaks of a file that is no
    // longer chosen.
    QTest::keyClick(&pointerBox(), Qt::Key_Backspace);
    EXPECT_FALSE(note().isVisibleTo(&editor));
    EXPECT_EQ(sample(0).cursor().shape(), Qt::ArrowCursor);
}

// Every file here is far larger than what is worth reading, so the editor must judge it from its
// beginning. The bytes read are counted to prove it, and after each refusal the earlier pointer
// must still be in the box.
TEST_F(LinkStyleEditorTest, APointerOfGigabytesIsRefusedFromItsHeaderAndThePointerStays)
{
    TestFolder files;
    LinkStyle style;
    style.setIcon(shippedCursor("mirino.cur"));
    open(style);
    const QByteArray hand = files.read(shippedCursor("mano.cur"));
    std::vector<TestPictures::HugeFile> huge = TestPictures::hugeFiles();
    // A valid cursor at the start is not enough: followed by zeros up to the huge size, the file
    // counts as an invalid picture.
    huge.push_back({"a cursor, then zeros", "riempito.cur", hand, AppError::InvalidPicture});
    huge.push_back({"an animated cursor, then zeros", "riempito.ani", TestPictures::animatedCursor({hand, hand}),
                    AppError::InvalidPicture});
    for (TestPictures::HugeFile &icon : TestPictures::iconsPointingIntoZeros())
        huge.push_back(std::move(icon));
    for (const TestPictures::HugeFile &file : huge) {
        SCOPED_TRACE(file.what);
        // Only the head is real data; the rest is a hole that reads as zeros, so the file takes
        // little room on disk. An empty path means that it could not be made.
        const QString path = TestPictures::sparseFile(files.file(QString::fromLatin1(file.name)), file.head);
        ASSERT_FALSE(path.isEmpty());
        // Emptied before the next answer is queued, so the single message checked below is the one
        // for this file.
        prompter.clear();
        // Counting starts after the file has been written, just before it is chosen, so the limit
        // applies to the editor's reading.
        const ReadCounter choosing;
        prompter.scriptOpenFiles({path});
        QTest::keyClick(&child<QPushButton>(editor, "cmdIcon"), Qt::Key_Space);
        EXPECT_LT(choosing.bytesRead(), TestPictures::mostReadJudging(file));
        ASSERT_EQ(prompter.shown().size(), 1);
        // The message has to carry the error expected for this file, so a refusal for the wrong
        // reason fails too.
        EXPECT_EQ(prompter.shown()[0].text, ErrorWords::PictureNotLoaded(path, file.error));
        EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Warning);
        EXPECT_EQ(pointerBox().text(), shippedCursor("mirino.cur"));
    }
}

TEST_F(LinkStyleEditorTest, OkStoresEveryField)
{
    LinkStyle style;
    open(style);
    scriptSwatch(prompter, RGBColour(0, 0x80, 0));
    colour("cmdLinkActive").click();
    scriptSwatch(prompter, RGBColour(0xFF, 0xFF, 0));
    colour("cmdLinkOverBack").click();
    underline().click();
    choosePointer(shippedCursor("freccia_blu.cur"));
    // The samples have changed by now, but the style still holds its old blue until GetData.
    EXPECT_EQ(style.ActiveColor(), RGBColour(0, 0, 0xFF)) << "nothing before Ok";
    editor.GetData(EditedObject(style));
    EXPECT_EQ(style.ActiveColor(), RGBColour(0, 0x80, 0));
    // This and the hover colour were not touched, and have to come back from the editor with their
    // defaults.
    EXPECT_EQ(style.VisitedColor(), RGBColour(0xC0, 0, 0xC0));
    EXPECT_EQ(style.OverColor(), RGBColour(0, 0, 0xFF));
    EXPECT_EQ(style.OverBackColor(), RGBColour(0xFF, 0xFF, 0));
    EXPECT_FALSE(style.Underline());
    EXPECT_EQ(style.Icon(), shippedCursor("freccia_blu.cur"));
}

TEST_F(LinkStyleEditorTest, Screenshot)
{
    LinkStyle style;
    // A light background and a shipped pointer, so that the picture shows a style with its
    // optional parts set.
    style.setOverBackColor(RGBColour(0xFF, 0xFF, 0xC0));
    style.setIcon(shippedCursor("mano.cur"));
    open(style);
    editor.setTexts(QStringLiteral("Stile collegamenti"),
                    QStringLiteral("Le opzioni presenti in questa sezione consentono di modificare lo stile dei "
                                   "collegamenti presenti nelle pagine."));
    screenshot(editor, QStringLiteral("link-style-editor"));
}

} // namespace
