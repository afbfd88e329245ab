/*
 * Runs ZipArchive over small zip files built for each case and compares the disk with what the
 * archive promised. A test writes an archive with the fixture's helpers, opens it, extracts into
 * the target folder, then checks the result code together with the tree left behind. Progress and
 * before-write callbacks serve both to record what is reported and to stop an extraction partway.
 * The refusal and failure tests therefore check two things: the right code or exception, and no
 * unwanted file on disk.
 */
#include "FileFaults.h"
#include "SetupTestSupport.h"
#include "TestZip.h"
#include "ZipArchive.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Thrown from progress callbacks to stop an extraction. Being a type of its own, it lets
// EXPECT_THROW tell this stop from any other exception.
struct Interrupted
{
};

// GoogleTest builds a new fixture for each test, so tests share no files; within one test,
// repeated calls of the helpers reuse the same two paths.
class ZipArchiveTest : public testing::Test
{
protected:
    QString archive(const std::vector<ZipEntry> &entries)
    {
        const QString path = m_folder.file(QStringLiteral("test.001"));
        // EXPECT, since ASSERT cannot be used in a function that returns a value; a failed write
        // is recorded and the test goes on.
        EXPECT_TRUE(WriteZip(path, entries));
        return path;
    }
    QString target()
    {
        const QString path = m_folder.file(QStringLiteral("target"));
        // Succeeds when the folder already exists, so target() can be called repeatedly, and
        // brings the folder back after a test removed it.
        QDir().mkpath(path);
        return path;
    }
    TestFolder m_folder;
};

TEST_F(ZipArchiveTest, TreeArchivesKeepTheirFoldersAndProgramsStayExecutable)
{
    const QString path = archive({ZipEntry::folder(QStringLiteral("Models/")),
                                  ZipEntry::folder(QStringLiteral("Models/Vertical/")),
                                  ZipEntry::file(QStringLiteral("Models/Vertical/index.html"), "<html>"),
                                  ZipEntry::file(QStringLiteral("help/index.html"), "guida"),
                                  ZipEntry::file(QStringLiteral("lumbra"), "#!/bin/sh\n", 0755)});
    EXPECT_EQ(ZipInfoNames(path), (QStringList{"Models/", "Models/Vertical/", "Models/Vertical/index.html",
                                               "help/index.html", "lumbra"}));
    ZipArchive zip;
    ASSERT_EQ(zip.open(path), ZipArchive::Success);
    EXPECT_EQ(zip.entryCount(), 5);
    EXPECT_TRUE(ZipArchive::isFolderEntry(zip.entryName(1)));
    QStringList reported;
    zip.setProgress([&](int percent, const QString &archiveName, const QString &entryName) {
        // The two names fill %1 and %2 in one call, then the number takes the marker left, %3,
        // giving for example "test.001 lumbra 100".
        reported.append(QStringLiteral("%1 %2 %3").arg(archiveName, entryName).arg(percent));
    });
    ASSERT_EQ(zip.extractAll(target()), ZipArchive::Success);
    // The archive has no entry for help/; the folder must appear because a file lies in it.
    EXPECT_EQ(TreeOf(target()), (QStringList{"Models/", "Models/Vertical/", "Models/Vertical/index.html", "help/",
                                             "help/index.html", "lumbra"}));
    EXPECT_EQ(m_folder.read(QStringLiteral("target/help/index.html")), QByteArray("guida"));
    // The 0755 stored with the entry must reach the disk, while a file entry given no mode must
    // not become executable.
    EXPECT_TRUE(QFileInfo(target() + QStringLiteral("/lumbra")).isExecutable());
    EXPECT_FALSE(QFileInfo(target() + QStringLiteral("/help/index.html")).isExecutable());
    // Folder entries are made, not reported: each file from 0 to 100.
    EXPECT_EQ(reported, (QStringList{"test.001 Models/Vertical/index.html 0", "test.001 Models/Vertical/index.html 100",
                                     "test.001 help/index.html 0", "test.001 help/index.html 100",
                                     "test.001 lumbra 0", "test.001 lumbra 100"}));
    // Parents come before children, and help is listed although it was only implied by its file.
    // The target itself existed already, so it is absent.
    EXPECT_EQ(zip.createdFolders(), (QStringList{target() + "/Models", target() + "/Models/Vertical", target() + "/help"}));
    EXPECT_EQ(zip.writtenFiles().size(), 3);
}

