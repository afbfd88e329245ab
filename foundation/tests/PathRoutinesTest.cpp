/*
 * Runs the path functions over tables of literal paths and compares the whole returned string. A
 * row passes from its table through GetParam into a parameterised test, where its UTF-8 text
 * becomes a QString before the call, so accented names reach the function intact. These tables
 * need no files on disk. The plain tests at the end do: they build a temporary folder or ask the
 * system for its folders, and check the answers against what exists there.
 */
#include "PathRoutines.h"

#include "CurrentFolder.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Input and expected result, shared by the suites whose function takes nothing but a path. Both
// texts are UTF-8 literals with static lifetime, so holding bare pointers is enough.
struct PathCase
{
    const char *path;
    const char *expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PathCase. It makes a failing row show its path in quotes instead of pointer values.
void PrintTo(const PathCase &c, std::ostream *os) { *os << '\'' << c.path << '\''; }

class GetFileNameTest : public testing::TestWithParam<PathCase> {};
TEST_P(GetFileNameTest, Name)
{
    EXPECT_EQ(GetFileName(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().expected));
}
// Slash and backslash both end a folder, even mixed: "/a\b/c\d.txt" gives "d.txt". A colon does
// not, so "time 10:30.png" stays whole. A path ending in a separator has an empty name.
INSTANTIATE_TEST_SUITE_P(Cases, GetFileNameTest,
                         testing::Values(PathCase{"/home/a/pic.JPG", "pic.JPG"}, PathCase{"C:\\Foto\\x.gif", "x.gif"},
                                         PathCase{"/a\\b/c\\d.txt", "d.txt"}, PathCase{"plain.txt", "plain.txt"},
                                         PathCase{"/a/folder/", ""}, PathCase{"/a/time 10:30.png", "time 10:30.png"},
                                         PathCase{"", ""}));

class GetFolderTest : public testing::TestWithParam<PathCase> {};
TEST_P(GetFolderTest, Folder)
{
    EXPECT_EQ(GetFolder(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().expected));
}
// The cut is at the last separator of either kind, and blanks are trimmed before and after it: "
// /a /b  " becomes "/a /b", then "/a ", then "/a". A bare name gives ".", while a blank path gives
// an empty text, so callers can tell the two apart. An entry directly under the root also gives an
// empty text.
INSTANTIATE_TEST_SUITE_P(Cases, GetFolderTest,
                         testing::Values(PathCase{"/home/a/pic.jpg", "/home/a"}, PathCase{"C:\\x", "C:"},
                                         PathCase{"\\x", ""}, PathCase{"/x", ""}, PathCase{"pic.jpg", "."},
                                         PathCase{"  /a /b  ", "/a"}, PathCase{"   ", ""}, PathCase{"", ""},
                                         PathCase{"/a\\b/c", "/a\\b"}));

class GetFileExtTest : public testing::TestWithParam<PathCase> {};
TEST_P(GetFileExtTest, Extension)
{
    EXPECT_EQ(GetFileExt(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().expected));
}
// The text after the last dot counts, trimmed and in lower case. The dot is looked for in the
// whole path, so "/a.b/c" gives "b/c". No dot, or a dot at the very end, gives an empty text.
INSTANTIATE_TEST_SUITE_P(Cases, GetFileExtTest,
                         testing::Values(PathCase{"/a/pic.JPG", "jpg"}, PathCase{" a.Gif  ", "gif"},
                                         PathCase{"/a.b/c", "b/c"}, PathCase{"README", ""}, PathCase{"", ""},
                                         PathCase{"a.tar.gz", "gz"}, PathCase{"a.", ""}));

// With strip true the separator is taken off the end, with strip false it is put there if missing.
struct TrailingCase
{
    const char *path;
    bool strip;
    const char *separator;
    const char *expected;
};

class SetTrailingSepTest : public testing::TestWithParam<TrailingCase> {};
TEST_P(SetTrailingSepTest, Result)
{
    const TrailingCase &c = GetParam();
    EXPECT_EQ(SetTrailingSep(QString::fromUtf8(c.path), c.strip, QString::fromUtf8(c.separator)),
              QString::fromUtf8(c.expected));
}
// Stripping removes one separator at most, so "/a//" becomes "/a/" and "/" becomes empty. Adding
// does not double one that is there: "/a/" stays as it is. Outer blanks go first, which is why two
// spaces with strip false give a lone "/".
INSTANTIATE_TEST_SUITE_P(Cases, SetTrailingSepTest,
                         testing::Values(TrailingCase{"", true, "/", ""}, TrailingCase{"  ", false, "/", "/"},
                                         TrailingCase{"/a/", true, "/", "/a"}, TrailingCase{"/a//", true, "/", "/a/"},
                                         TrailingCase{"/a", true, "/", "/a"}, TrailingCase{" /a ", false, "/", "/a/"},
                                         TrailingCase{"/a/", false, "/", "/a/"}, TrailingCase{"C:\\a", false, "\\", "C:\\a\\"},
                                         TrailingCase{"/", true, "/", ""}));

// The separator is part of the row because the function splits on the text it is given, not on a
// fixed slash.
struct DotDotCase
{
    const char *path;
    const char *separator;
    const char *expected;
};

class ResolveDotDotTest : public testing::TestWithParam<DotDotCase> {};
TEST_P(ResolveDotDotTest, Result)
{
    const DotDotCase &c = GetParam();
    EXPECT_EQ(ResolveDotDot(QString::fromUtf8(c.path), QString::fromUtf8(c.separator)), QString::fromUtf8(c.expected));
}
// A ".." cancels the folder before it: in "/a/b/c/../../d/" the pair removes c and b, leaving
// "/a/d" without its final separator. Climbing past the first folder gives an empty text, as in
// "C:\a\..\..\c". So does a name that merely contains two dots, such as "b..c". The "::" row shows
// that a separator may be longer than one character.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveDotDotTest,
    testing::Values(DotDotCase{"C:\\a\\b\\..\\c", "\\", "C:\\a\\c"}, DotDotCase{"C:\\a\\..\\..\\c", "\\", ""},
                    DotDotCase{"a\\..\\b", "\\", ""}, DotDotCase{"/web/img/..", "/", "/web"},
                    DotDotCase{"/www/..", "/", ""}, DotDotCase{"/", "/", ""}, DotDotCase{"/..", "/", ""},
                    DotDotCase{"../x", "/", "../x/"}, DotDotCase{"/a/b..c", "/", ""},
                    DotDotCase{"/a/b/c/../../d/", "/", "/a/d"}, DotDotCase{"/a/b", "/", "/a/b"},
                    DotDotCase{"/a::b::..::c", "::", "/a::c"}));

