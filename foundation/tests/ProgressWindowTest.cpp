/*
 * Checks the small window that reports progress, and the display object that opens and closes it
 * during a build. Esc in the window goes out as a request to an AbortTarget, here a counter, and
 * the window itself stays open. ProgressDisplay creates its window at the first message, reuses it
 * for later ones and drops it at an empty message. Widgets are built throughout, so a QApplication
 * must exist before these tests run.
 */
#include "AbortTarget.h"
#include "ProgressDisplay.h"
#include "ProgressWindow.h"

#include <QLabel>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Counts the calls whatever flag they carry, so a test can tell one request from none or from two.
class CountingAbortTarget : public AbortTarget
{
public:
    void setAbort(bool) override { ++requests; }
    int requests = 0;
};

} // namespace

TEST(ProgressWindow, EscAsksTheOwnerToStopOtherKeysDoNothing)
{
    CountingAbortTarget target;
    ProgressWindow window(target, nullptr);
    window.show();
    QTest::keyClick(&window, Qt::Key_A);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(target.requests, 0);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(target.requests, 1);
    // Esc merely asks: closing is left to the owner, which may still have work to wind up.
    EXPECT_TRUE(window.isVisible());
}

TEST(ProgressWindow, OpensCentredOnItsOwnerWhereverItStands)
{
    CountingAbortTarget target;
    // Two places, so that a window put at a fixed point or at the centre of the screen could not
    // pass both.
    for (const QPoint &place : {QPoint(0, 0), QPoint(300, 150)}) {
        QWidget owner;
        owner.setGeometry(QRect(place, QSize(760, 560)));
        ProgressWindow window(target, &owner);
        const QRect frame = owner.frameGeometry();
        EXPECT_EQ(window.frameGeometry().center().x(), frame.center().x());
        EXPECT_EQ(window.frameGeometry().center().y(), frame.center().y());
    }
}

TEST(ProgressWindow, IsWhiteAtItsFixedSize)
{
    CountingAbortTarget target;
    ProgressWindow window(target, nullptr);
    EXPECT_EQ(window.size(), QSize(398, 79));
    // Grabbing renders the widget into a pixmap without showing it. The pixel positions below
    // count on a device pixel ratio of 1.
    const QImage image = window.grab().toImage();
    EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(8, 40), QColor(0xA0, 0xA0, 0xA0)) << "the frame's left line";
}

TEST(ProgressWindow, TransferSizeIsWholeKilobytesGroupedTheItalianWay)
{
    // Bytes are divided by 1024 and the fraction is dropped, so 1023 shows 0 and 2047 shows 1.
    // Thousands are grouped with points: 2000000000 / 1024 is exactly 1953125, shown as
    // "1.953.125".
    EXPECT_EQ(TransferSizeText(0, 1023), QStringLiteral("0/0 KB"));
    EXPECT_EQ(TransferSizeText(2047, 5 * 1024 * 1024 + 5), QStringLiteral("1/5.120 KB"));
    EXPECT_EQ(TransferSizeText(1234567890, 2000000000), QStringLiteral("1.205.632/1.953.125 KB"));
    CountingAbortTarget target;
    ProgressWindow window(target, nullptr);
    window.setTransferred(4096, 8192);
    EXPECT_EQ(window.sizeText(), QStringLiteral("4/8 KB"));
}

TEST(ProgressDisplay, ShowsEachMessageAndClosesOnTheEmptyOne)
{
    CountingAbortTarget target;
    QWidget owner;
    owner.setGeometry(100, 100, 760, 560);
    ProgressDisplay display(target, &owner);
    // Nothing is opened until there is something to say.
    EXPECT_EQ(display.window(), nullptr);
    display.BuildStatus(QStringLiteral("Creazione del menu"), 0);
    ProgressWindow *window = display.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->message(), QStringLiteral("Creazione del menu"));
    display.BuildStatus(QStringLiteral("Creazione della pagina: Home"), 45);
    EXPECT_EQ(display.window(), window) << "one window for the whole run";
    EXPECT_EQ(window->value(), 45);
    EXPECT_EQ(window->message(), QStringLiteral("Creazione della pagina: Home"));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(target.requests, 1);
    // The empty message ends the run, and the window pointer held here is not used after it.
    display.BuildStatus(QString(), 0);
    EXPECT_EQ(display.window(), nullptr);
}

TEST(ProgressDisplay, LetsTheWindowDrawWhileTheBuildRunsOnTheSameThread)
{
    // The build does not go back to the event loop: the window is shown and
    // drawn at its messages and pulses, or it stays blank until the end.
    CountingAbortTarget target;
    QWidget owner;
    owner.setGeometry(100, 100, 760, 560);
    ProgressDisplay display(target, &owner);
    display.BuildStatus(QStringLiteral("Creazione del menu"), 0);
    ProgressWindow *window = display.window();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_TRUE(window->windowHandle()->isExposed()) << "the window system has drawn it";

    bool ran = false;
    // A queued call runs when events are processed, so the flag turning true proves that Pulse did
    // so.
    QMetaObject::invokeMethod(window, [&ran] { ran = true; }, Qt::QueuedConnection);
    display.Pulse();
    EXPECT_TRUE(ran) << "a pulse lets what waits for the event loop through";
    display.BuildStatus(QString(), 0);
    ran = false;
    // The owner serves as context now, because the display has no window left.
    QMetaObject::invokeMethod(&owner, [&ran] { ran = true; }, Qt::QueuedConnection);
    display.Pulse();
    EXPECT_FALSE(ran) << "without a window open, a pulse does nothing";
    // Runs the call still queued while the flag it captures by reference is alive.
    QCoreApplication::processEvents();
}
