/*
 * Tests notices that a user can switch off, from the box on screen to the value stored in the
 * settings file. ShowMsgBoxEx looks up the notice's key, shows the box unless the stored value is
 * 1, and stores 1 when the box is left with its tick set. The link between two calls is the file
 * on disk, so the fixture removes it before and after each test. Scripts given to the prompter
 * play the user.
 */
#include "AppFolders.h"
#include "DialogChild.h"
#include "HelpWindow.h"
#include "IniFile.h"
#include "NoticeDialog.h"
#include "Notices.h"
#include "ScriptedPrompter.h"
#include "UiTexts.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int TestNotice = 1007;
constexpr int HelpTopic = 1000;
const QString section = QStringLiteral("MsgBox");
// Carries the number of TestNotice, so the two must be changed together.
const QString key = QStringLiteral("Msg_1007");

class NoticeTest : public testing::Test
{
protected:
    // Also done before the test, in case an earlier run ended without its TearDown.
    void SetUp() override { QFile::remove(settings()); }
    void TearDown() override
    {
        // A help window opened from a notice outlives the box, so it is closed here before the
        // next test.
        ShowHelp(CloseAllHelp);
        QFile::remove(settings());
    }
    static QString settings() { return AppFolders::settingsFilePath(); }
    // The default tells a missing key apart from a stored "0", which a default of "0" would blur.
    static QString stored() { return ReadIni(section, key, QStringLiteral("absent"), 20, settings()); }

    ScriptedPrompter prompter;
    PrompterScope scope{prompter};
};

} // namespace

struct StoredValueCase
{
    const char *value; // nullptr: no key
    bool shown;
};

class NoticeSuppression : public NoticeTest, public testing::WithParamInterface<StoredValueCase> {};

// The whole value has to be 1: reading it cut to one character would turn "10" into "1" and
// wrongly hide the notice.
TEST_P(NoticeSuppression, OnlyAStoredOneKeepsTheNoticeAway)
{
    // A null value writes nothing, so that case runs without a settings file.
    if (GetParam().value) {
        ASSERT_TRUE(WriteIni(section, key, QString::fromLatin1(GetParam().value), settings()));
    }
    ShowMsgBoxEx(nullptr, TestNotice, 0);
    EXPECT_EQ(prompter.dialogsShown().size(), GetParam().shown ? 1 : 0) << (GetParam().value ? GetParam().value : "-");
}

INSTANTIATE_TEST_SUITE_P(Values, NoticeSuppression,
                         testing::Values(StoredValueCase{nullptr, true}, StoredValueCase{"0", true},
                                         StoredValueCase{"2", true}, StoredValueCase{"1", false},
                                         StoredValueCase{"10", true}, StoredValueCase{"yes", true}));

TEST_F(NoticeTest, ShowsTheTextOfItsNumber)
{
    QString caption;
    prompter.scriptDialog([&caption](QDialog &box) { caption = child<QLabel>(box, "caption").text(); });
    ShowMsgBoxEx(nullptr, TestNotice, 0);
    EXPECT_EQ(caption, GetResText(TestNotice));
}

TEST_F(NoticeTest, TickAndOkTurnTheNoticeOff)
{
    prompter.scriptDialog([](QDialog &box) {
        QTest::mouseClick(&child<QCheckBox>(box, "repeat"), Qt::LeftButton);
        QTest::mouseClick(&child<QPushButton>(box, "ok"), Qt::LeftButton);
    });
    ShowMsgBoxEx(nullptr, TestNotice, 0);
    EXPECT_EQ(stored(), QStringLiteral("1"));
    ShowMsgBoxEx(nullptr, TestNotice, 0);
    // Still 1 after two calls: the second found the stored value and opened no box.
    EXPECT_EQ(prompter.dialogsShown().size(), 1);
}

TEST_F(NoticeTest, TickIsKeptWhenTheBoxIsClosedByItsTitleBar)
{
    prompter.scriptDialog([](QDialog &box) {
        QTest::mouseClick(&child<QCheckBox>(box, "repeat"), Qt::LeftButton);
        // Closing this way does not accept the box, so the tick must be stored whichever way it is
        // left.
        box.close();
    });
    ShowMsgBoxEx(nullptr, TestNotice, 0);
    EXPECT_EQ(stored(), QStringLiteral("1"));
}

TEST_F(NoticeTest, OkWithoutTickStoresNothing)
{
    prompter.scriptDialog([](QDialog &box) { QTest::keyClick(&box, Qt::Key_Return); });
    ShowMsgBoxEx(nullptr, TestNotice, 0);
    EXPECT_EQ(stored(), QStringLiteral("absent"));
    // Nothing is written at all, not even a 0, so an untouched notice leaves no file behind.
    EXPECT_FALSE(QFile::exists(settings()));
}

TEST_F(NoticeTest, WithoutHelpTopicOkIsCentredAndTheresNoHelpButton)
{
    // Built directly and never shown, so the positions below must already be set by the
    // constructor. Topic 0 stands for no help.
    NoticeDialog box(nullptr, GetResText(TestNotice), 0);
    const QPushButton &ok = child<QPushButton>(box, "ok");
    EXPECT_EQ(box.findChild<QPushButton *>(QStringLiteral("help")), nullptr);
    // Halving whole pixels can be off by one, hence the tolerance.
    EXPECT_LE(std::abs(ok.geometry().center().x() - box.width() / 2), 1);
    EXPECT_GT(ok.geometry().top(), child<QCheckBox>(box, "repeat").geometry().bottom());
}

TEST_F(NoticeTest, HelpButtonOpensItsTopicWhileTheBoxStaysOpen)
{
    bool openWhileHelpShown = false;
    QUrl helpShown;
    prompter.scriptDialog([&](QDialog &box) {
        QTest::mouseClick(&child<QPushButton>(box, "help"), Qt::LeftButton);
        openWhileHelpShown = box.isVisible();
        // Without a help window the address stays empty, and the file name check below fails
        // instead of a null pointer being used.
        if (HelpWindow *help = OpenHelpWindow())
            helpShown = help->source();
        QTest::mouseClick(&child<QPushButton>(box, "ok"), Qt::LeftButton);
    });
    ShowMsgBoxEx(nullptr, TestNotice, HelpTopic);
    EXPECT_TRUE(openWhileHelpShown);
    // The topic number is the name of the page: 1000 opens 1000.html.
    EXPECT_EQ(helpShown.fileName(), QStringLiteral("1000.html"));
    EXPECT_TRUE(prompter.shown().isEmpty());
}
