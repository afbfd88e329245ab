/*
 * Drives a real FrameWindow with simulated mouse events and checks its shape, its lock and what
 * its buttons pass on. The frame reports to a RecordingCommands object, whose list of calls is
 * compared with the expected order. Fields of that object such as mayClose and popUpStores set the
 * answers the frame gets. Each test has a fresh fixture, so no calls or lock carry over.
 */
#include "FrameWindow.h"

#include "QStringPrinter.h"
#include "QxButton.h"
#include "QxButtonArray.h"
#include "RecordingOpener.h"
#include "WizardDoubles.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using B = FrameWindow::Button;

class FrameWindowTest : public ::testing::Test
{
protected:
    // Runs after both members are built, so the address handed to the frame is that of a finished
    // object. The frame is shown because several tests ask whether its buttons are visible.
    FrameWindowTest()
    {
        frame.setCommands(&commands);
        frame.Load();
        frame.show();
    }

    void click(QWidget &button, Qt::MouseButton mouse = Qt::LeftButton)
    {
        QTest::mouseClick(&button, mouse, {}, button.rect().center());
    }

    FrameWindow frame;
    // The lambda reads the lock at the moment it is called, which lets a test tell calls made
    // under the lock from those made outside it.
    RecordingCommands commands{[this] { return frame.isLocked(); }};
};

// The points at 3 and 12 pixels bracket the rounding. For a circular corner of radius r, (3,3) is
// cut off when r is above roughly 10, and (12,12) is kept when r is below roughly 41. The middles
// of the edges must stay, so the mask may not shrink the window.
TEST_F(FrameWindowTest, IsCutToARoundedRectangle)
{
    const QRegion shape = frame.mask();
    const int right = frame.width() - 1;
    const int bottom = frame.height() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom),
                                QPoint(3, 3), QPoint(right - 3, bottom - 3)})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
    for (const QPoint inside : {frame.rect().center(), QPoint(frame.width() / 2, 0), QPoint(0, frame.height() / 2),
                                QPoint(right, frame.height() / 2), QPoint(frame.width() / 2, bottom),
                                QPoint(12, 12)})
        EXPECT_TRUE(shape.contains(inside)) << inside.x() << "," << inside.y();
}

TEST_F(FrameWindowTest, HasTheDesignsSizeAndTitle)
{
    EXPECT_EQ(frame.size(), QSize(753, 559));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Vantrel Lumbra"));
    EXPECT_EQ(frame.clientArea().geometry(), QRect(130, 78, 612, 432));
    EXPECT_TRUE(frame.windowFlags().testFlag(Qt::FramelessWindowHint));
}

// Two locks are undone by a single unlock: the lock is a state, not a depth. Code that nests locks
// must therefore expect the first unlock to free the frame.
TEST_F(FrameWindowTest, ALockIsNotCounted)
{
    frame.AppLock(true);
    frame.AppLock(true);
    EXPECT_TRUE(frame.isLocked());
    EXPECT_FALSE(frame.bar(FrameWindow::Bar::Bottom).isEnabled());
    EXPECT_EQ(frame.cursor().shape(), Qt::WaitCursor);
    frame.AppLock(false);
    EXPECT_FALSE(frame.isLocked());
    for (const auto bar : {FrameWindow::Bar::Top, FrameWindow::Bar::Bottom, FrameWindow::Bar::Left,
                           FrameWindow::Bar::Right})
        EXPECT_TRUE(frame.bar(bar).isEnabled());
    EXPECT_NE(frame.cursor().shape(), Qt::WaitCursor);
}

TEST_F(FrameWindowTest, ButtonsForwardToTheMainFormLockingAroundTheLongOnes)
{
    // Makes the section button usable for the click at the end of the test.
    frame.setSectionState(Section::Pages, QxButton::NormalState);
    frame.ShowPopupButtons(true);
    for (const B each : {B::Back, B::Next, B::Save, B::Test, B::Help, B::Ok, B::Cancel})
        click(frame.button(each));
    click(frame.sectionButton(Section::Pages));
    // Seven buttons give eight calls before the section's, because Ok makes two: "ok" and, once
    // the editor has stored, "unload". Cancel gives the second "unload". Help, Ok and Cancel run
    // without the lock.
    EXPECT_EQ(commands.calls,
              (QStringList{"back (locked)", "next (locked)", "save (locked)", "test (locked)", "help", "ok", "unload",
                           "unload", "section 7 (locked)"}));
    EXPECT_FALSE(frame.isLocked());
}

