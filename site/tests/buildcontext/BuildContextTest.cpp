/*
 * Checks the names, copies and text files a BuildContext produces, and where each problem is
 * reported. A copy given a WarningKind records a warning and leaves the site whole, copyAs without
 * a kind records a failure that turns failed() true, and tryCopyIntoSite hands its error back and
 * records nothing. Text writing follows the same split: a path that can't be written is a failure,
 * lost characters are a warning. The cases read the output folder back to compare bytes.
 */
#include "BuildContext.h"
#include "CurrentFolder.h"
#include "TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(BuildContext, ClashingWebNamesGetStableDistinctSuffixes)
{
    TestFolder src;
    const QString a = src.write("one/Logo.GIF", "a");
    const QString b = src.write("two/logo.gif", "b");
    const QString c = src.write("three/LOGO.gif", "c");
    const QString plain = src.write("other.png", "p");

    // Names are counted per context. A new one starts again at logo.gif, so asking in the same
    // order gives the same three names in both rounds.
    for (int build = 0; build < 2; ++build) {
        BuildContext context("/out", BuildContext::Kind::Test);
        EXPECT_EQ(context.webNameFor(a), "logo.gif");
        EXPECT_EQ(context.webNameFor(b), "logo_2.gif");
        EXPECT_EQ(context.webNameFor(a), "logo.gif") << "the same source keeps its name";
        EXPECT_EQ(context.webNameFor(c), "logo_3.gif");
        EXPECT_EQ(context.webNameFor(plain), "other.png");
    }
}

TEST(BuildContext, LongNamesCutToOneFormStayApart)
{
    TestFolder src;
    const QString a = src.write("abcdefghijklmnopqrstuvwxyz5678.png", "a");
    // The stems have 30 and 28 characters, and each is cut to its first 12 and last 12 with an
    // underscore between. What told them apart is lost, so the second gets _2 after the cut.
    const QString b = src.write("abcdefghijklXXXXstuvwxyz5678.png", "b");
    BuildContext context("/out", BuildContext::Kind::Export);
    EXPECT_EQ(context.webNameFor(a), "abcdefghijkl_stuvwxyz5678.png");
    EXPECT_EQ(context.webNameFor(b), "abcdefghijkl_stuvwxyz5678_2.png");
}

using Kind = BuildContext::WarningKind;

TEST(BuildContext, AReferencedFileThatCannotBeCopiedIsAWarningOfItsKind)
{
    TestFolder src, out;
    QDir().mkpath(out.file("images"));
    const QString picture = src.write("Foto Mare.JPG", "jpeg");
    BuildContext context(out.path(), BuildContext::Kind::Test);

    EXPECT_EQ(context.copyIntoSite(picture, "images", Kind::ObjectFile), "images/foto_mare.jpg");
    EXPECT_EQ(out.read("images/foto_mare.jpg"), "jpeg");
    EXPECT_TRUE(context.warnings().isEmpty());

    const QString missing = src.file("missing.gif");
    EXPECT_EQ(context.copyIntoSite(missing, "images", Kind::LinkedFile), "images/missing.gif")
        << "the page keeps its reference";
    // A folder in place of a file can't be copied and is reported under the kind passed in, while
    // the returned path is still built from its lower-cased name.
    EXPECT_EQ(context.copyIntoSite(src.path(), "images", Kind::Cursor),
              "images/" + QDir(src.path()).dirName().toLower());
    // Returns whether the copy worked, unlike copyIntoSite, which returns the path in either case.
    EXPECT_FALSE(context.copyAs(missing, "favicon.ico", Kind::Icon));
    ASSERT_EQ(context.warnings().size(), 3);
    // Warnings stand in the order of the calls, so the indexes below match the three failed copies
    // above.
    EXPECT_EQ(context.warnings()[0].kind, Kind::LinkedFile);
    // The warning names the source path, not the path in the site.
    EXPECT_EQ(context.warnings()[0].file, missing);
    EXPECT_TRUE(context.warnings()[0].reason.startsWith("53: ")) << context.warnings()[0].reason.toStdString();
    EXPECT_EQ(context.warnings()[1].kind, Kind::Cursor);
    EXPECT_EQ(context.warnings()[2].kind, Kind::Icon);
    EXPECT_FALSE(context.failed()) << "the site itself is whole";
    EXPECT_TRUE(context.outputPath("../x").isEmpty());
}

TEST(BuildContext, ATriedCopyLeavesTheReportToItsCaller)
{
    TestFolder src, out;
    QDir().mkpath(out.file("images"));
    const QString clip = src.write("Clip.SWF", "FWS");
    BuildContext context(out.path(), BuildContext::Kind::Export);

    const BuildContext::Copy copied = context.tryCopyIntoSite(clip, "images");
    EXPECT_EQ(copied.relative, "images/clip.swf");
    EXPECT_FALSE(copied.error.has_value());
    EXPECT_EQ(out.read("images/clip.swf"), "FWS");

    const BuildContext::Copy failed = context.tryCopyIntoSite(src.file("gone.swf"), "images");
    EXPECT_EQ(failed.relative, "images/gone.swf");
    // Falling back to an empty string turns an absent error into a plain mismatch instead of a
    // read from an empty optional.
    EXPECT_EQ(failed.error.value_or(QString()).toStdString(), "53: File not found");
    EXPECT_TRUE(context.warnings().isEmpty()) << "the caller reports it";
    EXPECT_FALSE(context.failed());
}

