/*
 * Checks the rules that keep remote names, folder paths and server addresses well formed before
 * they are used over FTP. Path tests cover accepting single names, going up a folder, splitting
 * and joining; the address test parses typed text and then builds URLs from lists of unescaped
 * names. Table loops trace the current input, so a failure shows which entry broke.
 */
#include "RemotePath.h"

#include "FtpAddress.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(RemotePathTest, NamesWithLineBreaksNulOrSeparatorsAndDotNamesAreRefused)
{
    // A separator would turn one name into several path steps, and a CR or LF would end an FTP
    // command line early.
    for (const QString &name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("/"),
                                QStringLiteral("a/b"), QStringLiteral("a\rb"), QStringLiteral("a\nb"),
                                QStringLiteral("a") + QChar(0), QStringLiteral("a\\b")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(RemotePath::isValidName(name));
    }
    // Dots are refused only when they make up the whole name as "." or "..", so "..." and "v1..2"
    // pass.
    for (const QString &name : {QStringLiteral("v1..2"), QStringLiteral(" a "), QStringLiteral(".htaccess"),
                                QStringLiteral("perché"), QStringLiteral("...")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(RemotePath::isValidName(name));
    }
}

TEST(RemotePathTest, ParentFolderGoesUpOneNameWhateverTheNamesHold)
{
    // A trailing slash adds no level, and both the root and an empty path give "/".
    const struct
    {
        QString folder;
        QString parent;
    } cases[] = {
        {"/www/v1..2", "/www"}, {"/www/v1..2/img/", "/www/v1..2"}, {"/www", "/"}, {"/", "/"}, {"", "/"},
        {"/www/img", "/www"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.folder.toStdString());
        EXPECT_EQ(RemotePath::parent(test.folder), test.parent);
    }
}

TEST(RemotePathTest, PathsSplitIntoCheckedNames)
{
    EXPECT_EQ(RemotePath::names(QStringLiteral("/www/img/")), QStringList({"www", "img"}));
    // The root is a valid path with zero names, unlike the empty string below, which yields a
    // false result.
    EXPECT_EQ(RemotePath::names(QStringLiteral("/")), QStringList());
    EXPECT_EQ(RemotePath::names(QStringLiteral("a/b")), QStringList({"a", "b"}));
    EXPECT_FALSE(RemotePath::names(QStringLiteral("/www/../etc")));
    EXPECT_FALSE(RemotePath::names(QStringLiteral("/www//img")));
    EXPECT_FALSE(RemotePath::names(QString()));
    // No second slash is added after the root: "//a" would contain an empty name.
    EXPECT_EQ(RemotePath::child(QStringLiteral("/"), QStringLiteral("a")), "/a");
    EXPECT_EQ(RemotePath::child(QStringLiteral("/www"), QStringLiteral("a")), "/www/a");
}

TEST(FtpAddressTest, TakesAServerOfTheTwoFtpSchemesAndBuildsEscapedUrls)
{
    const auto plain = FtpAddress::parse(QStringLiteral("  ftp.example.it  "));
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(plain->implicitTls());
    EXPECT_EQ(plain->serverUrl(), "ftp://ftp.example.it/");
    // curl writes escapes in lower case.
    EXPECT_EQ(plain->folderUrl({}).toLower(), "ftp://ftp.example.it/%2f");
    // The escaped slash makes the path start at the server root instead of the login folder; the
    // final slash marks a folder.
    EXPECT_EQ(plain->folderUrl({"www", "a b"}).toLower(), "ftp://ftp.example.it/%2fwww/a%20b/");
    // Left raw, "?" or "#" would cut the path short and ";type=a" would read as a transfer type.
    EXPECT_EQ(plain->fileUrl({"www", "x;type=a?#%.htm"}).toLower(),
              "ftp://ftp.example.it/%2fwww/x%3btype%3da%3f%23%25.htm");

    const auto secure = FtpAddress::parse(QStringLiteral("FTPS://host.example.it:990/"));
    ASSERT_TRUE(secure.has_value());
    EXPECT_TRUE(secure->implicitTls());
    EXPECT_EQ(secure->serverUrl(), "ftps://host.example.it:990/");

    // Only scheme, host and port may be given, so credentials, paths, queries and fragments are
    // refused.
    for (const char *refused : {"", "http://host", "sftp://host", "ftp://user@host", "ftp://u:p@host", "ftp://host/www",
                                "ftp://host/?q", "ftp://host/#f", "host\r\nUSER x", "ftp://"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(FtpAddress::parse(QString::fromLatin1(refused)).has_value());
    }
}

} // namespace
