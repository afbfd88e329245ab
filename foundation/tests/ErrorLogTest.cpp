/*
 * Checks the exact bytes that WriteLog leaves in the log file, so encoding and line ends are
 * covered too. A call with false as its last argument starts the file again, and one without that
 * argument appends. The tests share the one path from AppFolders, so the fixture clears it before
 * and after each test.
 */
#include "ErrorLog.h"

#include "AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QByteArray readLog()
{
    QFile log(AppFolders::errorLogPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return log.readAll();
}

class ErrorLogTest : public testing::Test
{
protected:
    void SetUp() override { QFile::remove(AppFolders::errorLogPath()); }
    void TearDown() override
    {
        // One test puts a folder at the log's path, which QFile::remove cannot delete, so a folder
        // is removed first and a plain file second.
        QDir(AppFolders::errorLogPath()).removeRecursively();
        QFile::remove(AppFolders::errorLogPath());
    }
};

struct LineCase
{
    const char *label;
    int number;
    const char *description;
    QByteArray expected;
};

class ErrorLogLineTest : public ErrorLogTest, public testing::WithParamInterface<LineCase>
{
};

TEST_P(ErrorLogLineTest, WritesOneLineInTheWindowsCodePage)
{
    const LineCase &c = GetParam();
    WriteLog(QString::fromUtf8(c.label), ErrorState{c.number, QString::fromUtf8(c.description)}, false);
    EXPECT_EQ(readLog(), c.expected);
}

// Number 0 means no error, so "left over" is not written and the label stands alone. In the code
// page é is the byte E9 and € the byte 80. An empty label still gives a line end.
INSTANTIATE_TEST_SUITE_P(
    Lines, ErrorLogLineTest,
    testing::Values(LineCase{"CreatePath", 76, "Path not found", "CreatePath: 76 (Path not found).\r\n"},
                    LineCase{"SetXPStyle", 0, "left over", "SetXPStyle\r\n"},
                    LineCase{"IPPLoadImage: a.gif - 7", -2147467259, "Automation error",
                             "IPPLoadImage: a.gif - 7: -2147467259 (Automation error).\r\n"},
                    LineCase{"ReadStringFromFile: /tmp/perché €.txt", 53, "File not found",
                             "ReadStringFromFile: /tmp/perch\xE9 \x80.txt: 53 (File not found).\r\n"},
                    LineCase{"", 0, "", "\r\n"}));

TEST_F(ErrorLogTest, AppendAddsLinesAndAfreshStartsTheFileAgain)
{
    WriteLog(QStringLiteral("Debug Log File: 10:00:00 - 01/02/2024"), ErrorState::none(), false);
    WriteLog(QStringLiteral("Lumbra Version: 1.0.0"));
    WriteLog(QStringLiteral("SaveBackup"), AppError(AppError::PermissionDenied));
    EXPECT_EQ(readLog(), QByteArray("Debug Log File: 10:00:00 - 01/02/2024\r\n"
                                    "Lumbra Version: 1.0.0\r\n"
                                    "SaveBackup: 70 (Permission denied).\r\n"));

    // Passing false again drops the three earlier lines, and the log then holds this one alone.
    WriteLog(QStringLiteral("Debug Log File: 11:00:00 - 01/02/2024"), ErrorState::none(), false);
    EXPECT_EQ(readLog(), QByteArray("Debug Log File: 11:00:00 - 01/02/2024\r\n"));
}

TEST_F(ErrorLogTest, AppendCreatesAMissingLog)
{
    WriteLog(QStringLiteral("frmMain.Load: Start"));
    EXPECT_EQ(readLog(), QByteArray("frmMain.Load: Start\r\n"));
}

TEST_F(ErrorLogTest, UnwritableLogDropsTheLineWithoutRaising)
{
    // A folder where the log should be cannot be opened as a file, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(AppFolders::errorLogPath()));
    EXPECT_NO_THROW(WriteLog(QStringLiteral("lost"), AppError(AppError::DiskFull), true));
    EXPECT_NO_THROW(WriteLog(QStringLiteral("lost"), ErrorState::none(), false));
    EXPECT_TRUE(QFileInfo(AppFolders::errorLogPath()).isDir());

    // With the folder gone the next call creates the log, so earlier failed writes do not stop
    // later ones.
    ASSERT_TRUE(QDir(AppFolders::errorLogPath()).removeRecursively());
    WriteLog(QStringLiteral("found"));
    EXPECT_EQ(readLog(), QByteArray("found\r\n"));
}

} // namespace