TEST_F(ZipArchiveTest, HostileEntriesRefuseTheWholeArchiveBeforeAnythingIsWritten)
{
    const struct
    {
        const char *label;
        ZipEntry entry;
        int result;
    } cases[] = {
        {"climbs out", ZipEntry::file(QStringLiteral("../evil.sh"), "x"), ZipArchive::UnsafeEntry},
        {"climbs out in the middle", ZipEntry::file(QStringLiteral("Models/../../evil.sh"), "x"), ZipArchive::UnsafeEntry},
        {"absolute", ZipEntry::file(QStringLiteral("/tmp/evil.sh"), "x"), ZipArchive::UnsafeEntry},
        {"backslashes", ZipEntry::file(QStringLiteral("..\\evil.sh"), "x"), ZipArchive::UnsafeEntry},
        {"link", ZipEntry::link(QStringLiteral("Models/home"), "/root"), ZipArchive::LinkEntry},
    };
    for (const auto &c : cases) {
        // The harmless entry comes first on purpose: if entries were checked one by one while
        // extracting, first.txt would already be on disk when the bad one is met.
        const QString path = archive({ZipEntry::file(QStringLiteral("first.txt"), "first"), c.entry});
        // Makes sure the bad name is stored as given, so that the refusal below is really about
        // that name.
        EXPECT_TRUE(ZipInfoNames(path).contains(c.entry.name)) << c.label;
        ZipArchive zip;
        ASSERT_EQ(zip.open(path), ZipArchive::Success) << c.label;
        EXPECT_EQ(zip.extractAll(target()), c.result) << c.label;
        EXPECT_EQ(zip.lastResult(), c.result) << c.label;
        EXPECT_TRUE(TreeOf(target()).isEmpty()) << c.label;
        // The target lies directly in the fixture's folder, so both "../evil.sh" and
        // "Models/../../evil.sh" would land here.
        EXPECT_FALSE(QFileInfo::exists(m_folder.file(QStringLiteral("evil.sh")))) << c.label;
    }
}

TEST_F(ZipArchiveTest, FlatEntriesMustBePlainNames)
{
    const QString path = archive({ZipEntry::file(QStringLiteral("engine.js"), "js"),
                                  ZipEntry::file(QStringLiteral("sub/x.js"), "x"),
                                  ZipEntry::file(QStringLiteral(".."), "x"),
                                  ZipEntry::link(QStringLiteral("passwd"), "/etc/passwd")});
    ZipArchive zip;
    ASSERT_EQ(zip.open(path), ZipArchive::Success);
    EXPECT_EQ(zip.extractEntry(QStringLiteral("engine.js"), target()), ZipArchive::Success);
    // A name with a folder part is refused here even though it stays inside the target; extractAll
    // accepts such names.
    EXPECT_EQ(zip.extractEntry(QStringLiteral("sub/x.js"), target()), ZipArchive::UnsafeEntry);
    EXPECT_EQ(zip.extractEntry(QStringLiteral(".."), target()), ZipArchive::UnsafeEntry);
    EXPECT_EQ(zip.extractEntry(QStringLiteral("passwd"), target()), ZipArchive::LinkEntry);
    EXPECT_EQ(zip.extractEntry(QStringLiteral("none.js"), target()), ZipArchive::NoSuchEntry);
    EXPECT_EQ(TreeOf(target()), QStringList{"engine.js"});
}

TEST_F(ZipArchiveTest, NothingIsWrittenThroughALinkOnTheWay)
{
    TestFolder outside;
    // The entry's name is harmless; the danger is on disk, where Models already leads to another
    // folder. Calling target() first creates the folder the link is put in.
    QFile::link(outside.path(), target() + QStringLiteral("/Models"));
    const QString path = archive({ZipEntry::file(QStringLiteral("Models/index.html"), "x")});
    ZipArchive zip;
    ASSERT_EQ(zip.open(path), ZipArchive::Success);
    EXPECT_EQ(zip.extractAll(target()), ZipArchive::UnsafeEntry);
    EXPECT_TRUE(TreeOf(outside.path()).isEmpty());
}

TEST_F(ZipArchiveTest, AnInterruptedEntryLeavesNoFileBehind)
{
    // Big enough for progress to be reported between 0 and 100; the tiny files of the first test
    // report just those two values, and the callback would not throw.
    const QByteArray big(300 * 1024, 'b');
    const QString path = archive({ZipEntry::file(QStringLiteral("done.txt"), "whole"),
                                  ZipEntry::file(QStringLiteral("big.bin"), big)});
    QFile::remove(target() + QStringLiteral("/big.bin"));
    ZipArchive zip;
    ASSERT_EQ(zip.open(path), ZipArchive::Success);
    zip.setProgress([](int percent, const QString &, const QString &entryName) {
        if (entryName == QLatin1String("big.bin") && percent > 0 && percent < 100)
            throw Interrupted{};
    });
    EXPECT_THROW(zip.extractAll(target()), Interrupted);
    // The whole first file, nothing of the second: no empty file, no part left.
    EXPECT_EQ(TreeOf(target()), QStringList{"done.txt"});
}

