#include "MimeCoding.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct Case
{
    QByteArray input;
    QByteArray expected;
};

// A MIME database of a folder of the user's and one of the system's.
struct MadeUpDatabase
{
    const char *userGlobs;
    const char *userAliases;
    const char *systemGlobs;
    const char *systemAliases;
};

// Writes a file of the folder's MIME database; false when it cannot.
bool writeMimeFile(const QString &folder, const char *name, const char *text)
{
    QDir().mkpath(folder + QStringLiteral("/mime"));
    QFile file(folder + QStringLiteral("/mime/") + QLatin1String(name));
    return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text));
}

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

TEST(GetContentTypeOfFileTest, NamesATypeAsTheDatabaseDoesNotByAnAlias)
{
    // A package may declare its globs under an alias of a type, as GNOME's
    // keyring does ("application/x-pkcs12", "application/x-x509-ca-cert"):
    // the type is named as the database names it all the same.  The table
    // is read once a process: it is read in a process of its own, from a
    // made-up database alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The system's list as it stands with the keyring's types, where each
    // package calls the other's name for PKCS#12 its alias.
    const MadeUpDatabase database = {
        "50:application/x-made-up-old:*.old\n",
        "application/x-made-up-old application/x-made-up-user\n",
        "75:application/x-pkcs12:*.p12\n50:application/pkcs12:*.p12\n"
        "50:application/x-x509-ca-cert:*.der\n"
        "50:application/x-x509-ca-cert:*.pem\n50:application/x-pem-file:*.pem\n"
        "50:text/plain:*.txt\n",
        "# a comment\napplication/pkcs12 application/x-pkcs12\napplication/x-pkcs12 application/pkcs12\n"
        "application/x-x509-ca-cert application/pkix-cert\n"
        "application/x-made-up-old application/x-made-up-system\n",
    };
    const Case cases[] = {
        // An alias is resolved once, not followed round.
        {"a.p12", "application/pkcs12"},
        {"A.P12", "application/pkcs12"},
        {"a.der", "application/pkix-cert"},
        // Of equal weights the first name as listed wins, then it is
        // resolved: resolved first, "application/pkix-cert" would win.
        {"a.pem", "application/x-pem-file"},
        {"a.txt", "text/plain"},
        // The user's folder comes first.
        {"a.old", "application/x-made-up-user"},
        {"a.pdf", "application/octet-stream"},
    };
    EXPECT_EXIT(
        {
            int wrong = 0;
            {
                QTemporaryDir folders;
                const QString user = folders.filePath(QStringLiteral("user"));
                const QString system = folders.filePath(QStringLiteral("system"));
                if (!writeMimeFile(user, "globs2", database.userGlobs)
                    || !writeMimeFile(user, "aliases", database.userAliases)
                    || !writeMimeFile(system, "globs2", database.systemGlobs)
                    || !writeMimeFile(system, "aliases", database.systemAliases))
                    std::_Exit(2);
                qputenv("XDG_DATA_HOME", user.toLocal8Bit());
                qputenv("XDG_DATA_DIRS", system.toLocal8Bit());
                for (const Case &c : cases) {
                    const QByteArray type = GetContentTypeOfFile(c.input);
                    if (type != c.expected) {
                        std::fprintf(stderr, "%s: %s instead of %s\n", c.input.constData(), type.constData(),
                                     c.expected.constData());
                        ++wrong;
                    }
                }
            }
            std::_Exit(wrong == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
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
