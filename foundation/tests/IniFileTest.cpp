/*
 * Checks reading and writing of single values in section-and-key settings files, down to the exact
 * bytes. A reading case writes its content into a TestFolder and asks ReadIni for one key, with a
 * default that shows when nothing usable was found. The writing tests call WriteIni and compare
 * the whole file, so untouched lines and their line ends count as much as the new value. Contents
 * are byte arrays because the files use the Windows code page, whereas the texts in this source
 * are Unicode.
 */
#include "IniFile.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct ReadCase
{
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters and digits.
    const char *name;
    QByteArray content;
    const char *section;
    const char *key;
    // Greatest number of characters handed back, with none set aside for a terminator: 16777215
    // read with 3 gives 167. A length of 0 leaves nothing and gives the default.
    int length;
    const char *expected; // the default is "def"
};

class IniReadTest : public testing::TestWithParam<ReadCase>
{
protected:
    TestFolder folder;
};

TEST_P(IniReadTest, ReadsAsThePrivateProfileRoutinesDo)
{
    const ReadCase &c = GetParam();
    const QString file = folder.write(QStringLiteral("Settings.ini"), c.content);
    // The expected text is decoded from UTF-8 while the content stays raw: the bytes E8 and 80 in
    // the file have to come back as è and €.
    EXPECT_EQ(ReadIni(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("def"), c.length, file),
              QString::fromUtf8(c.expected));
}

