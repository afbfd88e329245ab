/*
 * Checks the colour picker in layers: the recent colours kept in a settings file, the picker's
 * geometry and hit testing without a window, then PickColor with its window, and last the look of
 * a disabled colour button. In the window tests a script is queued first, PickColor then opens the
 * picker and the script clicks in it, and the result is compared once PickColor has returned.
 * Those tests work on the program's own settings file, which the fixture removes before and after;
 * the others use a folder of their own.
 */
#include "AppFolders.h"
#include "ColorButton.h"
#include "ColorPicker.h"
#include "ColorPickerWindow.h"
#include "IniFile.h"
#include "RecentColors.h"
#include "ResourcePictures.h"
#include "ScreenSampler.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString RecentSection = QStringLiteral("Recent Colors");
// 255 in each of the three colour bytes. The recent colours also report it for a free slot, so a
// stored white and a missing key look alike.
constexpr Colour White = 16777215;
const Colour Red = RGBColour(255, 0, 0);
using Invisible = ColorPicker::InvisibleEntry;
using Kind = ColorPicker::EntryKind;

// Writes the colours as decimal numbers from Color_0 upwards. lastIndex is text, so that a value
// that is no number could be stored too; nullptr leaves the key out.
void storeRecent(const QString &file, std::initializer_list<Colour> colours, const char *lastIndex = nullptr)
{
    int slot = 0;
    for (const Colour colour : colours)
        ASSERT_TRUE(WriteIni(RecentSection, QStringLiteral("Color_%1").arg(slot++), QString::number(colour), file));
    if (lastIndex) {
        ASSERT_TRUE(WriteIni(RecentSection, QStringLiteral("LastIndex"), QString::fromLatin1(lastIndex), file));
    }
}

QList<Colour> recentOf(const RecentColors &recent)
{
    QList<Colour> colours;
    for (int slot = 0; slot < RecentColors::Count; ++slot)
        colours.append(recent.at(slot));
    return colours;
}

// A screen of one colour left of x = 100 and another right of it.
class ScriptedSampler : public ScreenSampler
{
public:
    QPoint pointerPosition() const override { return pointer; }
    QColor colourAt(const QPoint &position) const override
    {
        // The border at x = 100 lets a test change the sampled colour by moving pointer alone; y
        // plays no part.
        return position.x() < 100 ? QColor(0x12, 0x34, 0x56) : QColor(0xAB, 0xCD, 0xEF);
    }
    QPoint pointer;
};

} // namespace

// One call of AddRecentColor: the file before it, the colour added, and the slots and LastIndex
// after it. With written false the file must stay the same byte for byte, not merely hold equal
// values.
struct RecentCase
{
    const char *name;
    QList<Colour> stored;   // slots 0.. as stored; missing ones are free
    const char *lastIndex;  // nullptr: no key
    Colour added;
    QList<Colour> after;    // all eight slots afterwards
    const char *lastIndexAfter; // "absent" when never written
    bool written;
};

class RecentColourTable : public testing::TestWithParam<RecentCase>
{
protected:
    TestFolder folder;
};

TEST_P(RecentColourTable, AddsAsTheSlotsAndLastIndexSay)
{
    const RecentCase &c = GetParam();
    const QString file = folder.file(QStringLiteral("Qxlbcfg.dat"));
    // Keys are numbered by position, so {1, White, 3} really writes white into Color_1: that slot
    // is free by its value, not because its key is missing.
    int slot = 0;
    for (const Colour colour : c.stored)
        ASSERT_TRUE(WriteIni(RecentSection, QStringLiteral("Color_%1").arg(slot++), QString::number(colour), file));
    if (c.lastIndex) {
        ASSERT_TRUE(WriteIni(RecentSection, QStringLiteral("LastIndex"), QString::fromLatin1(c.lastIndex), file));
    }
    // Taken before the RecentColors object exists, so a write by its constructor would show up as
    // well as one by AddRecentColor.
    const QByteArray before = folder.read(QStringLiteral("Qxlbcfg.dat"));

    RecentColors recent(file);
    recent.AddRecentColor(c.added);

    EXPECT_EQ(recentOf(recent), c.after) << c.name;
    // A second object reads the file afresh, which proves that the slots in memory and those on
    // disk agree.
    EXPECT_EQ(recentOf(RecentColors(file)), c.after) << c.name << ": as stored";
    EXPECT_EQ(ReadIni(RecentSection, QStringLiteral("LastIndex"), QStringLiteral("absent"), 20, file),
              QString::fromLatin1(c.lastIndexAfter))
        << c.name;
    EXPECT_EQ(folder.read(QStringLiteral("Qxlbcfg.dat")) != before, c.written) << c.name;
}

