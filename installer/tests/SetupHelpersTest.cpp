/*
 * Exercises the installer's helper functions: cutting and replacing text, shaping paths, looking
 * up numbered texts, creating folders, reading files, comparing versions and logging. Pure text
 * functions are driven by tables of cases, while those that touch the disk or the log work inside
 * a SetupSandbox and TestFolders. The log is shared state, so tests start it with
 * LogMode::StartAnew before they look into it. Messages for the user travel from CreatePath
 * through PromptedSetupQuestions to a ScriptedPrompter, which records them for the checks.
 */
#include "PromptedSetupQuestions.h"
#include "ScriptedPrompter.h"
#include "SetupHelpers.h"
#include "SetupLog.h"
#include "SetupTestSupport.h"
#include "SetupTexts.h"
#include "TestZip.h"

#include <gtest/gtest.h>

using namespace SetupHelpers;

namespace {

// One call of GetToken with its result. Fields count from 1; field 0 and a field past the last one
// yield an empty string.
struct TokenCase
{
    const char *text;
    int field;
    const char *separator;
    const char *expected;
};

TEST(SetupHelpers, GetTokenCutsAtTheSeparator)
{
    // A leading separator makes the first field empty, so "/Uninst:/opt/Lumbra" has "Uninst:" as
    // field 2 and stops before the path. Neighbouring separators are not merged: in "a//b" field 2
    // is empty and field 3 is "b".
    const TokenCase cases[] = {
        {"/Uninst:/opt/Lumbra", 2, "/", "Uninst:"},
        {"/Uninst:C:\\Lumbra", 2, "/", "Uninst:C:\\Lumbra"},
        {"/Uninst:C:\\Lumbra", 1, "/", ""},
        {"abc", 1, "/", "abc"},
        {"abc", 2, "/", ""},
        {"a//b", 2, "/", ""},
        {"a//b", 3, "/", "b"},
        {"a/b/", 2, "/", "b"},
        {"a/b/", 3, "/", ""},
        {"", 1, "/", ""},
        {"abc", 0, "/", ""},
    };
    for (const TokenCase &c : cases)
        EXPECT_EQ(GetToken(QString::fromUtf8(c.text), c.field, QString::fromUtf8(c.separator)), QString::fromUtf8(c.expected))
            << c.text << " field " << c.field;
}

TEST(SetupHelpers, ReplaceTextDoesNotSearchWhatItInserted)
{
    // Each "a" of "aaa" becomes "aa", which gives six letters; searching the inserted text again
    // would never come to an end. The search respects case, and an empty search text leaves the
    // input as it is.
    const struct
    {
        const char *text, *find, *replacement, *expected;
    } cases[] = {
        {"a[CR]b[CR]", "[CR]", "\r", "a\rb\r"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"abcabc", "bc", "", "aa"},
        {"Abc", "a", "x", "Abc"},
        {"abc", "", "x", "abc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReplaceText(QString::fromUtf8(c.text), QString::fromUtf8(c.find), QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.expected))
            << c.text;
}

TEST(SetupHelpers, PathsAreAdaptedToSlashes)
{
    // Blanks around the path are cut off too, and a path that already ends in a slash gets no
    // second one.
    EXPECT_EQ(FixBackslash(QStringLiteral(" /opt/Lumbra "), TrailingSeparator::Add), QStringLiteral("/opt/Lumbra/"));
    EXPECT_EQ(FixBackslash(QStringLiteral("/opt/Lumbra/"), TrailingSeparator::Add), QStringLiteral("/opt/Lumbra/"));
    EXPECT_EQ(FixBackslash(QStringLiteral("/opt/Lumbra/"), TrailingSeparator::Remove), QStringLiteral("/opt/Lumbra"));
    // An empty path must stay empty, since a slash added to it would turn it into the root folder.
    EXPECT_EQ(FixBackslash(QString(), TrailingSeparator::Add), QString());
    EXPECT_EQ(GetFileName(QStringLiteral("/media/cd/CTLFiles.001")), QStringLiteral("CTLFiles.001"));
    // A drive prefix is no separator here, so the whole text counts as the file name.
    EXPECT_EQ(GetFileName(QStringLiteral("C:b.txt")), QStringLiteral("C:b.txt"));
    // A bare name has the current folder as its parent, while a blank path has none and gives an
    // empty string.
    EXPECT_EQ(GetParentFolder(QStringLiteral("lumbra")), QStringLiteral("."));
    EXPECT_EQ(GetParentFolder(QStringLiteral("/opt/Lumbra/lumbra ")), QStringLiteral("/opt/Lumbra"));
    EXPECT_EQ(GetParentFolder(QStringLiteral("  ")), QString());
}

TEST(SetupHelpers, SetupTextsComeByNumber)
{
    // A number that has no text of its own gives a generic text with the number in it, not an
    // empty string.
    EXPECT_EQ(GetSetupText(3), QStringLiteral("ErrRes: 3"));
    EXPECT_EQ(GetSetupText(SetupText::NoSourceFolder),
              QStringLiteral("Non è stata specificata la locazione dei file di installazione.\rL'installazione verrà terminata."));
    EXPECT_EQ(GetSetupText(SetupText::InstallCaption), QStringLiteral("&Installa"));
    // The 23 characters are the 21 of the phrase and its two carriage returns. The leading blank
    // belongs to the text, so that it can follow directly on other words.
    EXPECT_EQ(GetSetupText(SetupText::WelcomeTextEnd).left(23), QStringLiteral(" nel vostro computer.\r\r"));
}

TEST(SetupHelpers, LogLinesCarryTheErrorState)
{
    SetupSandbox sandbox;
    WriteSetupLog(QStringLiteral("Setup Log File: x"), ErrorState::none(), LogMode::StartAnew);
    // With an error the line gains its number and description, as in ": 76 (Path not found).";
    // without one the message stands alone.
    WriteSetupLog(QStringLiteral("CreatePath: /x/"), {76, QStringLiteral("Path not found")});
    WriteSetupLog(QStringLiteral("Command: /media/cd"));
    EXPECT_EQ(SetupLog::path(), sandbox.setupFolder() + QStringLiteral("/tqSetup.log"));
    EXPECT_EQ(SetupLog::text(),
              QStringLiteral("Setup Log File: x\r\nCreatePath: /x/: 76 (Path not found).\r\nCommand: /media/cd\r\n"));
    // A new run starts the file anew.
    WriteSetupLog(QStringLiteral("Setup Log File: y"), ErrorState::none(), LogMode::StartAnew);
    EXPECT_EQ(SetupLog::text(), QStringLiteral("Setup Log File: y\r\n"));
}

TEST(SetupHelpers, LogFallsBackToTheUserFolderWhereTheInstallerFolderCannotBeWritten)
{
    SetupSandbox sandbox;
    // A folder path that is a file cannot hold the log, whoever runs the test.
    TestFolder medium;
    const QString blocked = medium.write(QStringLiteral("not-a-folder"), "x");
    AppFolders::setProgramFolder(blocked);
    WriteSetupLog(QStringLiteral("Setup Log File: z"), ErrorState::none(), LogMode::StartAnew);
    // The line without StartAnew must be appended to the same fallback file, not tried in the
    // blocked folder with a file of its own.
    WriteSetupLog(QStringLiteral("Command: /media/cd"));
    EXPECT_EQ(SetupLog::path(), sandbox.dataHome() + QStringLiteral("/vkdSetup/tqSetup.log"));
    EXPECT_EQ(SetupLog::text(), QStringLiteral("Setup Log File: z\r\nCommand: /media/cd\r\n"));
}

TEST(SetupHelpers, CreatePathMakesEveryLevelOrSaysWhy)
{
    SetupSandbox sandbox;
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    PromptedSetupQuestions questions;
    WriteSetupLog(QStringLiteral("start"), ErrorState::none(), LogMode::StartAnew);
    const QString deep = sandbox.home() + QStringLiteral("/a/b/c");
    EXPECT_TRUE(CreatePath(deep, questions));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    // A folder that exists already counts as success, with or without a trailing slash, and so
    // does the root.
    EXPECT_TRUE(CreatePath(deep + QLatin1Char('/'), questions));
    EXPECT_TRUE(CreatePath(QStringLiteral("/"), questions));
    // Nothing was asked so far, so the two messages counted below come from the two failures
    // alone.
    EXPECT_TRUE(prompter.shown().isEmpty());

    EXPECT_FALSE(CreatePath(QStringLiteral("relative/folder"), questions));
    EXPECT_FALSE(CreatePath(QString(), questions));
    ASSERT_EQ(prompter.shown().size(), 2);
    // The message shows the path with the slash that was added to it. An empty path gets none, so
    // its message begins with the carriage returns.
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("relative/folder/\r\rErrore nella creazione della cartella."));
    EXPECT_EQ(prompter.shown()[0].icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.shown()[1].text, QStringLiteral("\r\rErrore nella creazione della cartella."));
    EXPECT_TRUE(SetupLog::text().contains(QStringLiteral("CreatePath: relative/folder/: 76")));
}

TEST(SetupHelpers, KillFileOfAMissingFileIsQuiet)
{
    SetupSandbox sandbox;
    WriteSetupLog(QStringLiteral("start"), ErrorState::none(), LogMode::StartAnew);
    // A file that is already gone is the wanted result: the call succeeds and the log keeps its
    // single line.
    EXPECT_TRUE(KillFile(sandbox.home() + QStringLiteral("/missing")));
    EXPECT_EQ(SetupLog::text(), QStringLiteral("start\r\n"));
}

TEST(SetupHelpers, ReadStringFromFileJoinsLinesWithCrLf)
{
    SetupSandbox sandbox;
    TestFolder folder;
    // Covers both kinds of line end and the single byte E0, which is "à" in Latin-1 but no valid
    // UTF-8 on its own. The last line end is dropped from the result.
    const QString text = folder.write(QStringLiteral("lic.txt"), "Licenza d'uso\nPrima riga\r\nFine\xE0\r\n");
    EXPECT_EQ(ReadStringFromFile(text), QStringLiteral("Licenza d'uso\r\nPrima riga\r\nFine\u00E0"));
    WriteSetupLog(QStringLiteral("start"), ErrorState::none(), LogMode::StartAnew);
    EXPECT_EQ(ReadStringFromFile(folder.file(QStringLiteral("missing.txt"))), QString());
    EXPECT_TRUE(SetupLog::text().contains(QStringLiteral("ReadStringFromFile: ") + folder.file(QStringLiteral("missing.txt"))
                                          + QStringLiteral(": 10000")));
}

TEST(SetupHelpers, VersionsCompareNumberByNumber)
{
    SetupSandbox sandbox;
    TestFolder source;
    TestFolder destination;
    WriteSetupLog(QStringLiteral("start"), ErrorState::none(), LogMode::StartAnew);
    const struct
    {
        const char *name;
        QByteArray source, destination; // empty destination: no file there
        bool newer;
        const char *logged;
    } cases[] = {
        {"missing", VersionedFile("1.0.0.0"), {}, true, "IsMajorVersion: missing DestFile not present."},
        {"same", VersionedFile("1.2.3.4"), VersionedFile("1.2.3.4"), false, "IsMinorVersion: same 1.2.3.4"},
        {"older", VersionedFile("1.10.0.0"), VersionedFile("1.9.0.65535"), true, "IsMajorVersion: older 1.9.0.65535"},
        {"newer", VersionedFile("2.0.0.0"), VersionedFile("2.0.0.1"), false, "IsMinorVersion: newer 2.0.0.1"},
        {"unversioned", "plain", "plain", false, "IsMinorVersion: unversioned 0.0.0.0"},
        {"gains", VersionedFile("0.0.0.1"), "plain", true, "IsMajorVersion: gains 0.0.0.0"},
    };
    for (const auto &c : cases) {
        // The cases share both folders and one log, so each needs its own name; otherwise an
        // earlier file or log line could satisfy a later check.
        const QString name = QString::fromLatin1(c.name);
        source.write(name, c.source);
        if (!c.destination.isEmpty())
            destination.write(name, c.destination);
        EXPECT_EQ(IsNewerVersion(source.path(), destination.path(), name, name), c.newer) << c.name;
        EXPECT_TRUE(SetupLog::text().contains(QString::fromLatin1(c.logged) + QStringLiteral("\r\n"))) << c.name;
    }
}

TEST(SetupHelpers, TheVersionMarkIsFoundAcrossReadChunks)
{
    TestFolder folder;
    // Leaves five bytes before the 1 MiB boundary, so the mark begins in front of it and ends
    // behind it. A search that looked at each block alone would miss it.
    QByteArray big(1024 * 1024 - 5, 'x');
    const QString path = folder.write(QStringLiteral("big"), big + "VS_FIXEDFILEINFO=4.3.2.1" + QByteArray(1, '\0'));
    const std::optional<FileVersion> version = GetFileVersion(path);
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(VersionText(*version), QStringLiteral("4.3.2.1"));
    // 99999 does not fit the 16 bits of a version part, whose highest value is 65535, so the whole
    // version is refused.
    EXPECT_FALSE(GetFileVersion(folder.write(QStringLiteral("bad"), "VS_FIXEDFILEINFO=1.2.99999.0")).has_value());
}

TEST(SetupHelpers, CurrentSystemsTakeTheCurrentRoad)
{
    SetupSandbox sandbox;
    WriteSetupLog(QStringLiteral("start"), ErrorState::none(), LogMode::StartAnew);
    EXPECT_TRUE(IsWinXP());
    EXPECT_TRUE(SetupLog::text().contains(QStringLiteral("\r\nWindows Version: ")));
}

} // namespace