// Together the cases fix the order of the steps on a value: trim, take off one matching pair of
// quotes, cut to the length, then test for blank. Blanks inside quotes survive, as in " Blu ",
// since trimming comes before unquoting. With length 2, the value "   x" loses its quotes, is cut
// to two blanks and so gives the default. Names are compared without regard to case, so k and K
// are the same key and the first one wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    testing::Values(
        ReadCase{"Plain", "[MsgBox]\r\nMsg_1008=1\r\n", "MsgBox", "Msg_1008", 2, "1"},
        ReadCase{"OtherNoticeShows", "[MsgBox]\r\nMsg_1008=1\r\n", "MsgBox", "Msg_1007", 2, "def"},
        ReadCase{"CaseOfNamesIgnored", "[msgbox]\r\nMSG_1008=1\r\n", "MsgBox", "msg_1008", 2, "1"},
        ReadCase{"BlanksAroundNamesIgnored", "  [ Recent Colors ]  \r\n  LastIndex  = 5\r\n", "Recent Colors",
                 "LastIndex", 3, "5"},
        ReadCase{"BlankValueGivesDefault", "[MsgBox]\r\nMsg_1008=    \r\n", "MsgBox", "Msg_1008", 2, "def"},
        ReadCase{"EmptyValueGivesDefault", "[MsgBox]\r\nMsg_1008=\r\n", "MsgBox", "Msg_1008", 2, "def"},
        ReadCase{"LongValueCut", "[Recent Colors]\r\nColor_0=16777215\r\n", "Recent Colors", "Color_0", 3, "167"},
        ReadCase{"ValueCutToBlanksGivesDefault", "[A]\r\nk=\"   x\"\r\n", "A", "k", 2, "def"},
        ReadCase{"ZeroLengthGivesDefault", "[A]\r\nk=v\r\n", "A", "k", 0, "def"},
        ReadCase{"ValueTrimmed", "[Custom Colors]\r\nColor_3 =\t 255,0,0,0 \t\r\n", "Custom Colors", "Color_3",
                 255, "255,0,0,0"},
        ReadCase{"DoubleQuotesRemoved", "[Model]\r\nName=\" Blu \"\r\n", "Model", "Name", 255, " Blu "},
        ReadCase{"SingleQuotesRemoved", "[Model]\r\nName='Blu'\r\n", "Model", "Name", 255, "Blu"},
        ReadCase{"UnmatchedQuoteKept", "[Model]\r\nName=\"Blu\r\n", "Model", "Name", 255, "\"Blu"},
        ReadCase{"InnerEqualsKept", "[A]\r\nk=a=b\r\n", "A", "k", 255, "a=b"},
        ReadCase{"CommentLineIsNoKey", "[MsgBox]\r\n;Msg_1008=1\r\n", "MsgBox", ";Msg_1008", 2, "def"},
        ReadCase{"KeyOfAnotherSection", "[A]\r\nk=1\r\n[B]\r\nj=2\r\n", "B", "k", 255, "def"},
        ReadCase{"KeyBeforeAnySection", "k=1\r\n[A]\r\n", "A", "k", 255, "def"},
        ReadCase{"MissingSection", "[A]\r\nk=1\r\n", "B", "k", 255, "def"},
        ReadCase{"FirstOfTwoKeys", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", 255, "1"},
        ReadCase{"LineFeedsOnlyAndNoLastLineEnd", "[A]\nx=0\nk=7", "A", "k", 255, "7"},
        ReadCase{"WindowsCodePage", "[Footer]\r\nText=Pi\xE8 \x80\r\n", "Footer", "Text", 255, "Piè €"},
        ReadCase{"EmptyFile", "", "A", "k", 255, "def"}),
    [](const testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

// A new fixture object is built for each test, so each has a TestFolder of its own. The three
// helpers name the same file, and content() reads it again at each call, so it shows what the last
// write left on disk.
class IniFileTest : public testing::Test
{
protected:
    TestFolder folder;
    QString file() const { return folder.file(QStringLiteral("Qxlbcfg.dat")); }
    QByteArray content() const { return folder.read(QStringLiteral("Qxlbcfg.dat")); }
    void setContent(const QByteArray &bytes) const { folder.write(QStringLiteral("Qxlbcfg.dat"), bytes); }
};

TEST_F(IniFileTest, MissingOrUnreadableFileGivesDefault)
{
    EXPECT_EQ(ReadIni(QStringLiteral("MsgBox"), QStringLiteral("Msg_1008"), QStringLiteral("0"), 2, file()),
              QStringLiteral("0"));
    // A folder under the file's own name exists but cannot be opened as a file, which gives an
    // unreadable file without touching permissions.
    ASSERT_TRUE(QDir().mkpath(file()));
    EXPECT_EQ(ReadIni(QStringLiteral("MsgBox"), QStringLiteral("Msg_1008"), QStringLiteral("0"), 2, file()),
              QStringLiteral("0"));
}

// Outside the test because a Qt message handler is a plain function pointer: the lambda that fills
// the list cannot capture anything.
QStringList warnings;

TEST_F(IniFileTest, NoFileNameGivesDefaultWithoutAWarning)
{
    // The list outlives a single run of the test, so a repeated run would otherwise begin with old
    // entries.
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { warnings.append(text); });
    // The empty braces are an empty file name. Qt logs a warning when a QFile without a name is
    // opened, so the default has to come back before any attempt to open.
    const QString value = ReadIni(QStringLiteral("Level Menu"), QStringLiteral("Width"), QStringLiteral("120"), 4, {});
    // Put back before the checks, so that messages logged from here on no longer land in the list.
    qInstallMessageHandler(previous);
    EXPECT_EQ(value, QStringLiteral("120"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('|')).toStdString();
}

TEST_F(IniFileTest, FirstWriteCreatesTheFile)
{
    EXPECT_TRUE(WriteIni(QStringLiteral("MsgBox"), QStringLiteral("Msg_1007"), QStringLiteral("1"), file()));
    // In a new file the section header is the first line, with no blank line before it, and each
    // line ends in CR LF.
    EXPECT_EQ(content(), QByteArray("[MsgBox]\r\nMsg_1007=1\r\n"));
    EXPECT_EQ(ReadIni(QStringLiteral("MSGBOX"), QStringLiteral("msg_1007"), QStringLiteral("0"), 2, file()),
              QStringLiteral("1"));
}

TEST_F(IniFileTest, ReplacingAValueKeepsEveryOtherLineAsItWas)
{
    // Mixes LF and CR LF and leaves the last line without an end, so a writer that normalises line
    // ends would fail.
    const QByteArray before = "; settings\n"
                              "[Recent Colors]\r\n"
                              "  color_0 = 255 \r\n"
                              "LastIndex=3\r\n"
                              "\r\n"
                              "[msgbox]\n"
                              "Msg_1007=1";
    setContent(before);
    // Only the matching line is rebuilt. It keeps the spelling found in the file, color_0 rather
    // than Color_0, and its CR LF, but loses the blanks around name and value: "  color_0 = 255 "
    // becomes "color_0=65280".
    EXPECT_TRUE(WriteIni(QStringLiteral("RECENT colors"), QStringLiteral("Color_0"), QStringLiteral("65280"), file()));
    EXPECT_EQ(content(), QByteArray("; settings\n"
                                    "[Recent Colors]\r\n"
                                    "color_0=65280\r\n"
                                    "LastIndex=3\r\n"
                                    "\r\n"
                                    "[msgbox]\n"
                                    "Msg_1007=1"));

    // The replaced line is now the last one, which had no line end and must not gain one.
    EXPECT_TRUE(WriteIni(QStringLiteral("MsgBox"), QStringLiteral("MSG_1007"), QStringLiteral("0"), file()));
    EXPECT_EQ(content(), QByteArray("; settings\n"
                                    "[Recent Colors]\r\n"
                                    "color_0=65280\r\n"
                                    "LastIndex=3\r\n"
                                    "\r\n"
                                    "[msgbox]\n"
                                    "Msg_1007=0"));
}

TEST_F(IniFileTest, NewKeyJoinsTheEndOfItsSection)
{
    setContent("[Recent Colors]\r\nColor_0=255\r\n\r\n[MsgBox]\r\nMsg_1007=1\r\n");
    // The key goes in after the last line of its section that has content, so the blank line
    // before [MsgBox] still separates the two sections.
    EXPECT_TRUE(WriteIni(QStringLiteral("recent colors"), QStringLiteral("LastIndex"), QStringLiteral("1"), file()));
    EXPECT_TRUE(WriteIni(QStringLiteral("MsgBox"), QStringLiteral("Msg_1008"), QStringLiteral("1"), file()));
    EXPECT_EQ(content(), QByteArray("[Recent Colors]\r\nColor_0=255\r\nLastIndex=1\r\n\r\n"
                                    "[MsgBox]\r\nMsg_1007=1\r\nMsg_1008=1\r\n"));
}

TEST_F(IniFileTest, NewSectionIsAppended)
{
    setContent("[MsgBox]\r\nMsg_1007=1");
    EXPECT_TRUE(WriteIni(QStringLiteral("Custom Colors"), QStringLiteral("Color_0"), QStringLiteral("255,255,255,0"),
                         file()));
    // The unfinished last line first receives its missing CR LF, or the header would be glued to
    // Msg_1007=1; a blank line then sets the new section apart.
    EXPECT_EQ(content(), QByteArray("[MsgBox]\r\nMsg_1007=1\r\n\r\n[Custom Colors]\r\nColor_0=255,255,255,0\r\n"));
}

TEST_F(IniFileTest, CommentedKeyIsNotReplaced)
{
    setContent("[MsgBox]\r\n;Msg_1008=1\r\n");
    // A leading semicolon makes the line a comment and no key, so it stays and a live line is
    // added below it.
    EXPECT_TRUE(WriteIni(QStringLiteral("MsgBox"), QStringLiteral("Msg_1008"), QStringLiteral("1"), file()));
    EXPECT_EQ(content(), QByteArray("[MsgBox]\r\n;Msg_1008=1\r\nMsg_1008=1\r\n"));
}

// All sixteen values are written before the first is read, so each write must also preserve the
// earlier ones. For k = 3 the value is "3,252,0,0". None equals the default 255,255,255,0, so a
// lost key cannot pass unnoticed.
TEST_F(IniFileTest, RoundTripsEveryCustomColour)
{
    for (int k = 0; k < 16; ++k)
        ASSERT_TRUE(WriteIni(QStringLiteral("Custom Colors"), QStringLiteral("Color_%1").arg(k),
                             QStringLiteral("%1,%2,0,0").arg(k).arg(255 - k), file()));
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(ReadIni(QStringLiteral("custom colors"), QStringLiteral("COLOR_%1").arg(k),
                          QStringLiteral("255,255,255,0"), 255, file()),
                  QStringLiteral("%1,%2,0,0").arg(k).arg(255 - k));
}

TEST_F(IniFileTest, WriteInTheWindowsCodePage)
{
    EXPECT_TRUE(WriteIni(QStringLiteral("Footer"), QStringLiteral("Text"), QStringLiteral("Piè €"), file()));
    // Each of the two special letters takes one byte, E8 and 80; UTF-8 would need two and three.
    EXPECT_EQ(content(), QByteArray("[Footer]\r\nText=Pi\xE8 \x80\r\n"));
}

TEST_F(IniFileTest, WriteThatCannotBeDoneReturnsFalseAndChangesNothing)
{
    setContent("[A]\r\nk=1\r\n");
    // A line break would add lines of its own; a character outside the code page cannot be held.
    EXPECT_FALSE(WriteIni(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2\r\n[B]"), file()));
    EXPECT_FALSE(WriteIni(QStringLiteral("A"), QStringLiteral("k\nj"), QStringLiteral("2"), file()));
    EXPECT_FALSE(WriteIni(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("\u4E2D"), file()));
    // A name that is blank or null cannot be found again by a reader, so it is refused for a
    // section as well as for a key.
    EXPECT_FALSE(WriteIni(QStringLiteral(" "), QStringLiteral("k"), QStringLiteral("2"), file()));
    EXPECT_FALSE(WriteIni(QStringLiteral("A"), QString(), QStringLiteral("2"), file()));
    // One comparison after all five refusals is enough: a partial write by any of them would show
    // here.
    EXPECT_EQ(content(), QByteArray("[A]\r\nk=1\r\n"));

    // The parent folder does not exist, and the write is expected to fail rather than create it.
    EXPECT_FALSE(WriteIni(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2"),
                          folder.file(QStringLiteral("missing/Settings.ini"))));
    const QString folderInPlace = folder.file(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkpath(folderInPlace));
    EXPECT_FALSE(WriteIni(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2"), folderInPlace));
}

} // namespace