TEST_F(FrameWindowTest, OkClosesTheEditorOnlyWhenItStored)
{
    frame.ShowPopupButtons(true);
    // With the store refused, "ok" must not be followed by "unload", and the editor's buttons
    // stay.
    commands.popUpStores = false;
    click(frame.button(B::Ok));
    EXPECT_EQ(commands.calls, QStringList{"ok"});
    EXPECT_TRUE(frame.button(B::Ok).isVisible());
}

TEST_F(FrameWindowTest, HostingSwapsTheNavigationButtons)
{
    EXPECT_FALSE(frame.button(B::Ok).isVisible());
    frame.ShowPopupButtons(true);
    EXPECT_TRUE(frame.button(B::Cancel).isVisible());
    EXPECT_FALSE(frame.button(B::Next).isVisible());
    EXPECT_FALSE(frame.button(B::Exit).isVisible());
    frame.ShowPopupButtons(false);
    EXPECT_TRUE(frame.button(B::Back).isVisible());
    EXPECT_FALSE(frame.button(B::Ok).isVisible());
}

TEST_F(FrameWindowTest, DisabledAndLockedButtonsDoNothing)
{
    click(frame.sectionButton(Section::General)); // disabled when the frame is made
    frame.AppLock(true);
    // The click falls while the frame is locked; the lock is lifted before the check, so a call
    // held back until then would be likely to show.
    click(frame.button(B::Next));
    frame.AppLock(false);
    EXPECT_TRUE(commands.calls.isEmpty());
}

TEST_F(FrameWindowTest, TheArrowsOpenTheirMenusBelowThemAndAreNeverDisabled)
{
    click(frame.button(B::PopUpTest));
    const QxButton &arrow = frame.button(B::PopUpTest);
    EXPECT_EQ(commands.calls, QStringList{"test menu"});
    // The menu's corner is in screen coordinates, 4 pixels below the arrow's lower edge.
    EXPECT_EQ(commands.menuCorner.y(), arrow.mapToGlobal(QPoint(0, arrow.height())).y() + 4);
    click(frame.button(B::PopUpSave));
    EXPECT_EQ(commands.calls.last(), QStringLiteral("save menu"));
}

TEST_F(FrameWindowTest, ExitAsksTheMainFormFirst)
{
    commands.mayClose = false;
    click(frame.button(B::Exit));
    EXPECT_TRUE(frame.isVisible());
    click(frame.button(B::Close));
    EXPECT_TRUE(frame.isVisible());
    commands.mayClose = true;
    click(frame.button(B::Close));
    EXPECT_FALSE(frame.isVisible());
    // One question for each of the three clicks: a refusal is not remembered, and Exit and Close
    // ask alike.
    EXPECT_EQ(commands.calls, (QStringList{"query unload", "query unload", "query unload"}));
}

TEST_F(FrameWindowTest, AnyMouseButtonOnABarMovesTheWindow)
{
    for (const Qt::MouseButton mouse : {Qt::LeftButton, Qt::RightButton}) {
        QWidget &bar = frame.bar(FrameWindow::Bar::Bottom);
        // Read anew for each mouse button, since the window stays where the last drag left it.
        const QPoint before = frame.pos();
        QTest::mousePress(&bar, mouse, {}, QPoint(10, 10));
        QTest::mouseMove(&bar, QPoint(40, 30));
        QTest::mouseRelease(&bar, mouse, {}, QPoint(40, 30));
        // The pointer goes from (10,10) to (40,30) on the bar, so the window moves by (30,20). The
        // release must not add a further step.
        EXPECT_EQ(frame.pos(), before + QPoint(30, 20));
    }
    EXPECT_TRUE(commands.calls.isEmpty());
}

TEST_F(FrameWindowTest, TheLogoOpensTheMakersSite)
{
    RecordingOpener opener;
    OpenerScope scope(opener);
    const QPoint before = frame.pos();
    click(frame.makerLink());
    ASSERT_EQ(opener.opened().size(), 1);
    EXPECT_EQ(opener.opened().first(), QUrl(QStringLiteral("https://lumbra.example")));
    // The click on the logo must not be taken for a drag of the window.
    EXPECT_EQ(frame.pos(), before);
}

} // namespace
