/*
 * Runs the file routines on real files in a test folder and checks the result, what is on disk
 * afterwards and the line left in the error log. The log, the error texts and the thrown errors
 * share one set of numbers, such as 53 for a missing file. Relative paths are tried through a
 * current folder that a scope object sets for the test. Several tests put a FIFO or a folder where
 * a regular file is expected, or a link where a folder walk must not follow it.
 */
#include "FileRoutines.h"

#include "AppError.h"
#include "AppFolders.h"
#include "Cp1252.h"
#include "CurrentFolder.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Worked out once when the program starts, so the tests share one value. Being a day old, it tells
// a copy that kept its source's time from a file written just now.
const QDateTime Yesterday = QDateTime::currentDateTime().addDays(-1).addMSecs(-123);

void setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    // The time can be set only through an open file. A failed ASSERT here ends the helper, not the
    // test that called it.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

QDateTime modified(const QString &path)
{
    return QFileInfo(path).lastModified();
}

// Root passes permission checks whatever the mode bits say, so a test that relies on a refused
// write has to skip.
bool runningAsRoot()
{
    return ::geteuid() == 0;
}

class FileRoutinesTest : public testing::Test
{
protected:
    // An old log would let expectLogged find lines from an earlier test and would spoil the checks
    // for an empty log.
    void SetUp() override { QFile::remove(AppFolders::errorLogPath()); }

    // Looks for the text anywhere in the log, so a caller may give a whole line or just its
    // beginning.
    void expectLogged(const QString &line)
    {
        EXPECT_TRUE(ErrorLogText().contains(line)) << "log lacks: " << line.toStdString() << "\nlog: "
                                              << ErrorLogText().toStdString();
    }

    TestFolder folder;
};

TEST_F(FileRoutinesTest, FileExistsOnlyForReadableRegularFiles)
{
    const QString file = folder.write(QStringLiteral("a.txt"), "x");
    QFile::link(file, folder.file(QStringLiteral("link.txt")));
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    // Opening a FIFO for reading normally waits for a writer, so a check that simply opened it
    // would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file(QStringLiteral("fifo"))).constData(), 0600), 0);
    CurrentFolderScope scope(folder.path());

    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(QStringLiteral("a.txt"))); // through the current folder
    EXPECT_TRUE(FileExists(QStringLiteral("link.txt")));
    EXPECT_FALSE(FileExists(QStringLiteral("missing.txt")));
    EXPECT_FALSE(FileExists(QStringLiteral("sub")));
    EXPECT_FALSE(FileExists(QStringLiteral("fifo")));
    EXPECT_FALSE(FileExists(QString()));
}

TEST_F(FileRoutinesTest, ClearReadOnlyMakesFileWritable)
{
    const QString file = folder.write(QStringLiteral("ro.txt"), "x");
    // Leaving the owner just the read permission sets up the read-only case. The second call below
    // meets a file that is already writable and the third a missing one; both count as success, as
    // there is nothing to clear.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    EXPECT_TRUE(ClearReadOnly(file));
    EXPECT_TRUE(QFile::permissions(file).testFlag(QFileDevice::WriteOwner));
    EXPECT_TRUE(ClearReadOnly(file));
    EXPECT_TRUE(ClearReadOnly(folder.file(QStringLiteral("missing.txt"))));
}

TEST_F(FileRoutinesTest, NameLCaseFileLowersOnlyTheFileName)
{
    folder.write(QStringLiteral("Images/Foto Uno.JPG"), "jpeg");
    // The folder Images keeps its capital letter; lowering the whole path would point to a folder
    // that does not exist here.
    NameLCaseFile(folder.file(QStringLiteral("Images/Foto Uno.JPG")));
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("Images/foto uno.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Images/Foto Uno.JPG"))));
    EXPECT_EQ(ErrorLogText(), QString());
}

