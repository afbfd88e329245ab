#include "MimeCoding.h"

#include <QFile>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

struct Case
{
    QByteArray input;
    QByteArray expected;
};

} // namespace

TEST(DecodeQuotedPrintableTest, DecodesEscapesAndSoftLineBreaks)
{
    const Case cases[] = {
        {"=41=42", "AB"},
        {"=e9=E9", "\xE9\xE9"},
        {"caf=E9 =\r\nbar\r\n", "caf\xE9 bar\r\n"},
        {"a=\nb", "ab"},
        {"a=\rb", "ab"},
        {"a=\r\n", "a"},
        // A truncated escape at the very end is dropped.
        {"abc=4", "abc"},
        {"abc=", "abc"},
        // An "=" without two hexadecimal digits is no escape: it stays, and
        // so does what follows it.
        {"=ZZ", "=ZZ"},
        {"a=4G=41", "a=4GA"},
        {"a = b", "a = b"},
        // "_" is a space only in encoded words.
        {"a_b", "a_b"},
        {QByteArray("=00\x80", 4), QByteArray("\0\x80", 2)},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecodeQuotedPrintable(c.input), c.expected) << c.input.toStdString();
}

TEST(DecodeQEncodedWordTest, UnderscoreIsASpace)
{
    EXPECT_EQ(DecodeQEncodedWord("caf=E9_au_lait"), "caf\xE9 au lait");
    EXPECT_EQ(DecodeQEncodedWord("=5F_"), "_ ");
}

TEST(GetContentTypeOfFileTest, LooksUpTheExtensionOnly)
{
    const Case cases[] = {
        {"a.pdf", "application/pdf"},
        {"A.PDF", "application/pdf"},
        {"x.gif", "image/gif"},
        {"notes.txt", "text/plain"},
        {"archive.tar.gz", "application/gzip"},
        // No extension, or one the table does not know.
        {"README", "application/octet-stream"},
        {"Makefile", "application/octet-stream"},
        {"a.", "application/octet-stream"},
        {"a.qqzzunknown", "application/octet-stream"},
        {"", "application/octet-stream"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetContentTypeOfFile(c.input), c.expected) << c.input.toStdString();
}

// The table read once from the system's glob list answers as the system's
// MIME database does, for every extension the list names, in both cases,
// the patterns with wildcards and the case-sensitive ones included.
TEST(GetContentTypeOfFileTest, AgreesWithTheSystemMimeDatabase)
{
    const QStringList globFiles =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("mime/globs2"));
    if (globFiles.isEmpty())
        GTEST_SKIP() << "no shared MIME glob list on this system";
    QSet<QByteArray> extensions = {"1", "9", "anim3", "animj", "txt~", "c", "C", "Z", "z", "PDF", "Pdf", "ts", "m"};
    for (const QString &path : globFiles) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(':');
            if (fields.size() >= 3 && fields[2].startsWith("*.")) {
                extensions.insert(fields[2].mid(2));
                extensions.insert(fields[2].mid(2).toUpper());
            }
        }
    }
    const QMimeDatabase database;
    int disagreements = 0;
    for (const QByteArray &extension : extensions) {
        // Only what follows the last dot counts ("gz" of "tar.gz").
        const QByteArray last = extension.mid(extension.lastIndexOf('.') + 1);
        const QMimeType type =
            database.mimeTypeForFile(QString::fromLatin1("file." + last), QMimeDatabase::MatchExtension);
        const QByteArray expected = type.isDefault() ? QByteArray("application/octet-stream") : type.name().toLatin1();
        const QByteArray actual = GetContentTypeOfFile("name." + extension);
        if (actual != expected && ++disagreements <= 20)
            ADD_FAILURE() << extension.toStdString() << ": " << actual.toStdString() << " instead of "
                          << expected.toStdString();
    }
    EXPECT_EQ(disagreements, 0);
}