// No value here is white, so no slot is free and LastIndex has to choose the one to replace.
const QList<Colour> full = {1, 2, 3, 4, 5, 6, 7, 8};

// While a slot is free the first free one is filled and LastIndex is not written. With all eight
// taken, LastIndex names the slot to replace and then moves on by one: 3 puts the 9 in place of
// the 4 and becomes 4, and 7 replaces the last slot and wraps to 0. A missing, unreadable or too
// large LastIndex counts as 0, so slot 0 is replaced and 1 is stored.
INSTANTIATE_TEST_SUITE_P(
    Table, RecentColourTable,
    testing::Values(
        RecentCase{"first free slot", {1, 2}, nullptr, 9, {1, 2, 9, White, White, White, White, White}, "absent", true},
        RecentCase{"free slot between", {1, White, 3}, nullptr, 9, {1, 9, 3, White, White, White, White, White},
                   "absent", true},
        RecentCase{"already there", {1, 2, 9}, nullptr, 9, {1, 2, 9, White, White, White, White, White}, "absent",
                   false},
        RecentCase{"white while a slot is free", {1}, nullptr, White,
                   {1, White, White, White, White, White, White, White}, "absent", false},
        RecentCase{"full, LastIndex 7", full, "7", 9, {1, 2, 3, 4, 5, 6, 7, 9}, "0", true},
        RecentCase{"full, LastIndex 3", full, "3", 9, {1, 2, 3, 9, 5, 6, 7, 8}, "4", true},
        RecentCase{"full, no LastIndex", full, nullptr, 9, {9, 2, 3, 4, 5, 6, 7, 8}, "1", true},
        RecentCase{"full, white added", full, "2", White, {1, 2, White, 4, 5, 6, 7, 8}, "3", true},
        RecentCase{"LastIndex out of range", full, "9", 9, {9, 2, 3, 4, 5, 6, 7, 8}, "1", true},
        RecentCase{"LastIndex not a number", full, "x", 9, {9, 2, 3, 4, 5, 6, 7, 8}, "1", true}));

TEST(RecentColors, AValueThatIsNoColourCountsAsAFreeSlot)
{
    TestFolder folder;
    const QString file = folder.file(QStringLiteral("Qxlbcfg.dat"));
    ASSERT_TRUE(WriteIni(RecentSection, QStringLiteral("Color_0"), QStringLiteral("rosso"), file));
    ASSERT_TRUE(WriteIni(RecentSection, QStringLiteral("Color_1"), QStringLiteral("-5"), file));
    // Red is the lowest byte of a colour, so the plain number 255 reads back as pure red.
    ASSERT_TRUE(WriteIni(RecentSection, QStringLiteral("Color_2"), QStringLiteral("255"), file));
    const RecentColors recent(file);
    EXPECT_EQ(recent.at(0), White);
    EXPECT_EQ(recent.at(1), White);
    EXPECT_EQ(recent.at(2), Red);
}

