/*
 * Checks three parts the readers rest on: telling the database kind from a file's first bytes,
 * reading byte ranges from a file, and turning file times into day numbers. Failures are compared
 * by AppError number through appErrorOf. The files are written to a fresh TestFolder in each test,
 * and one is shortened while it is open to see that reads follow its new length.
 */
#include "AppError.h"
#include "FileTimeToDateTime.h"
#include "ReaderFixtures.h"
#include "MailDatabaseReader.h"
#include "ReadOnlyFile.h"
#include "TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Gives 0 when the call throws nothing, so a missing error shows up as a mismatch. An exception of
// another type passes through and fails the test.
int appErrorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const AppError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(MailDatabaseReaderSniff, TellsTheKindByTheFirstFourBytesWhateverTheName)
{
    TestFolder folder;
    // Names and contents are crossed on purpose. The case of exactly four bytes is long enough to
    // be judged, so it gives Unknown and not a read error.
    struct Case
    {
        const char *name;
        QByteArray bytes;
        MailDatabaseFormat format;
    } cases[] = {
        {"inbox.dbx", ReaderFixtures::sampleDbx(), MailDatabaseFormat::OutlookExpress5},
        {"looks-like.mbx", ReaderFixtures::sampleDbx(), MailDatabaseFormat::OutlookExpress5},
        {"inbox.mbx", ReaderFixtures::sampleMbx(), MailDatabaseFormat::OutlookExpress4},
        {"looks-like.dbx", ReaderFixtures::sampleMbx(), MailDatabaseFormat::OutlookExpress4},
        {"index.mbx", ReaderFixtures::sampleIdx(), MailDatabaseFormat::Unknown},
        {"four.dbx", "JMF5", MailDatabaseFormat::Unknown},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MailDatabaseReader::SniffFormat(folder.write(c.name, c.bytes)), c.format) << c.name;
}

TEST(MailDatabaseReaderSniff, FilesThatCannotBeReadRaisePlatformErrors)
{
    TestFolder folder;
    const QString fifo = folder.file("pipe.dbx");
    // Opening a pipe that nobody writes to would normally block, so the test would hang if the
    // reader did not refuse it first.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir(folder.path()).mkdir("folder.dbx");

    EXPECT_EQ(appErrorOf([&] { MailDatabaseReader::SniffFormat(folder.file("missing.dbx")); }), AppError::FileNotFound);
    // Three bytes, one short of what telling the kind needs.
    EXPECT_EQ(appErrorOf([&] { MailDatabaseReader::SniffFormat(folder.write("short.dbx", "JMF")); }), AppError::InputPastEnd);
    EXPECT_EQ(appErrorOf([&] { MailDatabaseReader::SniffFormat(fifo); }), AppError::PathFileAccessError);
    EXPECT_EQ(appErrorOf([&] { MailDatabaseReader::SniffFormat(folder.file("folder.dbx")); }), AppError::PathFileAccessError);
}

TEST(ReadOnlyFile, RefusesReadsOutsideTheFileWithoutOverflow)
{
    TestFolder folder;
    ReadOnlyFile file;
    file.Open(folder.write("ten", "0123456789"));
    // 6 + 4 is exactly the length 10, the last range allowed; an empty read at the very end is
    // allowed too.
    EXPECT_EQ(file.Read(6, 4), "6789");
    EXPECT_EQ(file.Read(10, 0), "");
    // {7, 4} ends at 11, one byte too far, and {11, 0} starts past the end although it asks for
    // nothing. In the last pair offset plus count would overflow, so the check cannot simply add
    // them.
    for (const auto &range : {std::pair<qint64, qint64>{7, 4}, {-1, 2}, {11, 0}, {2, -1},
                              {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()}})
        EXPECT_EQ(appErrorOf([&] { file.Read(range.first, range.second); }), AppError::InputPastEnd)
            << range.first << " " << range.second;
}

TEST(FileTimeToDateTime, ConvertsWithoutTimeZone)
{
    // Whole days since 30 December 1899; the time of day is the fraction, so 10:30:45.5 adds
    // 37845.5 / 86400.
    const double sampleDay = 38047; // 1 March 2004
    struct Case
    {
        quint64 fileTime;
        double expected;
    } cases[] = {
        {127226106455000000ULL, sampleDay + (10 * 3600 + 30 * 60 + 45.5) / 86400},
        {127225728000000000ULL, sampleDay}, // midnight: no time part
        {0, -109205},                        // 1 January 1601
        {2650467743990000000ULL, 2958465 + 86399.0 / 86400}, // the last second of 9999
        {2650467744000000000ULL + 36000000000ULL, 3600.0 / 86400}, // year 10000: time only
        {0x8000000000000000ULL, 0},                                 // no calendar form
    };
    // The tolerance of 1e-9 days is about 0.09 ms, enough for rounding in the fraction.
    for (const Case &c : cases)
        EXPECT_NEAR(FileTimeToDateTime(c.fileTime), c.expected, 1e-9) << c.fileTime;
}

TEST(ReadOnlyFile, SmallReadsMatchTheFileAcrossWindowsAndSeeItShrink)
{
    TestFolder folder;
    QByteArray bytes(300 * 1024, '\0');
    // Neighbouring bytes differ, so a read that starts a byte off does not match.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) >> 3);
    const QString path = folder.write("pattern", bytes);
    ReadOnlyFile file;
    file.Open(path);
    // Offsets near 4096, 65536 and 131072 make reads cross those boundaries, and the larger counts
    // exceed a page. Has drops the pairs that run past the end: 16 bytes before it, only counts 1
    // and 16 remain.
    for (qint64 offset : {0LL, 65530LL, 4095LL, 200000LL, 131072LL - 2, 300LL * 1024 - 16, 70000LL})
        for (qint64 count : {1LL, 16LL, 636LL, 4096LL, 5000LL})
            if (file.Has(offset, count)) {
                EXPECT_EQ(file.Read(offset, count), bytes.mid(offset, count)) << offset << " " << count;
            }

    // Another program cuts the file while it is open.
    ASSERT_TRUE(QFile::resize(path, 100 * 1024));
    // Without this, bytes buffered before the cut could still answer a read.
    file.DropReadAhead();
    EXPECT_EQ(file.Read(100 * 1024 - 16, 16), bytes.mid(100 * 1024 - 16, 16));
    // The first range straddles the new end by 8 bytes; the second lies wholly beyond it, though
    // it was inside before the cut.
    EXPECT_EQ(appErrorOf([&] { file.Read(100 * 1024 - 8, 16); }), AppError::InputPastEnd);
    EXPECT_EQ(appErrorOf([&] { file.Read(200 * 1024, 8000); }), AppError::InputPastEnd);
}