TEST_F(FileRoutinesTest, NameLCaseFileNeverReplacesAnotherFile)
{
    // Both files can exist together where the file system tells upper from lower case. A plain
    // POSIX rename would replace logo.gif, so the routine has to notice the other file, report 58
    // and leave both contents alone.
    const QString upper = folder.write(QStringLiteral("Logo.GIF"), "new");
    const QString lower = folder.write(QStringLiteral("logo.gif"), "old");
    NameLCaseFile(upper);
    EXPECT_EQ(folder.read(lower), QByteArray("old"));
    EXPECT_EQ(folder.read(upper), QByteArray("new"));
    expectLogged(QStringLiteral("NameLCaseFile: ") + upper + QStringLiteral(": 58 (File already exists)."));
}

TEST_F(FileRoutinesTest, NameLCaseFileLogsMissingFile)
{
    const QString missing = folder.file(QStringLiteral("Missing.TXT"));
    NameLCaseFile(missing);
    expectLogged(QStringLiteral("NameLCaseFile: ") + missing + QStringLiteral(": 53 (File not found)."));
}

TEST_F(FileRoutinesTest, NameLCaseFileOfEmptyPathLeavesTheCurrentFolderAlone)
{
    QDir(folder.path()).mkdir(QStringLiteral("Site"));
    // An empty path can easily resolve to the current folder. That folder is called Site here, so
    // that a rename to lower case would be noticed.
    CurrentFolderScope scope(folder.file(QStringLiteral("Site")));
    NameLCaseFile(QString());
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("Site"))).isDir());
    expectLogged(QStringLiteral("NameLCaseFile: : 52 (Bad file name or number)."));
}

TEST_F(FileRoutinesTest, FileCopyExCopiesToLowerCaseNameKeepingTime)
{
    const QString source = folder.write(QStringLiteral("src/Foto.JPG"), "picture");
    setModified(source, Yesterday);
    QDir(folder.path()).mkdir(QStringLiteral("Out"));
    // The marker shows that a successful copy leaves the caller's error text alone instead of
    // clearing it.
    QString errorText = QStringLiteral("untouched");

    EXPECT_TRUE(FileCopyEx(source, folder.file(QStringLiteral("Out/Copia.JPG")), errorText));

    // Copia.JPG was asked for and copia.jpg is what appears, while the folder Out keeps its
    // capital letter.
    const QString copy = folder.file(QStringLiteral("Out/copia.jpg"));
    EXPECT_EQ(folder.read(copy), QByteArray("picture"));
    EXPECT_EQ(modified(copy), modified(source));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Out/Copia.JPG"))));
    EXPECT_EQ(errorText, QStringLiteral("untouched"));
}

TEST_F(FileRoutinesTest, FileCopyExLeavesIdenticalDestination)
{
    const QString source = folder.write(QStringLiteral("a.gif"), "AAAA");
    const QString destination = folder.write(QStringLiteral("out/a.gif"), "AAAA");
    setModified(source, Yesterday);
    // The step swaps Yesterday's milliseconds for 500: if they were 877, it would be 500 - 877 =
    // -377, which stays within the same second. The files then agree in content, length and whole
    // second, but need not agree to the millisecond.
    setModified(destination, Yesterday.addMSecs(500 - Yesterday.time().msec())); // same second
    const QDateTime before = modified(destination);
    QString errorText;

    EXPECT_TRUE(FileCopyEx(source, destination, errorText));
    // A copy would have given the destination the source's time, so the unchanged time shows that
    // it was skipped.
    EXPECT_EQ(modified(destination), before) << "nothing was copied";

    // The identical-file test looks at the lower-cased name the copy gets.
    EXPECT_TRUE(FileCopyEx(source, folder.file(QStringLiteral("out/A.GIF")), errorText));
    EXPECT_EQ(modified(destination), before);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("out/A.GIF"))));
}

TEST_F(FileRoutinesTest, FileCopyExReplacesADifferentFileOfTheSameLengthAndSecond)
{
    // Two pictures of one size saved within one second are still two pictures.
    const QString source = folder.write(QStringLiteral("a.gif"), "AAAA");
    // AABA differs from AAAA in one byte while length and whole second are equal, so nothing short
    // of comparing the contents can tell the two apart.
    const QString destination = folder.write(QStringLiteral("out/a.gif"), "AABA");
    setModified(source, Yesterday);
    setModified(destination, Yesterday.addMSecs(500 - Yesterday.time().msec()));
    QString errorText;

    EXPECT_TRUE(FileCopyEx(source, destination, errorText));
    EXPECT_EQ(folder.read(destination), QByteArray("AAAA"));
    EXPECT_EQ(modified(destination), modified(source));
}