TEST(ColorPicker, IsLaidOutWithOrWithoutTheInvisibleEntry)
{
    TestFolder folder;
    const RecentColors recent(folder.file(QStringLiteral("none.dat")));
    const ColorPicker without(recent, Invisible::Hidden, 0);
    const ColorPicker with(recent, Invisible::Shown, 0);
    // The invisible entry adds 20 pixels of height and leaves the width as it is.
    EXPECT_EQ(without.size(), QSize(144, 157));
    EXPECT_EQ(with.size(), QSize(144, 177));
    EXPECT_EQ(with.invisibleRect(), QRect(QPoint(7, 7), QPoint(137, 20)));
    // QRect takes both corners as inside, so 8 to 17 is a swatch of 10 pixels. Swatches stand 17
    // pixels apart, eight to a row: number 9 is in the second column of the second row, at 8 + 17
    // = 25. The recent swatches keep the same columns, so number 7 begins at 8 + 7 * 17 = 127.
    EXPECT_EQ(without.palette()[0].rect, QRect(QPoint(8, 8), QPoint(17, 17)));
    EXPECT_EQ(without.palette()[9].rect, QRect(QPoint(25, 25), QPoint(34, 34)));
    EXPECT_EQ(without.palette()[0].colour, White);
    EXPECT_EQ(without.palette()[1].colour, HTMLToColor(QStringLiteral("#FFC0C0")));
    EXPECT_EQ(without.palette()[47].colour, HTMLToColor(QStringLiteral("#400040")));
    EXPECT_EQ(without.recent()[7].rect, QRect(QPoint(127, 114), QPoint(136, 123)));
    EXPECT_EQ(without.moreColorsRect(), QRect(QPoint(7, 136), QPoint(117, 149)));
    EXPECT_EQ(without.eyedropperRect(), QRect(QPoint(124, 136), QPoint(137, 149)));
}

TEST(ColorPicker, HitTestingCountsTheMarkAroundASwatchEdgesIncluded)
{
    TestFolder folder;
    const ColorPicker picker(RecentColors(folder.file(QStringLiteral("none.dat"))), Invisible::Shown, 0);
    const QRect first = picker.palette()[0].rect;
    using Entry = ColorPicker::Entry;
    // A swatch answers from 3 pixels before its top left corner to 4 pixels past its bottom right
    // one. That makes 3 + 10 + 4 = 17 pixels, exactly the distance between swatches, so neighbours
    // meet without a gap or an overlap.
    EXPECT_EQ(picker.hitTest(first.topLeft() - QPoint(3, 3)), (Entry{Kind::Palette, 0}));
    EXPECT_EQ(picker.hitTest(first.bottomRight() + QPoint(4, 4)), (Entry{Kind::Palette, 0}));
    EXPECT_EQ(picker.hitTest(picker.invisibleRect().bottomRight()), (Entry{Kind::Invisible}));
    EXPECT_EQ(picker.hitTest(picker.recent()[2].rect.center()), (Entry{Kind::Recent, 2}));
    EXPECT_EQ(picker.hitTest(picker.moreColorsRect().center()), (Entry{Kind::MoreColors}));
    EXPECT_EQ(picker.hitTest(picker.eyedropperRect().center()), (Entry{Kind::Eyedropper}));
    // Inside the window but left of the entries; the next point is outside the window altogether.
    // Both give the empty entry.
    EXPECT_EQ(picker.hitTest(QPoint(1, 100)), Entry{});
    EXPECT_EQ(picker.hitTest(QPoint(-50, -50)), Entry{});
}

TEST(ColorPicker, MarksTheCurrentColourInThePaletteFirst)
{
    TestFolder folder;
    const QString file = folder.file(QStringLiteral("Qxlbcfg.dat"));
    // Red is in recent slot 0 and also in the palette at 17, so it shows which of the two is
    // marked. The other colour is found in recent slot 1 alone.
    storeRecent(file, {Red, RGBColour(1, 2, 3)});
    const RecentColors recent(file);
    using Entry = ColorPicker::Entry;
    const ColorPicker red(recent, Invisible::Shown, Red);
    EXPECT_EQ(red.currentMark(), red.markRect(Entry{Kind::Palette, 17}));
    const ColorPicker own(recent, Invisible::Shown, RGBColour(1, 2, 3));
    EXPECT_EQ(own.currentMark(), own.markRect(Entry{Kind::Recent, 1}));
    // NoColor marks nothing, even with the invisible entry shown; that entry is marked for
    // InvisibleMark.
    EXPECT_EQ(ColorPicker(recent, Invisible::Shown, NoColor).currentMark(), std::nullopt);
    const ColorPicker minusOne(recent, Invisible::Shown, ColorPicker::InvisibleMark);
    EXPECT_EQ(minusOne.currentMark(), minusOne.invisibleRect());
}

