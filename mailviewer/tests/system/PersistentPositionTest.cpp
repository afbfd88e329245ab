/*
 * Checks that a window's place survives from one run to the next through a registry file in a test
 * folder. Each test makes a window with its component, shows it, which restores a stored place,
 * and closes or destroys it, which saves the current one. The component's names must be set before
 * the window is shown, because they make up the key. Tests look at the file through a fresh store,
 * so they see what was really written.
 */
#include "PersistentPosition.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Must match the manufacturer, product and version that makeWindow sets, or the tests would store
// and look under different keys.
const QString PositionKey = QStringLiteral("Software\\Tarsk\\Vudezuvoza\\1.x\\Position");

// Gives each test its own folder and so its own registry file; nothing stored by one test reaches
// another.
class PersistentPositionTest : public testing::Test
{
protected:
    // A main window with its position component, as the viewer makes it.
    std::unique_ptr<QWidget> makeWindow(PersistentPosition **component = nullptr)
    {
        auto window = std::make_unique<QWidget>();
        // The starting place differs from the places the tests store, so a restore that did
        // nothing is noticed.
        window->setGeometry(50, 60, 320, 240);
        auto *position = new PersistentPosition(window.get(), store());
        position->setManufacturer("Tarsk");
        position->setProduct("Vudezuvoza");
        position->setVersion("1.x");
        // Lets a test change the component before the window is shown, when it is too late for the
        // constructor but early enough for the restore.
        if (component)
            *component = position;
        return window;
    }

    // A new store on the same file at each call.
    RegistryStore store() const { return RegistryStore(m_dir.file("HKCU.reg")); }
    RegistryTree stored() const { return store().read(); }

    void storePlace(quint32 left, quint32 top, quint32 width, quint32 height, quint32 state)
    {
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(store().edit([&](RegistryTree &tree) {
            tree.writeInteger(PositionKey, "Left", left);
            tree.writeInteger(PositionKey, "Top", top);
            tree.writeInteger(PositionKey, "Width", width);
            tree.writeInteger(PositionKey, "Height", height);
            tree.writeInteger(PositionKey, "State", state);
        }));
    }

    // Handles the events waiting after a show, move or change of state, so that geometry and
    // isMaximized give the result and not the old values.
    static void settle() { QApplication::processEvents(); }

    TestFolder m_dir;
};

} // namespace

TEST_F(PersistentPositionTest, FirstStartKeepsTheWindowsOwnPlaceAndClosingSavesIt)
{
    auto window = makeWindow();
    window->show();
    settle();
    EXPECT_EQ(window->geometry(), QRect(50, 60, 320, 240));
    // Showing alone must not write: the key appears only once the window closes.
    EXPECT_FALSE(stored().hasKey(PositionKey));

    window->setGeometry(70, 80, 400, 300);
    window->close();
    const RegistryTree tree = stored();
    // The names are compared in order, so the order in which they are written counts as well.
    EXPECT_EQ(tree.valueNames(PositionKey), (QStringList{"Left", "Top", "Width", "Height", "State"}));
    EXPECT_EQ(tree.readInteger(PositionKey, "Left"), 70u);
    EXPECT_EQ(tree.readInteger(PositionKey, "Top"), 80u);
    EXPECT_EQ(tree.readInteger(PositionKey, "Width"), 400u);
    EXPECT_EQ(tree.readInteger(PositionKey, "Height"), 300u);
    EXPECT_EQ(tree.readInteger(PositionKey, "State"), 0u);
}

TEST_F(PersistentPositionTest, TheNextStartShowsTheWindowWhereItWas)
{
    storePlace(110, 120, 500, 350, PersistentPosition::Normal);
    auto window = makeWindow();
    window->show();
    settle();
    EXPECT_EQ(window->geometry(), QRect(110, 120, 500, 350));
    EXPECT_FALSE(window->isMaximized());
}

