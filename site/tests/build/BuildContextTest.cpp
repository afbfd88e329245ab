/*
 * Checks how a BuildContext names, copies and writes the files of a built site, and how it becomes
 * the current context. Sources come from a TestFolder; the output root is another TestFolder where
 * bytes are read back, or a plain path such as /out where a case asks just for names or identity.
 * Order counts within a case, because given names and failures pile up in the context from call to
 * call.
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

    // The second round starts from a new context and must give the same names, so a rebuild in the
    // same order leaves links between pages intact.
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
    // Differs from the first name just in the middle, which the cut replaces by an underscore.
    // Both stems become abcdefghijkl_stuvwxyz5678, so the clash shows only after cutting and the
    // suffix has to come after it.
    const QString b = src.write("abcdefghijklXXXXstuvwxyz5678.png", "b");
    BuildContext context("/out", BuildContext::Kind::Export);
    EXPECT_EQ(context.webNameFor(a), "abcdefghijkl_stuvwxyz5678.png");
    EXPECT_EQ(context.webNameFor(b), "abcdefghijkl_stuvwxyz5678_2.png");
}

TEST(BuildContext, CopiesRegularFilesAndRecordsFailures)
{
    TestFolder src, out;
    QDir().mkpath(out.file("images"));
    const QString picture = src.write("Foto Mare.JPG", "jpeg");
    BuildContext context(out.path(), BuildContext::Kind::Test);

    EXPECT_EQ(context.copyIntoSite(picture, "images"), "images/foto_mare.jpg");
    EXPECT_EQ(out.read("images/foto_mare.jpg"), "jpeg");
    EXPECT_FALSE(context.failed());

    // A failed copy still returns the path the file would have had; the failure shows up in
    // failures() instead.
    EXPECT_EQ(context.copyIntoSite(src.file("missing.gif"), "images"), "images/missing.gif");
    // A folder is no regular file, so this is the second of the two failures counted below.
    EXPECT_EQ(context.copyIntoSite(src.path(), "images"), "images/" + QDir(src.path()).dirName().toLower());
    EXPECT_EQ(context.failures().size(), 2);
    EXPECT_TRUE(context.outputPath("../x").isEmpty());
}

TEST(BuildContext, ScopeMakesAContextCurrentAndPutsTheOldOneBack)
{
    EXPECT_EQ(BuildContext::current(), nullptr);
    BuildContext outer("/outer", BuildContext::Kind::Export);
    {
        BuildContext::Scope outerScope(outer);
        EXPECT_EQ(BuildContext::current(), &outer);
        BuildContext inner("/inner", BuildContext::Kind::Test);
        {
            BuildContext::Scope innerScope(inner);
            EXPECT_EQ(BuildContext::current(), &inner);
        }
        EXPECT_EQ(BuildContext::current(), &outer);
        std::optional<BuildContext> fallback;
        // With a context current, currentOr returns it and leaves the optional empty.
        EXPECT_EQ(&BuildContext::currentOr(fallback), &outer);
        EXPECT_FALSE(fallback.has_value());
    }
    EXPECT_EQ(BuildContext::current(), nullptr);
}

TEST(BuildContext, OutsideABuildTheCurrentFolderIsTheRoot)
{
    TestFolder here;
    CurrentFolderScope scope(here.path());
    std::optional<BuildContext> fallback;
    BuildContext &context = BuildContext::currentOr(fallback);
    // The context lives inside the optional, so fallback must outlive the reference.
    EXPECT_EQ(&context, &*fallback);
    EXPECT_EQ(context.outputRoot(), CurrentFolder::path());
    EXPECT_TRUE(context.isTest());
}

TEST(BuildContext, WritesTextFilesOnlyUnderTheRoot)
{
    TestFolder out;
    BuildContext context(out.path(), BuildContext::Kind::Test);
    EXPECT_TRUE(context.writeTextFile("page.html", "<html>"));
    EXPECT_EQ(out.read("page.html"), "<html>\r\n");
    EXPECT_FALSE(context.writeTextFile("../page.html", "x"));
    // The parent folder is not created on demand; its absence counts as a failure, like the path
    // that climbs out of the root.
    EXPECT_FALSE(context.writeTextFile("missing/page.html", "x"));
    EXPECT_EQ(context.failures().size(), 2);
}