// Runs PickColor against a real button, with the dialogs answered by scripts. The button starts
// red at a fixed place, so tests can compare both its colour and the position of the picker.
class PickColorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(AppFolders::settingsFilePath());
        button.setGeometry(100, 100, 30, 20);
        SetColorButton(button, Red);
        button.show();
    }
    void TearDown() override { QFile::remove(AppFolders::settingsFilePath()); }

    static void click(QWidget &picker, const QPoint &point)
    {
        // The pointer is moved first, so that the picker gets a move to the point before the
        // press, as from a real mouse.
        QTest::mouseMove(&picker, point);
        QTest::mouseClick(&picker, Qt::LeftButton, {}, point);
    }
    static QByteArray settingsBytes()
    {
        QFile file(AppFolders::settingsFilePath());
        // A file that can't be opened gives empty bytes, the same as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ScriptedPrompter prompter;
    // Declared after prompter because it is built on it; members go in reverse order, so the scope
    // ends while the prompter still exists.
    PrompterScope scope{prompter};
    ColorButton button;
};

TEST_F(PickColorTest, ASwatchIsChosenPaintedOnTheButtonAndRemembered)
{
    const Colour blue = HTMLToColor(QStringLiteral("#0000FF"));
    // The script is only stored here and runs inside PickColor, once the picker is open. The cast
    // holds because the dialog PickColor opens is a ColorPickerWindow.
    prompter.scriptDialog([&](QDialog &dialog) {
        auto &picker = static_cast<ColorPickerWindow &>(dialog);
        EXPECT_EQ(picker.pos(), button.mapToGlobal(QPoint(0, button.height())));
        click(picker, picker.picker().palette()[22].rect.center());
    });
    EXPECT_EQ(PickColor(nullptr, button, Invisible::Hidden, Red), std::optional<Colour>(blue));
    EXPECT_EQ(button.BackColor(), blue);
    EXPECT_EQ(RecentColors(AppFolders::settingsFilePath()).at(0), blue);
}

TEST_F(PickColorTest, PressOnASwatchAndReleaseElsewhereStillChoosesIt)
{
    prompter.scriptDialog([](QDialog &dialog) {
        auto &picker = static_cast<ColorPickerWindow &>(dialog);
        const QPoint swatch = picker.picker().palette()[5].rect.center();
        QTest::mouseMove(&picker, swatch);
        QTest::mousePress(&picker, Qt::LeftButton, {}, swatch);
        // The point lies beyond the window of 144 by 157 pixels, so a choice made on release would
        // find no swatch there.
        QTest::mouseMove(&picker, QPoint(300, 300));
        QTest::mouseRelease(&picker, Qt::LeftButton, {}, QPoint(300, 300));
    });
    EXPECT_EQ(PickColor(nullptr, button, Invisible::Hidden, Red), HTMLToColor(QStringLiteral("#C0FFFF")));
}

TEST_F(PickColorTest, AColourAlreadyRecentLeavesTheSettingsUntouched)
{
    const Colour blue = HTMLToColor(QStringLiteral("#0000FF"));
    // Blue already sits in slot 1. Choosing it must still return it, but must neither move it to
    // another slot nor rewrite the file.
    storeRecent(AppFolders::settingsFilePath(), {Red, blue});
    const QByteArray before = settingsBytes();
    prompter.scriptDialog([](QDialog &dialog) {
        auto &picker = static_cast<ColorPickerWindow &>(dialog);
        click(picker, picker.picker().palette()[22].rect.center());
    });
    EXPECT_EQ(PickColor(nullptr, button, Invisible::Hidden, Red), std::optional<Colour>(blue));
    EXPECT_EQ(settingsBytes(), before);
}