TEST_F(FileRoutinesTest, FileCopyExReplacesDestinationOfOtherTimeOrLength)
{
    const QString source = folder.write(QStringLiteral("a.gif"), "AAAA");
    const QString older = folder.write(QStringLiteral("out1/a.gif"), "BBBB");
    const QString longer = folder.write(QStringLiteral("out2/a.gif"), "BBBBB");
    setModified(source, Yesterday);
    // The file older has the right length but a time five seconds off, and longer has the right
    // time but one byte more. Reading back four bytes from longer also shows that no tail of the
    // old file remains.
    setModified(older, Yesterday.addSecs(-5));
    setModified(longer, Yesterday);
    QString errorText;

    EXPECT_TRUE(FileCopyEx(source, older, errorText));
    EXPECT_TRUE(FileCopyEx(source, longer, errorText));
    EXPECT_EQ(folder.read(older), QByteArray("AAAA"));
    EXPECT_EQ(folder.read(longer), QByteArray("AAAA"));
}

TEST_F(FileRoutinesTest, FileCopyExFailureGivesNumberAndDescription)
{
    const QString source = folder.write(QStringLiteral("a.gif"), "AAAA");
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file(QStringLiteral("fifo"))).constData(), 0600), 0);
    struct Case
    {
        QString source;
        QString destination;
        QString errorText;
    };
    // A missing destination folder gives 76 and a missing source 53. A FIFO or a folder as source
    // gives 75, and an empty destination 52. The caller's text is the number, a colon, a blank and
    // the description.
    const Case cases[] = {
        {source, folder.file(QStringLiteral("missing/a.gif")), QStringLiteral("76: Path not found")},
        {folder.file(QStringLiteral("nothing.gif")), folder.file(QStringLiteral("b.gif")),
         QStringLiteral("53: File not found")},
        {folder.file(QStringLiteral("fifo")), folder.file(QStringLiteral("c.gif")),
         QStringLiteral("75: Path/File access error")},
        {folder.path(), folder.file(QStringLiteral("d.gif")), QStringLiteral("75: Path/File access error")},
        {source, QString(), QStringLiteral("52: Bad file name or number")},
    };
    for (const Case &c : cases) {
        QString errorText;
        EXPECT_FALSE(FileCopyEx(c.source, c.destination, errorText)) << c.source.toStdString();
        EXPECT_EQ(errorText, c.errorText) << c.source.toStdString();
        // The log puts the description in brackets, unlike the caller's text, so just the number
        // is reused: section turns "76: Path not found" into "76".
        expectLogged(QStringLiteral("FileCopyEx: ") + c.source + QStringLiteral(" -> ") + c.destination + QStringLiteral(": ")
                     + c.errorText.section(QStringLiteral(": "), 0, 0) + QStringLiteral(" ("));
    }
}

TEST_F(FileRoutinesTest, FileCopyExOntoReadOnlyDestinationFails)
{
    if (runningAsRoot())
        GTEST_SKIP() << "permissions do not bind root";
    const QString source = folder.write(QStringLiteral("a.gif"), "AAAA");
    // The contents differ in length, so the skip for identical files does not apply and the copy
    // has to face the read-only destination.
    const QString destination = folder.write(QStringLiteral("out/a.gif"), "B");
    QFile::setPermissions(destination, QFileDevice::ReadOwner);
    QString errorText;

    EXPECT_FALSE(FileCopyEx(source, destination, errorText));
    EXPECT_EQ(errorText, QStringLiteral("70: Permission denied"));
    expectLogged(QStringLiteral("FileCopyEx: ") + source + QStringLiteral(" -> ") + destination
                 + QStringLiteral(": 70 (Permission denied)."));
}

