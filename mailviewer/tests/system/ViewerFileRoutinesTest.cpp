/*
 * Tests helpers for text and files: filling environment variables into paths, turning a mail
 * subject into a file name, and measuring files. Most text checks are table rows of a name, an
 * input and the expected text, and the name is printed when a row fails. The path tests set their
 * variables before the first expansion and keep them in scope until the last.
 */
#include "ViewerFileRoutines.h"
#include "EnvironmentVariable.h"
#include "TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct TextCase
{
    const char *name;
    QString input;
    QString expected;
};

} // namespace

TEST(ExpandEnvVars, ReplacesReferencesToSetVariables)
{
    const EnvironmentVariable userProfile("USERPROFILE", "C:\\Users\\u1");
    const EnvironmentVariable systemRoot("SystemRoot", "C:\\WINDOWS");
    const EnvironmentVariable shortValue("ROZ_SHORT", "S");
    const EnvironmentVariable longValue("ROZ_LONG", "a much longer value");
    const EnvironmentVariable emptyValue("ROZ_EMPTY", "");
    // Lets the folder in C:\Temp\x match a variable name, letter case aside; with TEMP unset that
    // row would prove nothing.
    const EnvironmentVariable temporary("TEMP", "/tmp/t");
    // Replacing %ROZ_SHORT% shrinks the text by 10 characters and %ROZ_LONG% lengthens it by 9, so
    // a position found before a replacement is wrong after it. Both orders are tried.
    const TextCase cases[] = {
        {"percent form", "%USERPROFILE%\\Local Settings", "C:\\Users\\u1\\Local Settings"},
        {"any letter case", "%UserProfile%\\x", "C:\\Users\\u1\\x"},
        {"second reference after a longer value", "%ROZ_SHORT%-%ROZ_LONG%-end", "S-a much longer value-end"},
        {"first reference lengthens the path", "%ROZ_LONG%/%ROZ_SHORT%", "a much longer value/S"},
        {"root form", "\\SystemRoot\\System32", "C:\\WINDOWS\\System32"},
        {"root form alone", "\\systemroot", "C:\\WINDOWS"},
        {"a folder named like a variable stays", "C:\\Temp\\x", "C:\\Temp\\x"},
        {"root form needs the whole name", "\\SystemRootX\\y", "\\SystemRootX\\y"},
        {"only the first reference of a variable", "%ROZ_SHORT%%ROZ_SHORT%", "S%ROZ_SHORT%"},
        {"empty value", "[%ROZ_EMPTY%]", "[]"},
        {"unset variable stays", "%ROZ_NOT_SET%\\x", "%ROZ_NOT_SET%\\x"},
        {"nothing to expand", "plain", "plain"},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(ExpandEnvVars(c.input), c.expected) << c.name;
}

TEST(ExpandEnvVars, ReadsTheWholeEnvironmentAndCutsNothing)
{
    // Far past the first 4096 characters of the environment and a long path.
    const QByteArray filler(5000, 'f');
    const EnvironmentVariable fillerValue("ROZ_FILLER", filler);
    const EnvironmentVariable late("ROZ_LATE", "late");
    const QString tail(3000, QLatin1Char('t'));
    EXPECT_EQ(ExpandEnvVars("%ROZ_LATE%/" + tail), "late/" + tail);
    EXPECT_EQ(ExpandEnvVars("%ROZ_FILLER%").size(), 5000);
}

TEST(ValidFileName, MakesASubjectFitToNameAFile)
{
    // Characters are replaced one for one, so ten become ten blanks, and blanks at the end stay.
    // Leading full stops have to go before the others are replaced, or ..hidden.eml would begin
    // with two blanks.
    const TextCase cases[] = {
        {"unsafe characters become blanks", "Re: Fwd! 50% off?", "Re  Fwd  50  off "},
        {"all ten", "!\"%'*./:?\\", "          "},
        {"angle brackets and bar stay", "<a|b>", "<a|b>"},
        {"control characters go", QStringLiteral("a\tb\r\nc\x01\x7f" "d\u0085e"), "abcde"},
        {"leading full stops go", "..hidden.eml", "hidden eml"},
        {"letters stay", QStringLiteral("Caf\u00e9 \u65e5\u672c"), QStringLiteral("Caf\u00e9 \u65e5\u672c")},
        {"empty", "", ""},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(ValidFileName(c.input), c.expected) << c.name;
}

TEST(ValidFileName, CutsAtTwoHundredBytesBetweenCharacters)
{
    EXPECT_EQ(ValidFileName(QString(300, QLatin1Char('a'))).size(), MaxFileNameBytes);
    // Two-byte characters: 100 fit exactly; a third byte would split one.
    EXPECT_EQ(ValidFileName(QString(150, QChar(0x00e9))), QString(100, QChar(0x00e9)));
    // 1 + 99 * 2 = 199; one more character would end at byte 201.
    EXPECT_EQ(ValidFileName("a" + QString(150, QChar(0x00e9))).toUtf8().size(), 199);
    // Four-byte characters (two UTF-16 units) are never split.
    QString faces;
    for (int i = 0; i < 60; ++i)
        faces += QStringLiteral("\U0001F600");
    const QString cut = ValidFileName("ab" + faces);
    // 49 faces end at byte 198 and a 50th would need 202.
    EXPECT_EQ(cut.toUtf8().size(), 2 + 49 * 4);
    EXPECT_FALSE(cut.back().isHighSurrogate());
}

TEST(FileSizeOf, GivesTheSizeOfFilesOnly)
{
    TestFolder dir;
    EXPECT_EQ(FileSizeOf(dir.write("three.bin", "abc")), 3);
    EXPECT_EQ(FileSizeOf(dir.write("empty.bin", "")), 0);
    // -1 tells a path that is no file from an empty file, which gives 0.
    EXPECT_EQ(FileSizeOf(dir.path()), -1);
    EXPECT_EQ(FileSizeOf(dir.file("missing")), -1);
    EXPECT_EQ(FileSizeOf(""), -1);

    // Sparse: 3 GB of size without 3 GB of disk.
    QFile big(dir.file("big.bin"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 3 * 2^30 bytes is above the largest signed 32-bit number, 2147483647, so a size kept in 32
    // signed bits would come out wrong.
    ASSERT_TRUE(big.resize(3221225472LL));
    big.close();
    EXPECT_EQ(FileSizeOf(big.fileName()), 3221225472LL);
}
