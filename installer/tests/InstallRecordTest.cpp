/*
 * Pins the uninstall record, vkdUninst.dat, both as raw text on the disk and as
 * InstallRecord::read() gives it back. Tests work in a sandbox home: they make the installation
 * folder, start a record, add names and compare lines with parsed contents. The record grows by
 * appended lines: start() writes an incomplete state, which a later complete line overrides. Names
 * are checked when added and again when read, so append() can plant lines that the add methods
 * would refuse.
 */
#include "FileFaults.h"
#include "InstallRecord.h"
#include "SetupTestSupport.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

class InstallRecordTest : public testing::Test
{
protected:
    QString folder() const { return m_sandbox.home() + QStringLiteral("/Lumbra"); }
    // A record that cannot be opened gives empty bytes, so a missing file and an empty one look
    // the same here.
    QByteArray text() const
    {
        QFile file(folder() + QStringLiteral("/vkdUninst.dat"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Writes past InstallRecord, as a crash or another program would. A failed ASSERT_TRUE ends
    // this helper, not the test that called it.
    void append(const QByteArray &bytes) const
    {
        QFile file(folder() + QStringLiteral("/vkdUninst.dat"));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(bytes);
    }

    SetupSandbox m_sandbox;
};

TEST_F(InstallRecordTest, NamesWhatTheInstallationMakesAndWhetherItFinished)
{
    QDir().mkpath(folder());
    {
        // Lives in its own block, so the record object is gone before the raw file is compared.
        InstallRecord record(folder());
        ASSERT_TRUE(record.start());
        EXPECT_FALSE(InstallRecord::read(folder())->complete);
        EXPECT_TRUE(record.addFolder(folder() + QStringLiteral("/Models")));
        EXPECT_TRUE(record.addFile(folder() + QStringLiteral("/Models/index.html")));
        EXPECT_TRUE(record.addMadeFolder(m_sandbox.home() + QStringLiteral("/Programmi")));
        // A file elsewhere is not one of the folder's; one of the system folder goes by its name.
        EXPECT_TRUE(record.addFile(m_sandbox.home() + QStringLiteral("/.local/lib/vkdsetup")));
        EXPECT_TRUE(record.addSystemFile(QStringLiteral("vkdsetup")));
        EXPECT_TRUE(record.markComplete());
    }
    // Names inside the folder are stored relative to it, a made folder by its full path and a
    // system file by its plain name. The file under .local/lib was accepted with true but leaves
    // no line.
    EXPECT_EQ(text(), QByteArray("vkdSetup uninstall record 1\nstate incomplete\nfolder Models\n"
                                 "file Models/index.html\nmade ")
                          + m_sandbox.home().toUtf8() + "/Programmi\nsystem-file vkdsetup\nstate complete\n");
    const std::optional<InstallRecord::Contents> contents = InstallRecord::read(folder());
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->folders, QStringList{"Models"});
    EXPECT_EQ(contents->files, QStringList{"Models/index.html"});
    EXPECT_EQ(contents->madeFolders, QStringList{m_sandbox.home() + "/Programmi"});
    EXPECT_EQ(contents->systemFiles, QStringList{"vkdsetup"});
    EXPECT_TRUE(contents->complete);
}

TEST_F(InstallRecordTest, ALineACrashCutShortIsDroppedAndCutOffWhenTheNextRunCarriesOn)
{
    QDir().mkpath(folder());
    {
        InstallRecord record(folder());
        ASSERT_TRUE(record.start());
        ASSERT_TRUE(record.addFile(folder() + QStringLiteral("/lumbra")));
    }
    // There is no line break at the end, which marks the line as cut short: read() drops it, and
    // start() cuts it off before appending.
    append("file Models/inde");
    EXPECT_EQ(InstallRecord::read(folder())->files, QStringList{"lumbra"});
    InstallRecord again(folder());
    ASSERT_TRUE(again.start());
    ASSERT_TRUE(again.addFile(folder() + QStringLiteral("/Models/index.html")));
    // The incomplete state appears twice, since the second start() appends its own after the lines
    // it kept.
    EXPECT_EQ(text(), QByteArray("vkdSetup uninstall record 1\nstate incomplete\nfile lumbra\nstate incomplete\n"
                                 "file Models/index.html\n"));
}

TEST_F(InstallRecordTest, WhatCannotBeRecordedIsRefusedAndLeavesTheRecordWhole)
{
    QDir().mkpath(folder());
    InstallRecord record(folder());
    ASSERT_TRUE(record.start());
    // Kept to compare with after the refusals, so that a refusal which leaves half a line behind
    // is caught.
    const QByteArray before = text();
    {
        FileFaultScope full(
            [](const QString &path) { return path.endsWith(QStringLiteral("vkdUninst.dat")) ? ENOSPC : 0; });
        EXPECT_FALSE(record.addFile(folder() + QStringLiteral("/lumbra")));
        EXPECT_EQ(record.error(), ENOSPC);
        EXPECT_EQ(record.errorName(), QStringLiteral("ENOSPC"));
    }
    EXPECT_FALSE(record.addFile(folder() + QStringLiteral("/two\nlines")));
    // Folders made outside must be folders of their own, never the home folder or above it.
    for (const QString &refused : {QStringLiteral("/"), m_sandbox.home(), QFileInfo(m_sandbox.home()).path(),
                                   QStringLiteral("relative")})
        EXPECT_FALSE(record.addMadeFolder(refused)) << refused.toStdString();
    // Files of the system folder are plain names, nothing above or below it.
    for (const QString &refused : {QStringLiteral("../.bashrc"), QStringLiteral("sub/lib.so"), QStringLiteral(".."),
                                   QString()})
        EXPECT_FALSE(record.addSystemFile(refused)) << refused.toStdString();
    EXPECT_EQ(text(), before);
    // Nor are such lines taken from a record someone changed.
    append("made /\nmade " + m_sandbox.home().toUtf8()
           + "\nfile ../../outside\nfolder /etc\nsystem-file ../.bashrc\nsystem-file /etc/passwd\n");
    const std::optional<InstallRecord::Contents> contents = InstallRecord::read(folder());
    EXPECT_TRUE(contents->madeFolders.isEmpty() && contents->files.isEmpty() && contents->folders.isEmpty()
                && contents->systemFiles.isEmpty());
}

TEST_F(InstallRecordTest, ARecordThatIsALinkOrNotOursIsNone)
{
    QDir().mkpath(folder());
    TestFolder elsewhere;
    const QString target = elsewhere.write(QStringLiteral("record"), "vkdSetup uninstall record 1\nfile lumbra\n");
    // The link's target begins like a genuine record, so it is the link itself that read() and
    // start() refuse.
    ASSERT_TRUE(QFile::link(target, folder() + QStringLiteral("/vkdUninst.dat")));
    EXPECT_FALSE(InstallRecord::read(folder()));
    InstallRecord record(folder());
    EXPECT_FALSE(record.start());
    QFile::remove(folder() + QStringLiteral("/vkdUninst.dat"));
    // With the link removed, this makes a plain file whose first line is not the record's header.
    append("my own notes\n");
    EXPECT_FALSE(InstallRecord::read(folder()));
}

} // namespace