// Adds a source file that lies outside the folder group. FileUniqueCopy puts its copy in the
// current folder, so the tests make group current and first place there whatever files should
// compete for the name.
class FileUniqueCopyTest : public FileRoutinesTest
{
protected:
    void SetUp() override
    {
        // An overridden SetUp does not run by itself, and the base version clears the log that the
        // failure test expects to be empty.
        FileRoutinesTest::SetUp();
        source = folder.write(QStringLiteral("x/logo.gif"), "LOGO");
        setModified(source, Yesterday);
        QDir(folder.path()).mkdir(QStringLiteral("group"));
        group = folder.file(QStringLiteral("group"));
    }

    QString groupFile(const QString &name) const { return group + u'/' + name; }

    QString source;
    QString group;
};

TEST_F(FileUniqueCopyTest, CopiesUnderItsOwnNameIntoTheCurrentFolder)
{
    CurrentFolderScope scope(group);
    EXPECT_EQ(FileUniqueCopy(source), groupFile(QStringLiteral("logo.gif")));
    EXPECT_EQ(folder.read(groupFile(QStringLiteral("logo.gif"))), QByteArray("LOGO"));
    EXPECT_EQ(modified(groupFile(QStringLiteral("logo.gif"))), modified(source));
}

TEST_F(FileUniqueCopyTest, ReusesIdenticalNumberedCopy)
{
    folder.write(QStringLiteral("group/logo.gif"), "other content");
    const QString identical = folder.write(QStringLiteral("group/logo(1).gif"), "LOGO");
    // Content and time now both match the source, so logo(1).gif is taken as a copy already made.
    // The name logo.gif comes first but is passed over because its content differs.
    setModified(identical, Yesterday);
    CurrentFolderScope scope(group);

    EXPECT_EQ(FileUniqueCopy(source), identical);
    EXPECT_EQ(folder.read(identical), QByteArray("LOGO"));
    // Two files mean that no further numbered copy was added.
    EXPECT_EQ(QDir(group).entryList(QDir::Files).size(), 2);
}

TEST_F(FileUniqueCopyTest, ANumberedCopyOfOtherContentIsNoCopy)
{
    // Same length and time, other bytes: a file of its own, not the copy.
    const QString other = folder.write(QStringLiteral("group/logo.gif"), "LOGA");
    // LOGA and LOGO have equal length and time and differ in the last byte alone, so logo.gif
    // counts as taken and the copy gets number 1.
    setModified(other, Yesterday);
    CurrentFolderScope scope(group);

    EXPECT_EQ(FileUniqueCopy(source), groupFile(QStringLiteral("logo(1).gif")));
    EXPECT_EQ(folder.read(other), QByteArray("LOGA"));
    EXPECT_EQ(folder.read(groupFile(QStringLiteral("logo(1).gif"))), QByteArray("LOGO"));
}

TEST_F(FileUniqueCopyTest, TakesTheFirstFreeNumber)
{
    // Neither file holds the four bytes of LOGO, so logo.gif and logo(1).gif are both taken and
    // the count goes on to 2.
    folder.write(QStringLiteral("group/logo.gif"), "other");
    folder.write(QStringLiteral("group/logo(1).gif"), "other");
    CurrentFolderScope scope(group);

    EXPECT_EQ(FileUniqueCopy(source), groupFile(QStringLiteral("logo(2).gif")));
    EXPECT_EQ(folder.read(groupFile(QStringLiteral("logo(2).gif"))), QByteArray("LOGO"));
}

TEST_F(FileUniqueCopyTest, NameWithoutExtensionGetsNumberOnly)
{
    const QString plain = folder.write(QStringLiteral("x/README"), "text");
    // The number normally goes before the extension, as in logo(1).gif. README has none, so the
    // number ends the name.
    folder.write(QStringLiteral("group/README"), "other");
    CurrentFolderScope scope(group);
    EXPECT_EQ(FileUniqueCopy(plain), groupFile(QStringLiteral("README(1)")));
}

