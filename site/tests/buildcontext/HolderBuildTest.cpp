// A holder's record of its last build tells a Test whether a file the last
// Test took changed on disk since: by its size alone, by its modification
// time alone, or by being gone or come.

#include "HolderBuild.h"
#include "QStringPrinter.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QDateTime Saved = QDateTime::fromSecsSinceEpoch(1'700'000'000);

// path written with content and given the modification time at.
void WriteAt(const QString &path, const QByteArray &content, const QDateTime &at)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content), content.size());
    // Written before the time is set, not when the file closes.
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(at, QFileDevice::FileModificationTime));
}

struct FileCase
{
    const char *name;
    // Whether the file is there when the Test takes it.
    bool thereAtTest;
    std::function<void(const QString &path)> afterwards;
    bool changed;
};

TEST(HolderBuild, AFileChangedBySizeTimeOrPresenceIsChanged)
{
    const FileCase cases[] = {
        {"Untouched", true, [](const QString &) {}, false},
        {"WrittenAgainAlike", true, [](const QString &path) { WriteAt(path, "foto-uno", Saved); }, false},
        {"SameSizeLater", true, [](const QString &path) { WriteAt(path, "foto-due", Saved.addSecs(60)); }, true},
        {"OtherSizeSameTime", true, [](const QString &path) { WriteAt(path, "foto-tre!", Saved); }, true},
        {"Removed", true, [](const QString &path) { QFile::remove(path); }, true},
        {"StillMissing", false, [](const QString &) {}, false},
        {"WrittenSince", false, [](const QString &path) { WriteAt(path, "foto-uno", Saved); }, true},
    };
    for (const FileCase &c : cases) {
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("foto.png"));
        if (c.thereAtTest)
            WriteAt(path, "foto-uno", Saved);
        HolderBuild build;
        build.Start(true);
        build.AddFile(path);

        c.afterwards(path);

        EXPECT_EQ(build.FilesChanged(), c.changed) << c.name;
    }
}

// Only a Test's files tell what the Test folder was made from: a build
// that is no Test gives the rows anew and leaves the files alone.
TEST(HolderBuild, OnlyATestTakesItsFilesAnew)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("foto.png"));
    WriteAt(path, "foto-uno", Saved);
    HolderBuild build;
    BuildContext test(folder.path(), BuildContext::Kind::Test);
    {
        const BuildContext::Recording recording(test, build);
        test.noteSourceFile(path);
        test.addWarning(BuildContext::WarningKind::ObjectFile, path, QStringLiteral("vecchia"));
    }
    WriteAt(path, "foto-due", Saved.addSecs(60));

    BuildContext exported(folder.path(), BuildContext::Kind::Export);
    {
        const BuildContext::Recording recording(exported, build);
        exported.noteSourceFile(path);
    }

    EXPECT_TRUE(build.FilesChanged()) << "the Test folder still holds what the first version made";
    EXPECT_TRUE(build.Rows().isEmpty()) << "the export's markup gave no row";
}

// A holder a Test keeps leaves its pages in the Test folder, and the faces
// of the fonts they name stay with them: those the last Test's pages named,
// not an export's since.
TEST(HolderBuild, AHolderKeptKeepsTheFontsItsLastTestsPagesName)
{
    TestFolder folder;
    HolderBuild build;
    BuildContext test(folder.path(), BuildContext::Kind::Test);
    {
        const BuildContext::Recording recording(test, build);
        ASSERT_TRUE(test.writeTextFile(QStringLiteral("ss_pg001.html"), QStringLiteral("<p style=\"font:8pt Verdana\">")));
    }
    TestFolder exportFolder;
    BuildContext exported(exportFolder.path(), BuildContext::Kind::Export);
    {
        const BuildContext::Recording recording(exported, build);
        ASSERT_TRUE(exported.writeTextFile(QStringLiteral("ss_pg001.html"), QStringLiteral("<p style=\"font:8pt Arial\">")));
    }

    BuildContext next(folder.path(), BuildContext::Kind::Test);
    build.GiveAgain(next);
    EXPECT_EQ(next.webFonts().families(), QStringList{QStringLiteral("Verdana")});
}

} // namespace