TEST_F(PersistentPositionTest, AMaximisedWindowKeepsItsNormalPlace)
{
    {
        auto window = makeWindow();
        window->show();
        settle();
        // Settled before maximising, so that this is the normal place the window remembers.
        window->setGeometry(100, 120, 400, 300);
        settle();
        window->showMaximized();
        settle();
        ASSERT_TRUE(window->isMaximized());
        // If both places were equal, the checks below could not tell which of them was saved.
        ASSERT_NE(window->geometry(), QRect(100, 120, 400, 300));
        window->close();
    }
    const RegistryTree tree = stored();
    EXPECT_EQ(tree.readInteger(PositionKey, "State"), quint32(PersistentPosition::Maximized));
    EXPECT_EQ(tree.readInteger(PositionKey, "Left"), 100u);
    EXPECT_EQ(tree.readInteger(PositionKey, "Width"), 400u);

    auto window = makeWindow();
    window->show();
    settle();
    EXPECT_TRUE(window->isMaximized());
    // The second window was made at 50, 60, so leaving the maximised state for 100, 120 shows that
    // the stored bounds were applied beneath it.
    window->showNormal();
    settle();
    EXPECT_EQ(window->geometry(), QRect(100, 120, 400, 300));
}

TEST_F(PersistentPositionTest, AWindowDestroyedWithoutClosingIsSavedToo)
{
    {
        auto window = makeWindow();
        window->show();
        settle();
        window->setGeometry(30, 40, 300, 200);
        // The window is destroyed at the end of this block without a call of close, and the file
        // is read after it.
        settle();
    }
    EXPECT_EQ(stored().readInteger(PositionKey, "Left"), 30u);
    EXPECT_EQ(stored().readInteger(PositionKey, "Height"), 200u);
}

TEST_F(PersistentPositionTest, ADisabledComponentNeitherRestoresNorSaves)
{
    storePlace(110, 120, 500, 350, PersistentPosition::Maximized);
    const QByteArray before = m_dir.read("HKCU.reg");
    PersistentPosition *position = nullptr;
    auto window = makeWindow(&position);
    // Has to come before show, which is when a place would be restored.
    position->setEnabled(false);
    window->show();
    settle();
    EXPECT_EQ(window->geometry(), QRect(50, 60, 320, 240));
    EXPECT_FALSE(window->isMaximized());
    // Moves the window so that a save would change the file; then both ways of saving are tried,
    // closing and destroying.
    window->move(1, 2);
    window->close();
    window.reset();
    EXPECT_EQ(m_dir.read("HKCU.reg"), before);
}

TEST_F(PersistentPositionTest, AValueOfAnotherTypeStopsTheRestoreSilently)
{
    // A bounds value of another type: the window keeps its own place.
    storePlace(110, 120, 500, 350, PersistentPosition::Maximized);
    // Left, Top and Height are still good numbers, but one bad bound means that none is applied,
    // and the stored maximised state is not reached either.
    ASSERT_TRUE(store().edit([](RegistryTree &tree) { tree.writeString(PositionKey, "Width", "wide"); }));
    auto first = makeWindow();
    first->show();
    settle();
    EXPECT_EQ(first->geometry(), QRect(50, 60, 320, 240));
    EXPECT_FALSE(first->isMaximized());

    // A state of another type: the bounds are applied, the state is not.
    storePlace(110, 120, 500, 350, PersistentPosition::Normal);
    // storePlace has just made Width a number again, so State is the only value of the wrong type.
    ASSERT_TRUE(store().edit([](RegistryTree &tree) { tree.writeString(PositionKey, "State", "2"); }));
    auto second = makeWindow();
    second->show();
    settle();
    EXPECT_EQ(second->geometry(), QRect(110, 120, 500, 350));
    EXPECT_FALSE(second->isMaximized());
}

TEST_F(PersistentPositionTest, TheKeyNamesWhatIsGivenAndTheApplicationOtherwise)
{
    // The viewer's window blanks the display name; an earlier test of the run may have shown it.
    const QString displayName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Rozozuze"));
    QWidget window;
    PersistentPosition position(&window, store());
    // Without manufacturer, product and version the display name takes their place. EXPECT rather
    // than ASSERT lets the test go on to put the old display name back.
    EXPECT_EQ(position.PositionKey(), "Software\\Rozozuze\\Position");
    QGuiApplication::setApplicationDisplayName(displayName);
    position.setManufacturer("Tarsk");
    position.setProduct("Vudezuvoza");
    position.setVersion("1.x");
    EXPECT_EQ(position.PositionKey(), PositionKey);
    // The subkey goes between the version and "Position", so several windows of one program can
    // keep separate places.
    position.setSubKey("Message");
    EXPECT_EQ(position.PositionKey(), "Software\\Tarsk\\Vudezuvoza\\1.x\\Message\\Position");
    // A disabled component does not save, so nothing is written when it and the window go out of
    // scope.
    position.setEnabled(false);
}