TEST_F(FileUniqueCopyTest, FailureIsLoggedAndGivesEmptyText)
{
    CurrentFolderScope scope(group);
    // An empty source gives up without a log line, while the missing file further down is logged
    // together with the destination worked out for it.
    EXPECT_EQ(FileUniqueCopy(QString()), QString());
    EXPECT_EQ(ErrorLogText(), QString());

    const QString missing = folder.file(QStringLiteral("x/none.gif"));
    EXPECT_EQ(FileUniqueCopy(missing), QString());
    expectLogged(QStringLiteral("FileUniqueCopy: ") + missing + QStringLiteral(" -> ") + groupFile(QStringLiteral("none.gif"))
                 + QStringLiteral(": 53 (File not found)."));
}

TEST_F(FileRoutinesTest, ReadStringFromFileDecodesWindows1252)
{
    // In Windows-1252 the byte E0 is à and 80 is €, whereas 81 has no character assigned and comes
    // through as U+0081. The line end is kept as it stands.
    const QString file = folder.write(QStringLiteral("page.html"), QByteArray("Citt\xe0 \x80 \x81\r\n"));
    EXPECT_EQ(ReadStringFromFile(file), QStringLiteral(u"Città € \u0081\r\n"));
    CurrentFolderScope scope(folder.path());
    EXPECT_EQ(ReadStringFromFile(QStringLiteral("page.html")).left(5), QStringLiteral(u"Città"));
}

TEST_F(FileRoutinesTest, ReadStringFromFileFailureIsLogged)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file(QStringLiteral("fifo"))).constData(), 0600), 0);
    const QString missing = folder.file(QStringLiteral("missing.txt"));
    EXPECT_EQ(ReadStringFromFile(missing), QString());
    expectLogged(QStringLiteral("ReadStringFromFile: ") + missing + QStringLiteral(": 53 (File not found)."));
    EXPECT_EQ(ReadStringFromFile(folder.file(QStringLiteral("fifo"))), QString()); // must not block
    EXPECT_EQ(ReadStringFromFile(folder.path()), QString());
    expectLogged(QStringLiteral("ReadStringFromFile: ") + folder.path() + QStringLiteral(": 75 (Path/File access error)."));
}

