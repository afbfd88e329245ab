/*
 * Feeds fixed server listings to FtpListing::parse and compares the entries it returns, order
 * included, with the expected ones. One table holds the cases: the format, the raw bytes, and the
 * entries that must come out. The rows are independent of one another and need no server, so
 * another dialect is covered by adding a row.
 */
#include "FtpListing.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Short names keep an expected entry on one line. A link is expected as File too, and is told
// apart by the entry's fifth value.
constexpr qint32 Folder = RemoteEntry::FolderAttribute;
constexpr qint32 File = RemoteEntry::FileAttribute;

struct ListingCase
{
    const char *name;
    FtpListing::Format format;
    // Bytes rather than text, since some rows hold a NUL or a byte that is not valid UTF-8.
    QByteArray listing;
    // Compared place by place, so the order counts. The values are name, attribute, size, date as
    // the server wrote it, and true for a link.
    std::vector<RemoteEntry> entries;
};

TEST(FtpListingTest, ReadsEveryFormatAndRefusesBrokenNames)
{
    using enum FtpListing::Format;
    // Blanks between the parts of a date shrink to one ("May 09  2023" gives "May 09 2023"), but
    // those of a name stay: after "09:30" one blank separates, and a second belongs to the name. A
    // line that is no entry also discards the entry before it, as that name may have been cut in
    // two: "a" falls with "DELE index.htm", and "b" with the empty line. The NUL is added as a
    // QByteArray of its own because a plain literal would end there.
    const std::vector<ListingCase> cases = {
        {"unix, as vsftpd sends it", Human,
         "drwxr-xr-x    2 ftp      ftp          4096 Dec 12 17:04 images\r\n"
         "-rw-r--r--    1 ftp      ftp          5120 May 09  2023 index.htm\r\n",
         {{"images", Folder, 4096, "Dec 12 17:04"}, {"index.htm", File, 5120, "May 09 2023"}}},
        {"unix with a total line, numeric owners and blanks in names", Human,
         "total 8\n"
         "-rw-r--r-- 1 1000 1000 12 Jan  1 09:30 con  due spazi.txt\n"
         "-rw-r--r-- 1 1000 1000 3 Jan  1 09:30  inizia con spazio\n",
         {{"con  due spazi.txt", File, 12, "Jan 1 09:30"}, {" inizia con spazio", File, 3, "Jan 1 09:30"}}},
        {"unix links, one with an owner without group", Human,
         "lrwxrwxrwx 1 web 11 Feb 28 2024 htdocs -> /var/www\n"
         "lrwxrwxrwx   1 web  web  11 Feb 28  2024 public -> /srv/public\n",
         {{"htdocs", File, 11, "Feb 28 2024", true}, {"public", File, 11, "Feb 28 2024", true}}},
        {"dos, as Windows servers send it", Human,
         "01-16-20  03:24PM       <DIR>          Cartella Uno\r\n"
         "12-31-2019  11:05       1234567 foto.jpg\r\n",
         {{"Cartella Uno", Folder, 0, "01-16-20 03:24PM"}, {"foto.jpg", File, 1234567, "12-31-2019 11:05"}}},
        {"machine facts, current and parent left out", Machine,
         "type=cdir;modify=20240101120000; /www\r\n"
         "type=pdir;modify=20240101120000; /\r\n"
         "Type=DIR;Modify=20240101120000; img\r\n"
         "type=file;size=42;modify=20240101120000; a b.htm\r\n"
         "type=OS.unix=slink:/x;size=3; collegamento\r\n"
         "type=OS.unix=symlink;size=5; www\r\n",
         {{"img", Folder, 0, "20240101120000"},
          {"a b.htm", File, 42, "20240101120000"},
          {"collegamento", File, 3, {}, true},
          {"www", File, 5, {}, true}}},
        {"dot names left out", Human,
         "drwxr-xr-x 2 a a 4096 Dec 12 17:04 .\n"
         "drwxr-xr-x 2 a a 4096 Dec 12 17:04 ..\n"
         "-rw-r--r-- 1 a a 1 Dec 12 17:04 ok\n",
         {{"ok", File, 1, "Dec 12 17:04"}}},
        {"a name that ran over a line break goes with its tail", Human,
         "-rw-r--r-- 1 a a 1 Dec 12 17:04 a\n"
         "DELE index.htm\n"
         "-rw-r--r-- 1 a a 1 Dec 12 17:04 b\n"
         "\n"
         "-rw-r--r-- 1 a a 1 Dec 12 17:04 c\n",
         {{"c", File, 1, "Dec 12 17:04"}}},
        {"a CR or NUL inside a line", Human,
         QByteArray("-rw-r--r-- 1 a a 1 Dec 12 17:04 x\rRMD y\r\n"
                    "-rw-r--r-- 1 a a 1 Dec 12 17:04 n")
             + QByteArray(1, '\0') + "ul\r\n-rw-r--r-- 1 a a 1 Dec 12 17:04 ok\r\n",
         {{"ok", File, 1, "Dec 12 17:04"}}},
        {"machine name over a line break", Machine,
         "type=file;size=1; a\n"
         "DELE b\n"
         "type=file;size=1; c\n",
         {{"c", File, 1, {}}}},
        {"UTF-8 and older code pages", Human,
         "-rw-r--r-- 1 a a 1 Dec 12 17:04 perch\xC3\xA9.htm\n"
         "-rw-r--r-- 1 a a 1 Dec 12 17:04 citt\xE0.htm\n",
         {{QStringLiteral("perché.htm"), File, 1, "Dec 12 17:04"}, {QStringLiteral("città.htm"), File, 1, "Dec 12 17:04"}}},
        {"nothing", Human, "", {}},
    };
    for (const ListingCase &test : cases) {
        // Adds the row's name to a failure, as the comparison below is the same line for every
        // row.
        SCOPED_TRACE(test.name);
        EXPECT_EQ(FtpListing::parse(test.listing, test.format), test.entries);
    }
}

} // namespace