class ShortenPathTest : public testing::TestWithParam<PathCase> {};
TEST_P(ShortenPathTest, Result)
{
    EXPECT_EQ(ShortenPath(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().expected));
}
// A shortened path keeps its first folder and its file name, with ".." for what lay between. This
// needs more than 40 characters, a leading slash and at least three slashes. The relative row has
// enough slashes but does not start with one, and the 45-character backslash row has none, so both
// come back whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortenPathTest,
    testing::Values(
        // 40 characters: untouched; 41 with three separators: shortened.
        PathCase{"/Documenti/Progetti/Siti/Esempio/pag.vkd", "/Documenti/Progetti/Siti/Esempio/pag.vkd"},
        PathCase{"/Documenti/Progetti/Siti/Esempio/pagi.vkd", "/Documenti/../pagi.vkd"},
        PathCase{"/home/utente/Documenti/Progetti/Siti/Esempio/pagina.vkd", "/home/../pagina.vkd"},
        PathCase{"/Documentiaaaaaaaaaaaaa/Progettiaaaaaaaa/x.png", "/Documentiaaaaaaaaaaaaa/../x.png"},
        PathCase{"/Documentiaaaaaaaaaaaaaaaaaaaa/Progettiaaaaaaaa.png",
                 "/Documentiaaaaaaaaaaaaaaaaaaaa/Progettiaaaaaaaa.png"}, // two separators
        PathCase{"Documenti/Progetti/Siti/Esempio/Altro/pagina.vkd",
                 "Documenti/Progetti/Siti/Esempio/Altro/pagina.vkd"}, // relative
        PathCase{"C:\\Documenti\\Progetti\\Siti\\Esempio\\pagina.vkd",
                 "C:\\Documenti\\Progetti\\Siti\\Esempio\\pagina.vkd"}));