TEST_F(FileRoutinesTest, ReadFileStartGivesTheFirstBytesOfRegularFilesOnly)
{
    folder.write(QStringLiteral("movie.swf"), QByteArray("CWS\x0a rest of the file"));
    const QString shortFile = folder.write(QStringLiteral("short.bin"), "FW");
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file(QStringLiteral("fifo"))).constData(), 0600), 0);
    CurrentFolderScope scope(folder.path());

    EXPECT_EQ(ReadFileStart(QStringLiteral("movie.swf"), 3), QByteArray("CWS"));
    EXPECT_EQ(ReadFileStart(shortFile, 3), QByteArray("FW")) << "a shorter file gives what it has";
    // Turns the outcome into a number so that each case fits on one line. The result 0 stands for
    // no exception and fails the comparisons below, as the expected numbers are not zero.
    const auto errorOf = [](const QString &path) {
        try {
            ReadFileStart(path, 3);
        } catch (const AppError &e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(errorOf(QStringLiteral("missing.swf")), AppError::FileNotFound);
    EXPECT_EQ(errorOf(QStringLiteral("fifo")), AppError::PathFileAccessError) << "must not block";
    EXPECT_EQ(errorOf(folder.path()), AppError::PathFileAccessError);
    EXPECT_EQ(errorOf(QString()), AppError::BadFileName);
}

TEST_F(FileRoutinesTest, WriteFileFromStringReplacesFileAndEndsWithCrLf)
{
    // The hundred old bytes are more than the new text needs, so leftovers would show if the file
    // were not cut.
    const QString file = folder.write(QStringLiteral("page.html"), QByteArray(100, 'z'));
    EXPECT_TRUE(WriteFileFromString(file, QStringLiteral(u"<p>Città €</p>")));
    EXPECT_EQ(folder.read(file), QByteArray("<p>Citt\xe0 \x80</p>\r\n"));

    CurrentFolderScope scope(folder.path());
    // Empty text still gets its CR and LF, so the file is two bytes long and not empty.
    EXPECT_TRUE(WriteFileFromString(QStringLiteral("empty.txt"), QString()));
    EXPECT_EQ(folder.read(QStringLiteral("empty.txt")), QByteArray("\r\n"));
}

TEST_F(FileRoutinesTest, WriteFileFromStringNeverLosesCharactersSilently)
{
    const QString file = folder.file(QStringLiteral("page.html"));
    // The cup has no Windows-1252 code and becomes a question mark. The call still returns true,
    // so the log is where a caller's loss can be found.
    EXPECT_TRUE(WriteFileFromString(file, QString::fromUtf8("Città ☕")));
    EXPECT_EQ(folder.read(QStringLiteral("page.html")), QByteArray("Citt\xE0 ?\r\n"));
    expectLogged(QStringLiteral("WriteFileFromString: ") + file + QStringLiteral(": characters Windows-1252"));
}

TEST_F(FileRoutinesTest, WriteFileFromStringFailureIsLoggedWithoutPath)
{
    // A failure to write is logged with the routine's name and number alone; a path between them
    // would break the match with the expected text.
    EXPECT_FALSE(WriteFileFromString(folder.file(QStringLiteral("missing/page.html")), QStringLiteral("x")));
    expectLogged(QStringLiteral("WriteFileFromString: 76 (Path not found)."));
    EXPECT_FALSE(WriteFileFromString(folder.path(), QStringLiteral("x")));
    expectLogged(QStringLiteral("WriteFileFromString: 75 (Path/File access error)."));
}

TEST_F(FileRoutinesTest, CreatePathMakesEveryMissingFolder)
{
    QDir(folder.path()).mkdir(QStringLiteral("a"));
    folder.write(QStringLiteral("a/keep.txt"), "k");
    // Remembered to show that making nested folders does not leave another current folder behind.
    const QString before = CurrentFolder::path();
    ScriptedPrompter prompter;
    PrompterScope prompterScope(prompter);

    // The folder a exists already, so b and c are the ones made. The calls after it show that an
    // existing path, a closing slash and the root itself succeed as well.
    EXPECT_TRUE(CreatePath(folder.file(QStringLiteral("a/b/c"))));
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("a/b/c"))).isDir());
    EXPECT_TRUE(CreatePath(folder.file(QStringLiteral("a/b/c/"))));
    EXPECT_TRUE(CreatePath(QStringLiteral("/")));
    EXPECT_EQ(folder.read(QStringLiteral("a/keep.txt")), QByteArray("k"));
    EXPECT_EQ(CurrentFolder::path(), before);
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(ErrorLogText(), QString());
}

TEST_F(FileRoutinesTest, CreatePathFailureWarnsWithPathAndText10)
{
    // A regular file sits where a folder is needed, so nothing can be made beneath it, not even by
    // root.
    folder.write(QStringLiteral("a/file"), "in the way");
    ScriptedPrompter prompter;
    PrompterScope prompterScope(prompter);

    EXPECT_FALSE(CreatePath(folder.file(QStringLiteral("a/file/sub"))));

    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Warning);
    // The warning shows the path with a closing slash although it was passed without one, then two
    // carriage returns and the message.
    EXPECT_EQ(prompter.shown().first().text, folder.file(QStringLiteral("a/file/sub/"))
                                                 + QStringLiteral("\r\rErrore nella creazione della cartella."));
    expectLogged(QStringLiteral("CreatePath: 76 (Path not found)."));
}