TEST_F(PickColorTest, InvisibileChoosesNoColourAndShowsTheNoColourPicture)
{
    prompter.scriptDialog([](QDialog &dialog) {
        auto &picker = static_cast<ColorPickerWindow &>(dialog);
        click(picker, picker.picker().invisibleRect().center());
    });
    EXPECT_EQ(PickColor(nullptr, button, Invisible::Shown, Red), std::optional<Colour>(NoColor));
    EXPECT_EQ(button.BackColor(), NoColor);
    // The fixture removed the file before the test, so its absence proves that nothing was written
    // at all.
    EXPECT_FALSE(QFile::exists(AppFolders::settingsFilePath())) << "no colour is never a recent colour";
    // The button shows the no-colour picture's red stroke, not a colour face.
    const QImage face = button.grab().toImage();
    const QImage picture = LoadResPic(QStringLiteral("BMP_INV_COLOR")).pixmap.toImage();
    // Where the picture's top left pixel falls when it is centred on the button. The 30 by 20
    // button has its centre at (14, 9); a picture of 14 by 14 would have its own at (6, 6), giving
    // an offset of (8, 3).
    const QPoint offset = button.rect().center() - QRect(QPoint(0, 0), picture.size()).center();
    EXPECT_EQ(face.pixelColor(offset + QPoint(6, 6)), picture.pixelColor(6, 6));
}

enum class Dismissal { Escape, ClickOutside };

// The parameter comes through WithParamInterface because PickColorTest is already a testing::Test;
// TestWithParam would bring in that base a second time.
class PickColorDismissed : public PickColorTest, public testing::WithParamInterface<Dismissal> {};