class GetWebFileNameTest : public testing::TestWithParam<PathCase> {};
TEST_P(GetWebFileNameTest, Name)
{
    EXPECT_EQ(GetWebFileName(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().expected));
}
// The folder is dropped, the name goes to lower case, mapped accented vowels lose their accent and
// mapped signs become one underscore each: " (" gives "__". Dots before the last one become
// underscores too. A base name over 25 characters keeps its first 12 and last 12 around an
// underscore, 25 in all, so the 30 of "abc...z5678" become "abcdefghijkl_stuvwxyz5678". The
// extension is cleaned as well: "p"g" turns into "p_g".
INSTANTIATE_TEST_SUITE_P(
    Cases, GetWebFileNameTest,
    testing::Values(PathCase{"C:\\Foto\\Città di Roma (1).JPG", "citta_di_roma__1_.jpg"},
                    PathCase{"/home/u/Foto/Città di Roma (1).JPG", "citta_di_roma__1_.jpg"},
                    PathCase{"Pagina Uno.HTML", "pagina_uno.html"}, PathCase{"a.b.c.gif", "a_b_c.gif"},
                    PathCase{"abcdefghijklmnopqrstuvwxyz5678.png", "abcdefghijkl_stuvwxyz5678.png"},
                    PathCase{"README", "readme"},
                    PathCase{"£$%&()=^'+@°#<>,;§[]{}.gif", "______________________.gif"},
                    PathCase{"ÌÉÈÇÒÀÙìéèçòàù.png", "ieecoauieecoau.png"},
                    PathCase{"á-ó!~ú.png", "á-ó!~ú.png"}, // characters outside the map pass
                    PathCase{"q\"u:o*t?e|.png", "q_u_o_t_e_.png"},
                    PathCase{"tab\there.png", "tab_here.png"}, PathCase{"a.p\"g", "a.p_g"},
                    PathCase{"abcdefghijklmnopqrstuvwxy.png", "abcdefghijklmnopqrstuvwxy.png"} /* 25: kept */));

TEST(PathRoutinesTest, GetLongPathGivesAbsolutePathOfExistingEntry)
{
    TestFolder folder;
    const QString file = folder.write(QStringLiteral("sub/Progetto.vkd"), "x");
    // The relative paths below are resolved against the current folder, so it has to be the
    // temporary one while they are tested.
    CurrentFolderScope scope(folder.path());
    EXPECT_EQ(GetLongPath(QStringLiteral("sub/Progetto.vkd")), file);
    EXPECT_EQ(GetLongPath(QStringLiteral("sub/../sub/Progetto.vkd")), file);
    EXPECT_EQ(GetLongPath(file), file);
    // QString compares a null and an empty text as equal, so this accepts either for a missing
    // entry.
    EXPECT_EQ(GetLongPath(QStringLiteral("sub/missing.vkd")), QString());
    EXPECT_EQ(GetLongPath(QString()), QString());
}

TEST(PathRoutinesTest, SystemAndTempFoldersExistWithoutTrailingSeparator)
{
    // The braced list holds both results for the whole loop, so the reference stays valid in its
    // body.
    for (const QString &dir : {GetSystemDir(), GetTempDir()}) {
        EXPECT_TRUE(QFileInfo(dir).isDir()) << dir.toStdString();
        // Callers can append "/" and a name without doubling the separator.
        EXPECT_FALSE(dir.endsWith(u'/')) << dir.toStdString();
    }
}

} // namespace