// Why a folder could not be made, in the words a report shows beside it.
TEST_F(FileRoutinesTest, MakePathTellsTheCauseInWords)
{
    folder.write(QStringLiteral("a/file"), "in the way");
    struct Case
    {
        const char *name;
        QString path;
        QString cause;
    };
    const QString file = folder.file(QStringLiteral("a/file"));
    // Linux file systems commonly limit a name to 255 bytes, so one of 300 letters is refused.
    const QString tooLong = folder.file(QString(300, QLatin1Char('n')));
    // The first case asks for a folder two levels below a/file, and the cause names the file in
    // the way, not the path asked for. The second asks for that file's own path and gets the same
    // words. The relative path is refused with the words for a folder that does not exist.
    for (const Case &c : {Case{"a file on the way", file + QStringLiteral("/sito/res"),
                               QStringLiteral("al posto della cartella ") + file + QStringLiteral(" c'è un file")},
                          Case{"a file in its place", file, QStringLiteral("al posto della cartella ") + file
                                                                 + QStringLiteral(" c'è un file")},
                          Case{"a name too long", tooLong, QStringLiteral("il nome del file non è valido")},
                          Case{"no full path", QStringLiteral("sito/res"), QStringLiteral("la cartella non esiste")}}) {
        // MakePath hands back the failure, and an empty optional means success, as the end of this
        // test checks. While the cause varies, the warning has one form: the path asked for, a
        // slash and the message.
        const std::optional<PathFailure> failure = MakePath(c.path);
        ASSERT_TRUE(failure.has_value()) << c.name;
        EXPECT_EQ(failure->cause, c.cause) << c.name;
        EXPECT_EQ(failure->warning, c.path + QStringLiteral("/\r\rErrore nella creazione della cartella.")) << c.name;
    }
    EXPECT_FALSE(MakePath(folder.file(QStringLiteral("a/nuova"))).has_value());
}

TEST_F(FileRoutinesTest, CreatePathOfABlankPathFailsWithText10)
{
    ScriptedPrompter prompter;
    PrompterScope prompterScope(prompter);
    for (const QString &blank : {QString(), QStringLiteral("   ")}) {
        // Both records are emptied in each round; otherwise the first round's log line would
        // satisfy the second round's check, and two warnings would be counted.
        QFile::remove(AppFolders::errorLogPath());
        prompter.clear();
        EXPECT_FALSE(CreatePath(blank));
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown().first().icon, Prompter::Icon::Warning);
        EXPECT_EQ(prompter.shown().first().text, QStringLiteral("Errore nella creazione della cartella."))
            << "no folder to name before the text";
        expectLogged(QStringLiteral("CreatePath: 76 (Path not found)."));
    }
}

TEST_F(FileRoutinesTest, CreatePathRefusesRelativePath)
{
    ScriptedPrompter prompter;
    PrompterScope prompterScope(prompter);
    CurrentFolderScope scope(folder.path());

    // The current folder could hold rel/sub, so the refusal has to come from the path being
    // relative. The next check shows that the first part was not made either.
    EXPECT_FALSE(CreatePath(QStringLiteral("rel/sub")));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("rel"))));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(prompter.shown().first().text.startsWith(QStringLiteral("rel/sub/\r\r")));
    expectLogged(QStringLiteral("CreatePath: "));
}

class EmptyFolderTest : public FileRoutinesTest
{
protected:
    void SetUp() override
    {
        FileRoutinesTest::SetUp();
        // Just names the folder; it comes into being when a test writes files below it.
        target = folder.file(QStringLiteral("temp"));
        // Lies beside the target and is what the links point to, so a deletion that followed a
        // link would be noticed here.
        folder.write(QStringLiteral("outside/precious.txt"), "keep");
    }
    bool isEmptyFolder() const
    {
        // Hidden is needed to list names that start with a dot, and System to list broken links;
        // without these flags such leftovers would pass as an empty folder.
        return QFileInfo(target).isDir()
            && QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
    }
    QString target;
};

TEST_F(EmptyFolderTest, DeletesFilesAndSubFoldersWithoutFollowingLinks)
{
    folder.write(QStringLiteral("temp/index.html"), "x");
    folder.write(QStringLiteral("temp/.hidden"), "x");
    folder.write(QStringLiteral("temp/images/a.gif"), "x");
    // One link lies in a sub-folder and one at the top, as at both levels the link itself must go
    // and its target stay.
    QFile::link(folder.file(QStringLiteral("outside")), folder.file(QStringLiteral("temp/images/linked")));
    QFile::link(folder.file(QStringLiteral("outside")), folder.file(QStringLiteral("temp/linked")));

    EmptyFolder(target, false);

    EXPECT_TRUE(isEmptyFolder());
    EXPECT_EQ(folder.read(QStringLiteral("outside/precious.txt")), QByteArray("keep"));
    EXPECT_EQ(ErrorLogText(), QString());
}