TEST(BuildContext, ASiteFileThatCannotBeCopiedBreaksTheSite)
{
    TestFolder src, out;
    BuildContext context(out.path(), BuildContext::Kind::Export);
    // No kind is passed, and that alone makes the missing source a failure where the icon above
    // was a warning.
    EXPECT_FALSE(context.copyAs(src.file("engine.js"), "res/engine.js"));
    EXPECT_TRUE(context.failed());
    ASSERT_EQ(context.failures().size(), 1);
    // The failure text starts with the source path, so a reader sees at once which file was
    // wanted.
    EXPECT_TRUE(context.failures()[0].startsWith(src.file("engine.js")));
    EXPECT_TRUE(context.warnings().isEmpty());
}

// A copy gets a lower-case file name, and the folder's record has to name
// the file it can remove later.
TEST(BuildContext, ACopyIsNotedUnderTheLowerCaseNameItGets)
{
    TestFolder src, out;
    ASSERT_TRUE(QDir(out.path()).mkpath("res/Fonts"));
    BuildContext context(out.path(), BuildContext::Kind::Export);
    // Only the file name is lowered: the folder keeps its capital in res/Fonts, while
    // WineTahoma.woff2 becomes winetahoma.woff2.
    ASSERT_TRUE(context.copyAs(src.write("WineTahoma.woff2", "wOF2"), "res/Fonts/WineTahoma.woff2"));
    EXPECT_EQ(out.read("res/Fonts/winetahoma.woff2"), "wOF2");
    EXPECT_TRUE(context.writtenNames().contains("res/Fonts/winetahoma.woff2"));
    // On a case-sensitive file system this spelling is another file, and a later removal by it
    // would miss the copy.
    EXPECT_FALSE(context.writtenNames().contains("res/Fonts/WineTahoma.woff2"));
}

TEST(BuildContext, PagesAreWrittenInASCIIWithTheOtherCharactersAsReferences)
{
    TestFolder out;
    BuildContext context(out.path(), BuildContext::Kind::Test);
    EXPECT_TRUE(context.writeTextFile("page.html", QString::fromUtf8("Caffè ☕ e ☕ 😀")));
    // References hold the decimal code point: U+00E8 gives 232 and U+2615 gives 9749. The emoji
    // takes two UTF-16 units in a QString but must come out as the one reference 128512, not as
    // two halves.
    EXPECT_EQ(out.read("page.html"), "Caff&#232; &#9749; e &#9749; &#128512;\r\n");
    EXPECT_TRUE(context.warnings().isEmpty());
}

TEST(BuildContext, PhpTextThatLostCharactersIsWrittenAndReported)
{
    TestFolder out;
    BuildContext context(out.path(), BuildContext::Kind::Test);
    EXPECT_TRUE(context.writeTextFile("mail.php", QString::fromUtf8("<?php $s = 'Caffè ☕ e ☕ 😀'; ?>")));
    // PHP text gets one byte per character and no references, so è is the byte E8 and the cup a
    // question mark. The emoji leaves two, one for each UTF-16 unit. The backslash in the literal
    // keeps two question marks and a quote from being read as a trigraph.
    EXPECT_EQ(out.read("mail.php"), "<?php $s = 'Caff\xE8 ? e ? ?\?'; ?>\r\n");
    EXPECT_FALSE(context.failed());
    ASSERT_EQ(context.warnings().size(), 1);
    // The cup occurs twice in the text but is listed once; characters stand in the order they were
    // first met.
    EXPECT_EQ(context.warnings()[0],
              (BuildContext::Warning{Kind::LostCharacters, "mail.php", QString::fromUtf8("☕😀")}));
}

TEST(BuildContext, ClaimsTellWhatEachPartWasGiven)
{
    TestFolder src;
    const QString a = src.write("a/foto.jpg", "a");
    const QString b = src.write("b/foto.jpg", "b");
    BuildContext context("/out", BuildContext::Kind::Test);
    context.webNameFor(a);
    // Marks the place after the first claim, so claimedSince leaves that one out and lists what is
    // asked for from here on, repeats included, in the order of asking.
    const qsizetype before = context.claimedCount();
    context.webNameFor(b);
    context.webNameFor(a);
    EXPECT_EQ(context.claimedSince(before), (QStringList{"foto_2.jpg", "foto.jpg"}))
        << "a name given before counts for the part that asks again";
}

TEST(BuildContext, WritesTextFilesOnlyUnderTheRoot)
{
    TestFolder out;
    BuildContext context(out.path(), BuildContext::Kind::Test);
    EXPECT_TRUE(context.writeTextFile("page.html", "<html>"));
    // The line end is added by writeTextFile; the text passed in has none.
    EXPECT_EQ(out.read("page.html"), "<html>\r\n");
    EXPECT_FALSE(context.writeTextFile("../page.html", "x"));
    // This path lies under the root, but its folder does not exist and is not created, so it fails
    // like the one above and makes the second failure.
    EXPECT_FALSE(context.writeTextFile("missing/page.html", "x"));
    EXPECT_EQ(context.failures().size(), 2);
}