TEST_P(PickColorDismissed, ChoosesNothingAndLeavesTheButton)
{
    const Dismissal dismissal = GetParam();
    prompter.scriptDialog([dismissal](QDialog &dialog) {
        if (dismissal == Dismissal::Escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            click(dialog, QPoint(-40, 200));
        // Checked inside the script: the key or the click itself must have closed the picker,
        // before PickColor returns.
        EXPECT_FALSE(dialog.isVisible());
    });
    // An empty result means that nothing was chosen, unlike NoColor, which is a choice and would
    // change the button.
    EXPECT_EQ(PickColor(nullptr, button, Invisible::Shown, Red), std::nullopt);
    EXPECT_EQ(button.BackColor(), Red);
}

INSTANTIATE_TEST_SUITE_P(Ways, PickColorDismissed, testing::Values(Dismissal::Escape, Dismissal::ClickOutside));

TEST_F(PickColorTest, MoreColoursOpensTheColourDialogOnTheCurrentColour)
{
    const Colour chosen = RGBColour(10, 20, 30);
    // Queued before the picker opens, because the click on the more colours entry asks for it
    // while PickColor is still running.
    prompter.scriptColor(QColor(10, 20, 30));
    prompter.scriptDialog([](QDialog &dialog) {
        auto &picker = static_cast<ColorPickerWindow &>(dialog);
        click(picker, picker.picker().moreColorsRect().center());
    });
    EXPECT_EQ(PickColor(nullptr, button, Invisible::Hidden, Red), std::optional<Colour>(chosen));
    // Exactly one request, opened on the red given to PickColor as the current colour.
    EXPECT_EQ(prompter.colorRequests(), QList<QColor>{QColor(255, 0, 0)});
    EXPECT_EQ(RecentColors(AppFolders::settingsFilePath()).at(0), chosen);
}

TEST_F(PickColorTest, ACancelledColourDialogLeavesThePickerOpen)
{
    bool stillOpen = false;
    // No colour is scripted, so the colour dialog ends as cancelled. The second click then picks
    // palette entry 0, white, which closes the picker.
    prompter.scriptDialog([&stillOpen](QDialog &dialog) {
        auto &picker = static_cast<ColorPickerWindow &>(dialog);
        click(picker, picker.picker().moreColorsRect().center());
        stillOpen = picker.isVisible();
        click(picker, picker.picker().palette()[0].rect.center());
    });
    EXPECT_EQ(PickColor(nullptr, button, Invisible::Hidden, Red), std::optional<Colour>(White));
    EXPECT_TRUE(stillOpen);
}

TEST_F(PickColorTest, TheEyedropperTakesTheColourUnderThePointerAtTheNextPress)
{
    ScriptedSampler sampler;
    ScreenSamplerScope samplerScope(sampler);
    // Noted inside the script and checked afterwards, since by then the picker must have let go of
    // the mouse.
    bool holdsTheMouse = false;
    prompter.scriptDialog([&](QDialog &dialog) {
        auto &picker = static_cast<ColorPickerWindow &>(dialog);
        click(picker, picker.picker().eyedropperRect().center());
        holdsTheMouse = QWidget::mouseGrabber() == &picker;
        // The swatch follows the pointer on the picker's own timer; as a
        // person does, the press comes once the swatch shows the colour.
        sampler.pointer = QPoint(50, 50);
        // The wait ends as soon as the colour appears; 30000 milliseconds is just the upper limit
        // for a slow machine.
        EXPECT_TRUE(QTest::qWaitFor([&] { return picker.SelColor() == RGBColour(0x12, 0x34, 0x56); }, 30000));
        sampler.pointer = QPoint(500, 50);
        EXPECT_TRUE(QTest::qWaitFor([&] { return picker.SelColor() == RGBColour(0xAB, 0xCD, 0xEF); }, 30000));
        // The press lies far outside the picker and reaches it through the mouse grab. Its
        // position doesn't choose the colour: that comes from the sampler, whose pointer is at x =
        // 500 and so on the second colour.
        QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(-300, -300));
    });
    EXPECT_EQ(PickColor(nullptr, button, Invisible::Hidden, Red), std::optional<Colour>(RGBColour(0xAB, 0xCD, 0xEF)));
    EXPECT_TRUE(holdsTheMouse);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(PickColorTest, OpensBelowItsAnchorMovedByTheOffset)
{
    prompter.scriptDialog([&](QDialog &dialog) {
        EXPECT_EQ(dialog.pos(), button.mapToGlobal(QPoint(20, button.height())));
    });
    // The offset of 300 must move the picker 20 pixels to the right, 15 units to a pixel. The
    // script chooses nothing, so the result is empty.
    EXPECT_EQ(PickColor(nullptr, button, Invisible::Hidden, Red, 300), std::nullopt);
}

TEST(ColorButtonLook, ADisabledButtonShowsItsColourVeiled)
{
    ColorButton button;
    button.resize(49, 20);
    button.setBackColor(RGBColour(255, 0, 0));
    const QPoint middle(24, 10);
    // The enabled button must show plain red at the same point first, otherwise the paler colour
    // below would prove nothing.
    EXPECT_EQ(button.grab().toImage().pixelColor(middle), QColor(255, 0, 0));
    button.setEnabled(false);
    const QImage disabled = button.grab().toImage();
    const QString folder = AppFolders::programFolder() + QStringLiteral("/screenshots");
    // The folder is made first because QImage::save doesn't create it. The saved picture is there
    // to be looked at; the test doesn't depend on it.
    QDir().mkpath(folder);
    disabled.save(folder + QStringLiteral("/colour-button-disabled.png"));
    const QColor shown = disabled.pixelColor(middle);
    // Plain red has a saturation of 255. An even mix with white, about (255, 128, 128), has 127
    // and just passes, so the veil must take away at least half of the colour.
    EXPECT_LT(shown.saturation(), 128) << "no longer the plain red: " << shown.name().toStdString();
}