TEST_F(EmptyFolderTest, EmptiesFolderHoldingOnlySubFolders)
{
    // No file lies directly in temp, so a routine that stopped on finding no files at the top
    // would leave res and images behind.
    folder.write(QStringLiteral("temp/res/engine.js"), "x");
    QDir(target).mkdir(QStringLiteral("images"));
    EmptyFolder(target, false);
    EXPECT_TRUE(isEmptyFolder());
}

TEST_F(EmptyFolderTest, RecycleBinMeansTheTrash)
{
    folder.write(QStringLiteral("temp/old.html"), "x");
    // On Linux desktops the trash lies in Trash/files below XDG_DATA_HOME. Finding the file there
    // tells moving it to the trash from deleting it, which would leave the folder just as empty.
    EmptyFolder(target, true);
    EXPECT_TRUE(isEmptyFolder());
    EXPECT_TRUE(QFileInfo::exists(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files/old.html")));
}

TEST_F(EmptyFolderTest, RefusedFoldersAreLeftAlone)
{
    folder.write(QStringLiteral("temp/a.txt"), "x");
    // The link leads to temp, so a.txt bears witness for the relative path and for the link alike.
    QFile::link(target, folder.file(QStringLiteral("link")));
    const QString homeFile = QDir::homePath() + QStringLiteral("/keep-me.txt");
    QFile home(homeFile);
    // Creates an empty file in the home folder, which must still be there after both forms of the
    // home path, with and without a closing slash, were turned down.
    ASSERT_TRUE(home.open(QIODevice::WriteOnly));
    home.close();
    CurrentFolderScope scope(folder.path());

    EmptyFolder(QStringLiteral("temp"), false);          // relative
    EmptyFolder(folder.file(QStringLiteral("link")), false); // a link to a folder
    EmptyFolder(QString(), false);
    EmptyFolder(QStringLiteral("   "), false);
    EmptyFolder(QDir::homePath(), false);
    EmptyFolder(QDir::homePath() + QStringLiteral("/"), false);
    EmptyFolder(folder.file(QStringLiteral("missing")), false);

    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("temp/a.txt"))));
    EXPECT_TRUE(QFileInfo::exists(homeFile));
    // Refusing is silent: neither the blank paths nor the missing folder leaves a line in the log.
    EXPECT_EQ(ErrorLogText(), QString());
}

TEST_F(FileRoutinesTest, CountFilesAddsFilesOfEveryLevel)
{
    // Five files should count: index.html, main.css, engine.js, c.gif and .hidden. The folder
    // named empty adds nothing, and neither does the link.
    folder.write(QStringLiteral("site/index.html"), "x");
    folder.write(QStringLiteral("site/res/main.css"), "x");
    folder.write(QStringLiteral("site/res/engine.js"), "x");
    folder.write(QStringLiteral("site/images/a/b/c.gif"), "x");
    folder.write(QStringLiteral("site/.hidden"), "x");
    QDir(folder.path()).mkpath(QStringLiteral("site/empty"));
    // A link back up would loop forever if it were followed.
    QFile::link(folder.file(QStringLiteral("site")), folder.file(QStringLiteral("site/images/loop")));

    qint64 count = 40000; // beyond the old 16-bit counter
    // The routine adds to the caller's number instead of setting it, so 40000 becomes 40005. A
    // caller who wants a plain count has to start from zero, as the relative case below does.
    CountFiles(folder.file(QStringLiteral("site")), count);
    EXPECT_EQ(count, 40000 + 5);

    CurrentFolderScope scope(folder.path());
    qint64 relative = 0;
    CountFiles(QStringLiteral("site/res"), relative);
    EXPECT_EQ(relative, 2);
}

} // namespace
