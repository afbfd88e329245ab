/*
 * Checks the sixteen custom colours of the colour dialog on their way between the settings file
 * and the dialog. LoadCustomColors fills the list that CustomColors returns, and ShowColorDialog
 * hands it to the prompter and writes it back. The tests share that list and the program's
 * settings file, so a test that stores values must call LoadCustomColors before it looks at them.
 * A ScriptedPrompter answers in place of a person.
 */
#include "AppFolders.h"
#include "ColorDialog.h"
#include "IniFile.h"
#include "ScriptedPrompter.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString CustomSection = QStringLiteral("Custom Colors");
const Colour white = RGBColour(255, 255, 255);

class ColorDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The file goes first, then the load: the other way round, colours left by an earlier test
        // would stay in the shared list.
        QFile::remove(settings());
        LoadCustomColors();
    }
    void TearDown() override { QFile::remove(settings()); }

    static QString settings() { return AppFolders::settingsFilePath(); }
    static void store(int n, const QString &value)
    {
        // A failed ASSERT leaves only this helper, so the calling test runs on after the failure
        // is recorded.
        ASSERT_TRUE(WriteIni(CustomSection, QStringLiteral("Color_%1").arg(n), value, settings()));
    }
    static QString stored(int n)
    {
        // The default "missing" tells an absent key from one that holds a colour.
        return ReadIni(CustomSection, QStringLiteral("Color_%1").arg(n), QStringLiteral("missing"), 255, settings());
    }
};

} // namespace

TEST_F(ColorDialogTest, WithoutTheSectionEveryCustomColourIsWhite)
{
    store(0, QStringLiteral("1,2,3,0"));
    QFile::remove(settings());
    LoadCustomColors();
    for (const Colour c : CustomColors())
        EXPECT_EQ(c, white);
}

struct StoredCase
{
    const char *value;
    Colour colour;
};

class StoredCustomColours : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredCustomColours, ReadAsTheFieldsSay)
{
    QFile::remove(AppFolders::settingsFilePath());
    ASSERT_TRUE(WriteIni(CustomSection, QStringLiteral("Color_5"), QString::fromLatin1(GetParam().value),
                         AppFolders::settingsFilePath()));
    LoadCustomColors();
    EXPECT_EQ(CustomColors()[5], GetParam().colour) << GetParam().value;
    // The neighbour has no key, so it must stay white whatever slot 5 holds.
    EXPECT_EQ(CustomColors()[4], white);
    QFile::remove(AppFolders::settingsFilePath());
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredCustomColours,
    testing::Values(StoredCase{"255,128,0,0", RGBColour(255, 128, 0)},
                    // missing fields count as 0
                    StoredCase{"10,20", RGBColour(10, 20, 0)},
                    StoredCase{"10,,30,0", RGBColour(10, 0, 30)},
                    // a field is the number it starts with
                    StoredCase{" 7 ,8x,9,0", RGBColour(7, 8, 9)},
                    // out of range or not a number: white, never an abort
                    StoredCase{"256,0,0,0", RGBColour(255, 255, 255)},
                    StoredCase{"-1,0,0,0", RGBColour(255, 255, 255)},
                    StoredCase{"red,0,0,0", RGBColour(255, 255, 255)},
                    StoredCase{"1,2,3,999999999999", RGBColour(255, 255, 255)}));

TEST_F(ColorDialogTest, ConfirmedDialogReturnsTheColourAndKeepsItsCustomColours)
{
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    QList<QColor> custom(16, QColor(Qt::white));
    custom[0] = QColor(255, 128, 0);
    custom[15] = QColor(1, 2, 3);
    prompter.scriptColor(QColor(0x12, 0x34, 0x56), custom);

    // The cast gives the colour the signed type of the result, where -1 stands for a cancelled
    // dialog.
    EXPECT_EQ(ShowColorDialog(RGBColour(9, 8, 7)), static_cast<qint32>(RGBColour(0x12, 0x34, 0x56)));
    ASSERT_EQ(prompter.colorRequests().size(), 1);
    EXPECT_EQ(prompter.colorRequests().first(), QColor(9, 8, 7));
    EXPECT_EQ(CustomColors()[0], RGBColour(255, 128, 0));
    EXPECT_EQ(CustomColors()[15], RGBColour(1, 2, 3));
    // The fourth field is written as 0, and slots left white are written out as well.
    EXPECT_EQ(stored(0), "255,128,0,0");
    EXPECT_EQ(stored(1), "255,255,255,0");
    EXPECT_EQ(stored(15), "1,2,3,0");

    LoadCustomColors();
    EXPECT_EQ(CustomColors()[0], RGBColour(255, 128, 0)) << "the next start shows the same colours";
}

TEST_F(ColorDialogTest, CancelReturnsMinusOneAndStillWritesEveryKey)
{
    // The short value "10,20" must come back as "10,20,0,0", which proves that cancelling rewrites
    // the keys in full form and does not just leave the file alone.
    store(3, QStringLiteral("10,20"));
    LoadCustomColors();
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    prompter.scriptColor(std::nullopt);

    EXPECT_EQ(ShowColorDialog(0), -1);
    EXPECT_EQ(CustomColors()[3], RGBColour(10, 20, 0));
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(stored(n), n == 3 ? "10,20,0,0" : "255,255,255,0") << n;
}

TEST_F(ColorDialogTest, DialogShowsTheCustomColours)
{
    store(2, QStringLiteral("0,0,255,0"));
    LoadCustomColors();

    class Recording : public ScriptedPrompter
    {
    public:
        // The list is copied before the base class runs, because customColors is a reference that
        // the scripted answer may change.
        std::optional<QColor> chooseColor(const QColor &initial, QList<QColor> &customColors) override
        {
            seen = customColors;
            return ScriptedPrompter::chooseColor(initial, customColors);
        }
        QList<QColor> seen;
    } prompter;
    PrompterScope scope(prompter);
    ShowColorDialog(NoColor);
    ASSERT_EQ(prompter.seen.size(), 16);
    EXPECT_EQ(prompter.seen[2], QColor(0, 0, 255));
    EXPECT_EQ(prompter.seen[0], QColor(Qt::white));
}