TEST_F(ZipArchiveTest, AReplacedFileIsTheOldOneUntilTheNewOneIsWhole)
{
    m_folder.write(QStringLiteral("target/keep.txt"), "old");
    const QString path = archive({ZipEntry::file(QStringLiteral("keep.txt"), QByteArray(200 * 1024, 'n'))});
    ZipArchive zip;
    ASSERT_EQ(zip.open(path), ZipArchive::Success);
    zip.setProgress([&](int percent, const QString &, const QString &) {
        if (percent > 0 && percent < 100)
            throw Interrupted{};
    });
    EXPECT_THROW(zip.extractEntry(QStringLiteral("keep.txt"), target()), Interrupted);
    EXPECT_EQ(m_folder.read(QStringLiteral("target/keep.txt")), QByteArray("old"));
    // No partly written file may remain beside the old one either.
    EXPECT_EQ(TreeOf(target()), QStringList{"keep.txt"});
}

TEST_F(ZipArchiveTest, EachNameIsToldBeforeItIsWrittenAndAFullDiskIsToldApart)
{
    const QString path = archive({ZipEntry::folder(QStringLiteral("Models/")),
                                  ZipEntry::file(QStringLiteral("Models/a.html"), "a"),
                                  ZipEntry::file(QStringLiteral("Models/b.html"), "b")});
    const struct
    {
        const char *label;
        // An errno value, or 0 for no fault.
        int error;          // of writing b.html
        bool refuseB;       // the caller refuses b.html
        int result;
    } cases[] = {
        {"full disk", ENOSPC, false, ZipArchive::OutOfSpace},
        {"full quota", EDQUOT, false, ZipArchive::OutOfSpace},
        {"no right to write", EACCES, false, ZipArchive::CannotWrite},
        {"refused by the caller", 0, true, ZipArchive::Refused},
    };
    for (const auto &c : cases) {
        // Each case needs an empty target, or the files of the case before would break the check
        // that a name is announced before it exists.
        QDir(target()).removeRecursively();
        ZipArchive zip;
        ASSERT_EQ(zip.open(path), ZipArchive::Success);
        QStringList told;
        zip.setBeforeWrite([&](const QString &name, ZipArchive::Kind kind) {
            // Told while nothing of that name is there yet.
            EXPECT_FALSE(QFileInfo::exists(name)) << c.label;
            told.append((kind == ZipArchive::Kind::Folder ? QStringLiteral("folder ") : QStringLiteral("file "))
                        + QDir(target()).relativeFilePath(name));
            // Returning false refuses the name, which has been recorded by then, so b.html is in
            // the list in all four cases.
            return !(c.refuseB && name.endsWith(QStringLiteral("/b.html")));
        });
        // Lasts until the end of this pass and gives an error for b.html alone; the folder and
        // a.html are written normally.
        FileFaultScope fault([&](const QString &name) { return name.endsWith(QStringLiteral("/b.html")) ? c.error : 0; });
        EXPECT_EQ(zip.extractAll(target()), c.result) << c.label;
        EXPECT_EQ(told, (QStringList{"folder Models", "file Models/a.html", "file Models/b.html"})) << c.label;
        // What was written before the failure stays: extractAll does not undo finished entries.
        EXPECT_EQ(TreeOf(target()), (QStringList{"Models/", "Models/a.html"})) << c.label;
        // A refusal by the caller involves no system error, so there is no number or folder to
        // compare.
        if (c.error != 0) {
            EXPECT_EQ(zip.lastErrorNumber(), c.error) << c.label;
            EXPECT_EQ(zip.failedFolder(), target() + QStringLiteral("/Models")) << c.label;
        }
    }
}

TEST_F(ZipArchiveTest, AnArchiveThatIsNoArchiveCannotBeOpened)
{
    // Starts with the letters of a zip signature but has no zip structure behind them.
    const QString path = m_folder.write(QStringLiteral("broken.001"), "PK not really");
    ZipArchive zip;
    EXPECT_EQ(zip.open(path), ZipArchive::CannotOpen);
    // After a failed open, extraction must answer with a code of its own.
    EXPECT_EQ(zip.extractAll(target()), ZipArchive::NotOpen);
    EXPECT_EQ(zip.open(m_folder.file(QStringLiteral("missing.001"))), ZipArchive::CannotOpen);
}

} // namespace
