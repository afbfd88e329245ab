// The build of a whole site from a project in memory, on a model of the
// test's own, byte for byte where the build writes text of its own.

#include "SiteBuildFixture.h"

#include "ProjectFileTestSite.h"

#include "AppError.h"
#include "GifWriter.h"
#include "BuildContext.h"
#include "CurrentFolder.h"
#include "IniFile.h"
#include "ProcessReads.h"
#include "ScriptedPrompter.h"
#include "TestPictures.h"
#include "TypedHtmlStyle.h"
#include "UiTexts.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>

#include <functional>

namespace {

const QByteArray CRLF = "\r\n";
using Calls = QList<std::pair<QString, qint16>>;

// A page object whose build fails towards its caller.
class ThrowingObject : public FakePageObject
{
public:
    // Filled from the start, so the object counts as having content when the page that holds it is
    // built.
    ThrowingObject() : FakePageObject(0, QStringLiteral("0_01")) { setFilled(true); }
    // Throws instead of returning false, so the error leaves through the page's own build code and
    // the test can see who catches it.
    bool Build_HTML(BuildContext &) override { throw AppError(AppError::DiskFull); }
};

// Holds one site in memory, the program folder it builds from and the folder it builds into. Tests
// change the site, run exportBuild or testBuild, then look at the written files, at the site's
// failures, warnings and notices, and at the progress calls recorded by status.
class SiteBuild : public ::testing::Test
{
protected:
    // The body runs once all members exist, so the site can be given its model and the recorder
    // attached before a test touches either. Tests that need another model replace its path and
    // colour afterwards.
    SiteBuild()
    {
        ProgramFolderFixture::useModel(site);
        status.attach(site);
    }

    // Names are relative to the output folder. Builds that go to another folder, such as the
    // scratch or publish one, have to be checked through their own paths.
    QByteArray read(const QString &name) const { return output.read(name); }
    bool exists(const QString &name) const { return QFileInfo::exists(output.file(name)); }

    // Sets the kind of build on each call, so it may follow a testBuild or a change of the flag.
    // An empty key stands for the whole site.
    bool exportBuild(const QString &key = QString())
    {
        site.setBuildTest(false);
        return site.Build_All(output.path(), key);
    }
    // Keeps the result in a variable so that the flag can go back to false before returning. A
    // later direct call of Build_All in the same test is therefore an export unless the test sets
    // the flag itself.
    bool testBuild(const QString &key = QString())
    {
        site.setBuildTest(true);
        const bool built = site.Build_All(output.path(), key);
        site.setBuildTest(false);
        return built;
    }
    // Top-level pages pg001 .. pgNNN titled P1 .. Pn.
    void addPages(int count)
    {
        // The key is padded to three digits and the position starts at 0: i = 7 gives the key
        // pg007, position 6 and title P7. The progress tests build their expected texts from these
        // titles.
        for (int i = 1; i <= count; ++i)
            AddPage(site, QStringLiteral("pg%1").arg(i, 3, 10, QLatin1Char('0')), "menu", qint16(i - 1),
                    QStringLiteral("P%1").arg(i));
    }
    // One failure per line. Tests print it when a build that should succeed does not, and search
    // it for a file name when the build should fail.
    QString failures() const { return site.BuildFailures().join('\n'); }

    // Members are constructed in this order and destroyed in reverse, which the references among
    // them rely on: prompterScope ends before the prompter it was given, and status ends before
    // the site it is attached to. Keep that order when adding members.
    ProgramFolderFixture program;
    RenderHostScope renderHost;
    ScriptedPrompter prompter;
    PrompterScope prompterScope{prompter};
    TestFolder output;
    Site site;
    StatusRecorder status;
};

// ----------------------------------------------------------- generated text

struct HeadCase
{
    // Becomes the suffix of the test's name through the generator at the end of the suite.
    // GoogleTest accepts only letters, digits and underscores there, and each name must be unique
    // within the suite.
    const char *name;
    const char *author;
    const char *description;
    const char *keywords;
    // The exact bytes expected between the rating line and the blank line, with a CRLF after each
    // line. It is empty when none of the three fields has text.
    const char *optionalLines;
};

// Joins the shared site fixture with the parameter, so a test body can use the site's helpers and
// GetParam together.
class HeadBlock : public SiteBuild, public ::testing::WithParamInterface<HeadCase>
{
};

TEST_P(HeadBlock, StandsRightAfterHeadByteForByte)
{
    site.setAuthorName(GetParam().author);
    site.setDescription(GetParam().description);
    site.setKeywords(GetParam().keywords);
    ASSERT_TRUE(exportBuild()) << failures().toStdString();
    // The first part must be a QByteArray, because two string literals cannot be added with +.
    // LUMBRA_TEST_VERSION is joined to its neighbours by the preprocessor, so it has to stay a
    // macro that expands to a string literal.
    const QByteArray expected = QByteArray("<html><head>\r\n")
                                + "   <meta http-equiv=\"content-type\" content=\"text/html; charset=iso-8859-1\">\r\n"
                                  "   <meta name=\"generator\" content=\"Lumbra v" LUMBRA_TEST_VERSION
                                  " - https://lumbra.example\">\r\n"
                                  "   <meta http-equiv=\"expires\" content=\"0\">\r\n"
                                  "   <meta name=\"resource-type\" content=\"document\">\r\n"
                                  "   <meta name=\"distribution\" content=\"global\">\r\n"
                                  "   <meta name=\"robots\" content=\"index, follow\">\r\n"
                                  "   <meta name=\"revisit-after\" content=\"1 days\">\r\n"
                                  "   <meta name=\"rating\" content=\"general\">\r\n"
                                + QByteArray(GetParam().optionalLines)
                                + "\r\n"
                                  "   <link rel=\"stylesheet\" href=\"res/fonts.css\">\r\n"
                                  "   <link rel=\"stylesheet\" href=\"res/main.css\">\r\n"
                                  "   <script type=\"text/javascript\" src=\"res/settings.js\"></script>\r\n"
                                  "   <script type=\"text/javascript\" src=\"res/arrays.js\"></script>\r\n"
                                  "   <script type=\"text/javascript\" src=\"res/engine.js\"></script>\r\n"
                                  "<title>";
    // Compares only as many bytes as are expected, so the title's text and the rest of the page
    // stay out of this test. If the page is shorter, left returns all of it and the comparison
    // fails.
    EXPECT_EQ(read("home.html").left(expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, HeadBlock,
    ::testing::Values(HeadCase{"NoOptionalFields", "", "", "", ""},
                      HeadCase{"AllFieldsAsTyped", "Anna & Bo", "Il \"mio\" sito", "casa, orto",
                               "   <meta name=\"author\" content=\"Anna & Bo\">\r\n"
                               "   <meta name=\"description\" content=\"Il \"mio\" sito\">\r\n"
                               "   <meta name=\"keywords\" content=\"casa, orto\">\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SiteBuild, MainCssEndsWithTheFooterAndToolTipRules)
{
    ASSERT_TRUE(exportBuild()) << failures().toStdString();
    // Some of the style builders need a context. This one is of the Test kind although the sheet
    // came from an export, so the comparison also requires those builders to give the same text
    // for both kinds.
    BuildContext context(CurrentFolder::path(), BuildContext::Kind::Test);
    // These parts come from the same methods the site offers, so the test fixes their order and
    // their wrapping, not their wording. The titles and menus go through outsideTypedText, while
    // the scroll bar and link rules are added as they are. Only the footer and tool tip rules that
    // follow are spelled out.
    const QString styles = site.ScrollBarStyle().Build_CSS() + site.LinkStyle().Build_CSS(context, "res")
                           + TypedHtmlStyle::outsideTypedText(site.PagesTitle().Build_CSS() + site.MenuMain().Build_CSS(0)
                                                              + site.MenuSub().Build_CSS(context))
                           + TypedHtmlStyle::rules();
    // The footer's rules reach no typed text that borrows its class name.
    const QByteArray expected = styles.toLatin1()
                                + ".footer:where(:not(.QxTyped *)), a.footer:hover:where(:not(.QxTyped *)), "
                                  "a.footer:visited:where(:not(.QxTyped *)), a.footer:link:where(:not(.QxTyped *))\r\n"
                                  "{font: 9pt Verdana\r\n"
                                  "; text-decoration: none; color:#336699;}\r\n"
                                  "#qxToolTip:where(:not(.QxTyped *))\r\n"
                                  "{position:absolute; visibility:hide; z-index:200}\r\n"
                                  "\r\n";
    EXPECT_EQ(read("res/main.css"), expected);
}

TEST_F(SiteBuild, CustomModelFooterRuleTakesTheBottomFont)
{
    // Text 3024, used as the model path, selects the custom model. That model has no colour
    // variants, so the colour is emptied too.
    site.setModelPath(GetResText(3024));
    site.setModelColor(QString());
    // A reference into the site's own model: the assignments below change the site directly and
    // need no setter afterwards.
    Font &font = site.Custom().BottomFont();
    font.name = "Georgia";
    // The fraction is there on purpose: the rule must say 10pt, so a half point neither appears in
    // the style sheet nor lifts the size to 11.
    font.size = 10.5;
    font.bold = true;
    font.italic = true;
    // The three parts are written as two hexadecimal digits each, so 0x12, 0x34 and 0x56 become
    // #123456 in the rule.
    site.Custom().setBottomFontColor(RGBColour(0x12, 0x34, 0x56));
    ASSERT_TRUE(exportBuild()) << failures().toStdString();
    EXPECT_TRUE(read("res/main.css").endsWith(".footer:where(:not(.QxTyped *)), a.footer:hover:where(:not(.QxTyped *)), "
                                              "a.footer:visited:where(:not(.QxTyped *)), "
                                              "a.footer:link:where(:not(.QxTyped *))\r\n"
                                              "{font: italic bold 10pt Georgia\r\n"
                                              "; text-decoration: none; color:#123456;}\r\n"
                                              "#qxToolTip:where(:not(.QxTyped *))\r\n"
                                              "{position:absolute; visibility:hide; z-index:200}\r\n\r\n"));
}

TEST_F(SiteBuild, ACustomModelsPictureReplacedByAFileOfGigabytesIsLeftOutFromItsHeader)
{
    site.setModelPath(GetResText(3024));
    site.setModelColor(QString());
    // A folder apart from the output, so a picture found under images could only have been put
    // there by the build.
    TestFolder sources;
    // The file begins like a JPEG and is huge in size, so neither its extension nor its first
    // bytes give a reason to refuse it. The sparse form spares the disk the gigabytes.
    const QString huge = TestPictures::sparseFile(sources.file(QStringLiteral("sfondo.jpg")), TestPictures::jpegStart());
    ASSERT_FALSE(huge.isEmpty());
    site.Custom().setBodyType(CustomModel::ImageBackground);
    site.Custom().setBodyImage(huge);
    // Starts counting only after the big file has been made, so the count belongs to the build.
    // Staying below BoundedReading shows that the build refused the picture without reading it
    // through.
    const ReadCounter building;
    ASSERT_TRUE(exportBuild()) << failures().toStdString();
    EXPECT_LT(building.bytesRead(), BoundedReading);
    EXPECT_FALSE(exists(QStringLiteral("images/sfondo.jpg")));
    // An unusable picture costs a warning and not the build: exportBuild returned true above, and
    // the single warning carries the kind, the path as set in the model and the reason.
    ASSERT_EQ(site.BuildWarnings().size(), 1);
    EXPECT_EQ(site.BuildWarnings()[0].kind, BuildContext::WarningKind::ModelPicture);
    EXPECT_EQ(site.BuildWarnings()[0].file, huge);
    EXPECT_EQ(site.BuildWarnings()[0].reason, AppError(AppError::InvalidPicture).reason());
}

TEST_F(SiteBuild, CustomModelPlaceholdersAreFilledByteForByte)
{
    site.setModelPath(GetResText(3024));
    site.setModelColor(QString());
    site.setTitle("Orto");
    CustomModel &custom = site.Custom();
    const QByteArray gif = TestPictures::encoded(TestPictures::photo(4, 4), "gif");
    // The capitals and the space are deliberate. The copy must be named sfondo_blu.gif, in small
    // letters with an underscore for the space, and the page must refer to it by that same name.
    const QString picture = program.program.write("pictures/Sfondo Blu.GIF", gif);
    custom.setBodyType(CustomModel::ImageBackground);
    custom.setBodyImage(picture);
    custom.setBodyShadow(true);
    custom.setBodyShadowColor(RGBColour(0x10, 0x20, 0x30));
    custom.setTopType(CustomModel::ColorBackground);
    custom.setTopColor(RGBColour(0xAA, 0xBB, 0xCC));
    custom.TopFont().size = 16;
    custom.setTopFontColor(RGBColour(0xFF, 0, 0));
    custom.setTopHeight(90);
    custom.setTopWidth(800);
    custom.setMenuType(CustomModel::ImageBackground); // no picture: its colour
    // NoColor has to come out as an empty bgcolor in the menu's cell, and not as black or as a
    // default colour.
    custom.setMenuColor(NoColor);
    custom.setMainType(CustomModel::ColorBackground);
    custom.setBottomType(CustomModel::ColorBackground);
    custom.setBottomHeight(30);
    ASSERT_TRUE(exportBuild()) << failures().toStdString();
    const QByteArray page = read("home.html");
    // Runs from the body tag to the opening of the menu cell in one piece, so the order of the
    // replaced values is checked too. The values set above return as width 800, shadow #102030,
    // top colour #AABBCC, height 90 and a red title of 16pt.
    const QByteArray expected =
        "<body background=\"images/sfondo_blu.gif\"><table width=\"800\"style=\"FILTER:progid:DXImageTransform."
        "Microsoft.Shadow(direction=90,color=#102030,strength=4);\"><tr><td bgcolor=\"#AABBCC\" height=\"90\">"
        "   <blockquote>   <span style=\"color:#FF0000; font:16pt Tahoma;\">Orto</span>   </blockquote></td></tr>"
        "<tr><td bgcolor=\"\">";
    EXPECT_TRUE(page.contains(expected)) << page.toStdString();
    // No main colour was set, so #FFFFFF is the model's own default, as #C0C0C0 is for the bottom
    // below. The content width of 670 is 130 less than the top width of 800.
    EXPECT_TRUE(page.contains("<td bgcolor=\"#FFFFFF\" width=\"670\">")) << page.toStdString();
    EXPECT_TRUE(page.contains("<td bgcolor=\"#C0C0C0\" height=\"30\"><span style=\"color:#000000; font:8pt Tahoma;\">"))
        << page.toStdString();
    EXPECT_EQ(read("images/sfondo_blu.gif"), gif);
}

TEST_F(SiteBuild, CustomModelFlashTopReplacesTheTitle)
{
    site.setModelPath(GetResText(3024));
    site.setModelColor(QString());
    // The three letters are enough of a file here: the build copies it under its name in small
    // letters and goes by its being a Flash film, not by what it would play. No top height is set,
    // so the cell shows the default of 100.
    site.Custom().setTopImage(program.program.write("pictures/Testa.swf", "FWS"));
    ASSERT_TRUE(exportBuild()) << failures().toStdString();
    const QByteArray page = read("home.html");
    EXPECT_TRUE(page.contains("<td height=\"100\"><object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" "
                              "codebase=\"https://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab"
                              "#version=6,0,0,0\" width = \"100%\" height = \"100%\" id=\"index\" align=\"absmiddle\">\r\n"
                              "<param name=\"menu\" value=\"false\">\r\n"
                              "<param name=\"movie\" value=\"images/testa.swf\">\r\n"))
        << page.toStdString();
    EXPECT_TRUE(page.contains("<embed src=\"images/testa.swf\" quality=\"high\" width = \"100%\" height = \"100%\" "
                              "name=\"index\" align=\"absmiddle\" type=\"application/x-shockwave-flash\" "
                              "pluginspage=\"https://www.macromedia.com/go/getflashplayer\" menu=\"false\">\r\n"
                              "</embed>\r\n</object></td>"));
    EXPECT_TRUE(exists("images/testa.swf"));
}

TEST_F(SiteBuild, NoteGetsTheDateScriptAndTheBuildDayButTheTitleKeepsItsText)
{
    // The same placeholder stands in the title and in the note, so one build shows that it is
    // replaced in the note alone.
    site.setTitle("Oggi [NOW]");
    site.setNote("Visto il [DATE], fatto il [NOW]");
    ASSERT_TRUE(exportBuild()) << failures().toStdString();
    // In Italian whatever the system's language, with the month names of the
    // date the pages show live ("engine.js").
    const char *months[] = {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"};
    const QDate today = QDate::currentDate();
    // Only the numeric parts go through toString, because a month name from there could follow the
    // system's language. On the fifth of March the pieces are "05 ", then months[3 - 1], which is
    // "mar", then a space and the year.
    const QByteArray day =
        today.toString("dd ").toLatin1() + months[today.month() - 1] + today.toString(" yyyy").toLatin1();
    const QByteArray page = read("home.html");
    EXPECT_TRUE(page.contains("<title>Oggi [NOW]</title>"));
    EXPECT_TRUE(page.contains("|<span class=\"footer\">Visto il <script language=\"javascript\">ShowDate();</script>, "
                              "fatto il " + day + "</span>|"))
        << page.toStdString();
}

TEST_F(SiteBuild, AuthorEmailGivesTheMailLinkAndItsPicture)
{
    site.setAuthorEmail("anna@orto.it");
    ASSERT_TRUE(exportBuild()) << failures().toStdString();
    // endsWith fixes the end of the page as well: after the mail link nothing but the closing tags
    // and one line break may follow.
    EXPECT_TRUE(read("home.html").endsWith("|<a class=\"footer\" href=\"mailto:anna@orto.it\"><img src=\"images/"
                                           "qx_email.gif\" width=\"17\" height=\"14\" border=\"0\"> anna@orto.it</a>"
                                           "</body></html>\r\n"));
    EXPECT_EQ(read("images/qx_email.gif"), "GIF89a mail");
}

TEST_F(SiteBuild, WithoutEmailNoMailPicture)
{
    ASSERT_TRUE(exportBuild());
    EXPECT_FALSE(exists("images/qx_email.gif"));
}

TEST_F(SiteBuild, PagesAndScriptsHoldASCIIOnlyWithEveryOtherCharacterAsAReference)
{
    // One character of Latin-1, one that Windows-1252 has beyond Latin-1, and one that neither
    // has. In the page they become decimal references: U+00E8 is 232, U+20AC is 8364 and U+2615 is
    // 9749.
    site.setTitle(QString::fromUtf8("Caffè € ☕"));
    AddPage(site, "lv001", "menu", 0, "Livello", false);
    AddPage(site, "pg001", "lv001", 1, QString::fromUtf8("Novità €"));
    ASSERT_TRUE(exportBuild()) << failures().toStdString();
    EXPECT_TRUE(read("home.html").contains("<title>Caff&#232; &#8364; &#9749;</title>"));
    // Scripts take another form than pages, a backslash, the letter u and four hexadecimal digits,
    // because HTML references are not resolved inside a script's strings.
    EXPECT_TRUE(read("res/arrays.js").contains("Novit\\u00E0 \\u20AC")) << read("res/arrays.js").toStdString();
    for (const QString file : {"home.html", "res/settings.js", "res/arrays.js", "res/main.css"}) {
        // The cast matters where char is signed: a byte such as 0xE8 would then be negative, count
        // as less than 0x80 and pass unnoticed.
        for (const char c : read(file))
            ASSERT_LT(static_cast<unsigned char>(c), 0x80) << file.toStdString();
    }
    EXPECT_TRUE(site.BuildWarnings().isEmpty()) << "nothing is lost any more";
}

TEST_F(SiteBuild, ServerSettingsDeclareTheSitesCharacterSetAndListNoFolder)
{
    ASSERT_TRUE(exportBuild()) << failures().toStdString();
    EXPECT_EQ(read(".htaccess"),
              "# The pages, the style sheet and the scripts of this site are written in Windows-1252.\r\n"
              "<IfModule mod_mime.c>\r\n"
              "AddCharset windows-1252 .html .css .js\r\n"
              "</IfModule>\r\n"
              "# No listing of a folder's files (\"res\", \"images\"...) where it has no page of its own.\r\n"
              "Options -Indexes\r\n");
}

TEST_F(SiteBuild, IconBecomesFavicon)
{
    const QByteArray icon = TestPictures::encoded(TestPictures::photo(16, 16), "ico");
    site.setIcon(program.program.write("pictures/Mio.ico", icon));
    ASSERT_TRUE(exportBuild());
    // The copy gets the fixed name that browsers ask for, whatever the user's file is called, and
    // its bytes stay as they were. The pages need no link to it, which the next check confirms.
    EXPECT_EQ(read("favicon.ico"), icon);
    EXPECT_FALSE(read("home.html").contains("favicon"));
}

// The browser asks every site for its "favicon.ico": a Test must not show
// the icon of an earlier Test once the site has none it can use.
TEST_F(SiteBuild, ATestWithoutAUsableIconLeavesNoEarlierIconInTheTestFolder)
{
    const QByteArray icon = TestPictures::encoded(TestPictures::photo(16, 16), "ico");
    site.setIcon(program.program.write("pictures/Mio.ico", icon));
    ASSERT_TRUE(testBuild());
    ASSERT_EQ(read("favicon.ico"), icon);

    // The file exists but holds no icon. The build still succeeds, and it must clear the old copy
    // although it has nothing to put in its place.
    site.setIcon(program.program.write("pictures/Rotto.ico", "not an icon"));
    ASSERT_TRUE(testBuild());
    EXPECT_FALSE(exists("favicon.ico")) << "the refused icon's place keeps the earlier one";

    site.setIcon(QString());
    // The step before has removed the icon, so it is put back by hand. Without this the last check
    // would pass even if a site with no icon removed nothing.
    output.write("favicon.ico", icon);
    ASSERT_TRUE(testBuild());
    EXPECT_FALSE(exists("favicon.ico")) << "a site without an icon keeps the earlier one";
}

// A Test that keeps the menu's pictures as the last one drew them, and
// removes what earlier Tests wrote and the site no longer holds, leaves the
// pictures there: the pages show them still.
TEST_F(SiteBuild, ATestKeepsTheMenusPicturesItDoesNotDrawAgain)
{
    addPages(1);
    // All three settings come before the first build, since that is the one that draws the menu's
    // background pictures.
    site.MenuMain().setCustom(true);
    site.MenuMain().setBackAsImage(true);
    site.MenuMain().setHeight(22);
    ASSERT_TRUE(testBuild()) << failures().toStdString();
    ASSERT_TRUE(exists("res/elpage10.gif"));
    // The mark must be cleared by now. If it were still set, the next build would draw the
    // pictures again, and finding them would not show that they had been kept.
    ASSERT_FALSE(site.MenuMain().ReBuildBackImages());

    ASSERT_TRUE(testBuild());
    for (const char *picture : {"res/elpage10.gif", "res/elpage11.gif", "res/elpage20.gif", "res/elpage21.gif"})
        EXPECT_TRUE(exists(picture)) << picture;
    // The page written by the second build still points at the picture, so removing it as a
    // leftover would break the menu.
    EXPECT_TRUE(read("home.html").contains("url('res/elpage10.gif')"));
}

// ------------------------------------------------------------------ progress

struct ProgressCase
{
    int pages;
    // The figure reported with the home page; the figures of the other entries follow in entries,
    // one for each page in menu order.
    qint16 home;
    QList<qint16> entries;
};

class Progress : public SiteBuild, public ::testing::WithParamInterface<ProgressCase>
{
};

TEST_P(Progress, ReportsTheMenuEveryEntryTheModelAndTheEnd)
{
    addPages(GetParam().pages);
    ASSERT_TRUE(exportBuild()) << failures().toStdString();
    // The whole list is compared, so an extra, missing or misplaced report fails the test. The
    // final pair, an empty text with 0, is what clears the progress display at the end.
    Calls expected{{"Creazione del menu", 0}, {"Creazione della pagina: Home Page", GetParam().home}};
    for (int i = 0; i < GetParam().pages; ++i)
        expected.append({QStringLiteral("Creazione della pagina: P%1").arg(i + 1), GetParam().entries[i]});
    expected.append({"Copia dei file del modello", 95});
    expected.append({"", 0});
    EXPECT_EQ(status.calls, expected);
}

// The entry figures match i * 100 / (pages + 1), with halves going to the even neighbour: for
// seven pages 12.5 gives 12, 37.5 gives 38, 62.5 gives 62 and 87.5 gives 88. The home page's
// figure matches 90 / (pages + 1): 90 for none, 22.5 gives 22 for three, 11.25 gives 11 for seven.
INSTANTIATE_TEST_SUITE_P(Entries, Progress,
                         ::testing::Values(ProgressCase{0, 90, {}}, ProgressCase{3, 22, {25, 50, 75}},
                                           ProgressCase{7, 11, {12, 25, 38, 50, 62, 75, 88}}));

// -------------------------------------------------------------- which pages

TEST_F(SiteBuild, EveryPageIsWrittenButNoMenuLevel)
{
    // The false makes this entry a menu level instead of a page. It gets no file of its own, but
    // the page placed under it does.
    AddPage(site, "lv001", "menu", 0, "Livello", false);
    AddPage(site, "pg001", "lv001", 1, "Dentro");
    AddPage(site, "pg002", "menu", 2, "Nascosta", true, true);
    ASSERT_TRUE(exportBuild());
    EXPECT_TRUE(exists("home.html"));
    EXPECT_TRUE(exists("pg001.html"));
    EXPECT_TRUE(exists("pg002.html"));
    EXPECT_FALSE(exists("lv001.html"));
}

struct SingleCase
{
    const char *name;
    const char *key;
    // The page files expected in the output folder, sorted by name as entryList returns them and
    // without the entry page.
    QStringList written;
};

class SinglePage : public SiteBuild, public ::testing::WithParamInterface<SingleCase>
{
};

TEST_P(SinglePage, WritesOnlyThatPageButReportsAndCopiesAsEver)
{
    AddPage(site, "lv001", "menu", 0, "Livello", false);
    AddPage(site, "pg001", "lv001", 1, "P1");
    AddPage(site, "pg002", "menu", 2, "P2");
    ASSERT_TRUE(testBuild(GetParam().key)) << failures().toStdString();
    QStringList pages = QDir(output.path()).entryList({"*.html"}, QDir::Files);
    // The entry page is written by a first Test as well, whatever the key, so it is taken out
    // before the pages are compared.
    pages.removeAll("index.html");
    EXPECT_EQ(pages, GetParam().written);
    // The home page is reported only when it is the page asked for, unlike the other entries. The
    // sum is one report for the menu, this one, three for lv001, pg001 and pg002, and two for the
    // model's files and the end: 7 for the key home, otherwise 6.
    const int homeReport = QString(GetParam().key) == "home" ? 1 : 0;
    EXPECT_EQ(status.calls.size(), 1 + homeReport + 3 + 2) << "every entry is reported";
    EXPECT_TRUE(exists("images/top.gif"));
    EXPECT_TRUE(exists("res/engine.js"));
    EXPECT_FALSE(site.ReBuild()) << "a successful single-page build clears the site's ReBuild";
}

// The last three cases show that a key without a page to write is no error: the build succeeds and
// writes no page. Keys are compared with their case, so PG002 does not find pg002.
INSTANTIATE_TEST_SUITE_P(Keys, SinglePage,
                         ::testing::Values(SingleCase{"Page", "pg002", {"pg002.html"}},
                                           SingleCase{"Home", "home", {"home.html"}},
                                           SingleCase{"MenuLevel", "lv001", {}},
                                           SingleCase{"UnknownKey", "pg999", {}},
                                           SingleCase{"KeyOfAnotherCase", "PG002", {}}),
                         [](const auto &info) { return std::string(info.param.name); });

// ------------------------------------------------------------ reserved area

TEST_F(SiteBuild, ReservedPageOfAnExportIsTheTestPageBehindThePhpPrologue)
{
    site.PagesLocked().setPsw(0, "Pa55word");
    Page &locked = AddPage(site, "pg001", "menu", 0, "Riservata", true, true);
    locked.setLocked(true);
    Place(locked, "0_01", 0, 40);
    ASSERT_TRUE(testBuild()) << failures().toStdString();
    const QByteArray testPage = read("pg001.html");
    // A second folder keeps the export apart from the Test, so the check that no pg001.html was
    // exported is not misled by the one the Test wrote.
    TestFolder exported;
    site.setBuildTest(false);
    ASSERT_TRUE(site.Build_All(exported.path(), QString())) << failures().toStdString();
    EXPECT_FALSE(QFileInfo::exists(exported.file("pg001.html")));
    // The exported page is the Test's page byte for byte after the prologue, so nothing in the
    // page body may depend on the kind of build. The prologue must come first, since the lock has
    // to run before any of the page is sent.
    EXPECT_EQ(exported.read("pg001.php"),
              "<?php\r\n$JumpPage = 'pg001.php';\r\ninclude 'res/lock.php';\r\n?>\r\n\r\n" + testPage);
}

TEST_F(SiteBuild, TestBuildWritesOnlyTheLoginPageOfTheReservedArea)
{
    AddPage(site, "pg001", "menu", 0, "Riservata").setLocked(true);
    ASSERT_TRUE(testBuild());
    EXPECT_TRUE(exists("pg001.html"));
    EXPECT_TRUE(exists("login.html"));
    // The three PHP files belong to an export only. In a Test the reserved page and the login page
    // are plain HTML that opens without a server.
    EXPECT_FALSE(exists("login.php"));
    EXPECT_FALSE(exists("res/config.php"));
    EXPECT_FALSE(exists("res/lock.php"));
}

TEST_F(SiteBuild, ExportBuildWritesTheWholeReservedArea)
{
    site.PagesLocked().setPsw(0, "Pa55word");
    AddPage(site, "pg001", "menu", 0, "Riservata").setLocked(true);
    ASSERT_TRUE(exportBuild()) << failures().toStdString();
    EXPECT_TRUE(exists("pg001.php"));
    EXPECT_TRUE(exists("login.html"));
    // The scripts are compared with the program's real files, so they have to arrive unchanged.
    // Only res/config.php is written for the site, which is why it is checked by its content
    // below.
    EXPECT_EQ(read("login.php"), ProgramFolderFixture::realProgramFile("res/login.php"));
    EXPECT_EQ(read("res/lock.php"), ProgramFolderFixture::realProgramFile("res/lock.php"));
    EXPECT_TRUE(read("res/config.php").contains("\r\n$tses=300;\r\n$usr = array ('admin');\r\n"));
}

TEST_F(SiteBuild, ReservedAreaIsBuiltOnlyWhenALockedPageIsWrittenInTheRun)
{
    AddPage(site, "pg001", "menu", 0, "Riservata").setLocked(true);
    AddPage(site, "pg002", "menu", 1, "Aperta");
    // The open page has to be built first. Both builds share one folder, so a login.html written
    // for pg001 would still be there when its absence is checked.
    ASSERT_TRUE(testBuild("pg002"));
    EXPECT_FALSE(exists("login.html"));
    ASSERT_TRUE(testBuild("pg001"));
    EXPECT_TRUE(exists("login.html"));
}

// Once a page plays a transition, every page the site writes lets the
// browser into transitions, and a page without one of its own plays none;
// without transitions no page says anything of them.  A test build writes
// the entry page again when that changes.
TEST_F(SiteBuild, EveryPageTheSiteWritesLetsTheBrowserIntoTransitionsOrNone)
{
    AddPage(site, "pg001", "menu", 0, "Riservata").setLocked(true);
    AddPage(site, "pg002", "menu", 1, "Aperta");
    // Taken while no page has a transition. The same call is made again after one is set, because
    // the text depends on all the site's pages at the moment it is asked for.
    const QByteArray still = site.StillTransitionStyle().toLatin1();
    EXPECT_TRUE(still.isEmpty()) << "no page plays a transition";
    ASSERT_TRUE(testBuild());
    for (const char *page : {"home.html", "pg001.html", "pg002.html", "login.html", "index.html"})
        EXPECT_FALSE(read(page).contains("view-transition")) << page;

    site.Pages().Item("pg002").Effect().setIndex(3);
    const QByteArray optIn = site.StillTransitionStyle().toLatin1();
    // Stops the test here if the text is empty or different. With an empty text the searches below
    // would look for the head tag alone and pass on pages that say nothing of transitions.
    ASSERT_TRUE(optIn.startsWith("   <style type=\"text/css\">\r\n@view-transition { navigation: auto; }"))
        << optIn.toStdString();
    ASSERT_TRUE(testBuild());
    EXPECT_TRUE(read("pg002.html").contains("@keyframes QxPageEnter")) << "its own transition";
    // pg002 is left out of this list: it has a transition of its own, checked on the line above,
    // and does not take the text for pages that play none.
    for (const char *page : {"home.html", "pg001.html", "login.html"})
        EXPECT_TRUE(read(page).contains("<head>\r\n" + optIn)) << page << ": " << read(page).left(600).toStdString();
    EXPECT_TRUE(read("index.html").contains("<head>\r\n" + optIn)) << read("index.html").toStdString();

    // Index 0 means no transition. The pages were written with the text by the build before, so
    // this one has to write them again to get rid of it, the entry page included.
    site.Pages().Item("pg002").Effect().setIndex(0);
    ASSERT_TRUE(testBuild());
    for (const char *page : {"home.html", "login.html", "index.html"})
        EXPECT_FALSE(read(page).contains("view-transition")) << page;
}

// -------------------------------------------------------------- model files

TEST_F(SiteBuild, VariantFilesButNotThePreviewGoIntoImages)
{
    // The variant's file has the same name as the arrow that the program supplies for the levels,
    // so this also shows that the variant's one wins.
    program.program.write("Models/Vertical/Prove/Semplice/#112233/ar_menu0.gif", "GIF89a the variant's arrow");
    ASSERT_TRUE(exportBuild());
    // entryList sorts by name, so the expected list has to be in that order. The list is complete:
    // any further file copied into images would fail the test.
    EXPECT_EQ(QDir(output.file("images")).entryList(QDir::Files),
              (QStringList{"ar_menu.gif", "ar_menu0.gif", "qxprev.jpg", "top.gif"}));
    // This file only resembles a preview by its name. It must be copied, so the preview has to be
    // recognised by its exact name.
    EXPECT_EQ(read("images/qxprev.jpg"), "not the preview");
    EXPECT_EQ(read("images/ar_menu.gif"), "GIF89a arrow");
    EXPECT_EQ(read("images/ar_menu0.gif"), "GIF89a the variant's arrow");
    EXPECT_EQ(read("res/engine.js"), "// engine");
}

// The drop-down levels' arrow that "settings.js" names: the program's, where
// no colour variant brings its own.
TEST_F(SiteBuild, ASiteWithoutAVariantsArrowTakesTheProgramsForItsLevels)
{
    // A model folder without any colour folder in it: the template and the settings lie directly
    // in the model's own folder.
    program.program.write("Models/Vertical/Prove/Unico/index.html", ProgramFolderFixture::Template);
    program.program.write("Models/Vertical/Prove/Unico/Settings.ini", "[Model]\r\nContentWidth=600\r\n");
    const struct
    {
        const char *model;
        QString path;
        QString colour;
    } cases[] = {
        {"a variant without an arrow", "Prove\\Semplice", "#112233"},
        {"a model without variants", "Prove\\Unico", QString()},
        {"the custom model", GetResText(3024), QString()},
    };
    for (const auto &model : cases) {
        // Adds the case's name to any failure inside the loop, as the checks are the same for all
        // three models.
        SCOPED_TRACE(model.model);
        site.setModelPath(model.path);
        site.setModelColor(model.colour);
        ASSERT_TRUE(exportBuild()) << failures().toStdString();
        EXPECT_TRUE(read("res/settings.js").contains("imgSrc = \"images/ar_menu0.gif\";"));
        EXPECT_EQ(read("images/ar_menu0.gif"), "GIF89a level arrow");
    }
}

TEST_F(SiteBuild, AModelWithoutVariantsNeedsNoColourAndGivesNoFilesOfItsOwn)
{
    program.program.write("Models/Vertical/Prove/Unico/index.html", ProgramFolderFixture::Template);
    program.program.write("Models/Vertical/Prove/Unico/Settings.ini", "[Model]\r\nContentWidth=600\r\n");
    site.setModelPath("Prove\\Unico");
    site.setModelColor(QString());
    ASSERT_TRUE(exportBuild()) << failures().toStdString();
    // Only the program's two arrows are left. The model's folder itself holds index.html and
    // Settings.ini, which must not be taken for pictures as a variant folder's files are.
    EXPECT_EQ(QDir(output.file("images")).entryList(QDir::Files), (QStringList{"ar_menu.gif", "ar_menu0.gif"}))
        << "the model folder's template and settings are no pictures";
}

TEST_F(SiteBuild, ACopiedUserFileNeverTakesTheNameOfTheSitesOwnFiles)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // The capitals are on purpose: copies get names in small letters, so this file meets the
    // program's ar_menu.gif and has to become ar_menu_2.gif.
    const QString userArrow = program.program.file("pictures/AR_MENU.gif");
    QDir().mkpath(program.program.file("pictures"));
    GifWriter::save(picture, userArrow);
    // With the default entry page the user's picture would not be used, and there would be no copy
    // to compare.
    site.PageIntro().setDefault(false);
    site.PageIntro().setFileName(userArrow);
    // The sound may be any file here. It is copied into res, where its name meets the program's
    // own script, so it becomes engine_2.js while engine.js keeps its content.
    site.PageIntro().setSound(program.program.write("pictures/engine.js", "not the engine"));
    ASSERT_TRUE(exportBuild()) << failures().toStdString();
    EXPECT_EQ(read("images/ar_menu.gif"), "GIF89a arrow");
    EXPECT_TRUE(read("images/ar_menu_2.gif").startsWith("GIF89a"));
    EXPECT_EQ(read("res/engine.js"), "// engine");
    EXPECT_EQ(read("res/engine_2.js"), "not the engine");
    EXPECT_TRUE(read("index.html").contains("<img src=\"images/ar_menu_2.gif\" width=\"40\" height=\"30\""));
}

// ------------------------------------------------------------ model settings

TEST_F(SiteBuild, ModelSettingsComeFromTheModel)
{
    // Called directly, without a build: the three widths are read into the site and can be checked
    // at once.
    site.LoadModelSettings();
    EXPECT_EQ(site.ContentWidth(), 600);
    EXPECT_EQ(site.MenuSpan(), 0);
    EXPECT_EQ(site.MenuHWidth(), 756);
}

TEST_F(SiteBuild, ModelWithoutModelSectionTakesTheDefaults)
{
    // Replaces the model's settings with a file that has another section only. The content width
    // falls back to 776, while the other two values are the same as in the test before.
    program.program.write("Models/Vertical/Prove/Semplice/Settings.ini", "[Footer]\r\nFntName=Arial\r\n");
    site.LoadModelSettings();
    EXPECT_EQ(site.ContentWidth(), 776);
    EXPECT_EQ(site.MenuSpan(), 0);
    EXPECT_EQ(site.MenuHWidth(), 756);
}

TEST_F(SiteBuild, CustomModelWidthsFollowTheTopWidthAndTheMenuType)
{
    site.setModelPath(GetResText(3024));
    // With a top width of 900 and menu type 0 the content gets 755, which is 145 less, and the
    // horizontal menu 880, which is 20 less. With menu type 1 the content takes the full 880, and
    // the settings have to be loaded again for that to show.
    site.Custom().setTopWidth(900);
    site.setMenuType(0);
    site.LoadModelSettings();
    EXPECT_EQ(site.ContentWidth(), 755);
    EXPECT_EQ(site.MenuSpan(), 5);
    EXPECT_EQ(site.MenuHWidth(), 880);
    site.setMenuType(1);
    site.LoadModelSettings();
    EXPECT_EQ(site.ContentWidth(), 880);
}

TEST_F(SiteBuild, ModelsFolderFollowsTheMenuType)
{
    site.setMenuType(0);
    EXPECT_EQ(site.GetModelsFolder(), program.program.path() + "/Models/Vertical");
    site.setMenuType(1);
    EXPECT_EQ(site.GetModelsFolder(), program.program.path() + "/Models/Horizontal");
    // A value other than 0 and 1 has no folder of models, and an empty path is returned for it.
    site.setMenuType(2);
    EXPECT_EQ(site.GetModelsFolder(), "");
}

// -------------------------------------------------------------- the folders

TEST_F(SiteBuild, EmptyFolderBuildsIntoTheScratchFolderWithImagesAndRes)
{
    // With an empty folder name the flag alone decides where the site goes: a Test into the
    // scratch folder, any other build into the publish folder, as the next test shows.
    site.setBuildTest(true);
    ASSERT_TRUE(site.Build_All(QString(), QString()));
    EXPECT_TRUE(QFileInfo::exists(AppFolders::scratchFolder() + "/home.html"));
    EXPECT_TRUE(QFileInfo(AppFolders::scratchFolder() + "/images").isDir());
    EXPECT_TRUE(QFileInfo(AppFolders::scratchFolder() + "/res").isDir());
}

TEST_F(SiteBuild, UploadBuildEmptiesThePublishFolderFirstAndLeavesTheScratchFolderAlone)
{
    const QString publish = AppFolders::publishFolder();
    const QString scratch = AppFolders::scratchFolder();
    // A folder inside a folder, so the emptying has to reach below the first level.
    QDir().mkpath(publish + "/vecchia/sotto");
    QDir(scratch).removeRecursively(); // an earlier test of the run may have built there
    QDir().mkpath(scratch);
    // An empty file that stands for a page of an earlier Test. It has to survive, and no home.html
    // may appear beside it, or published and tested pages would be mixed.
    QFile testPage(scratch + "/pg009.html");
    ASSERT_TRUE(testPage.open(QIODevice::WriteOnly));
    testPage.close();
    site.setBuildTest(false);
    ASSERT_TRUE(site.Build_All(QString(), QString()));
    EXPECT_FALSE(QFileInfo::exists(publish + "/vecchia"));
    EXPECT_TRUE(QFileInfo::exists(publish + "/home.html"));
    EXPECT_FALSE(QFileInfo::exists(scratch + "/home.html")) << "no published page among the test pages";
    EXPECT_TRUE(QFileInfo::exists(scratch + "/pg009.html"));
}

TEST_F(SiteBuild, ExportBuildKeepsWhatTheFolderHeld)
{
    // A file the build knows nothing of. Only the publish folder is emptied; a folder chosen by
    // the user keeps what it held.
    output.write("mio.txt", "mio");
    ASSERT_TRUE(exportBuild());
    EXPECT_EQ(read("mio.txt"), "mio");
}

// ---------------------------------------------------------------- intro page

TEST_F(SiteBuild, TestBuildRewritesTheIntroPageOnlyWhenMarked)
{
    ASSERT_TRUE(testBuild());
    EXPECT_FALSE(site.PageIntro().ReBuild());
    // The changed text reveals whether the next build writes the entry page. A Test leaves it
    // alone while ReBuild is false, and an export writes it regardless.
    output.write("index.html", "kept");
    ASSERT_TRUE(testBuild());
    EXPECT_EQ(read("index.html"), "kept");
    ASSERT_TRUE(exportBuild());
    EXPECT_TRUE(read("index.html").contains("url=home.html"));
}

// ------------------------------------------------------------------ failures

TEST_F(SiteBuild, PageThatCannotBeWrittenFailsTheBuildButNotTheOtherPages)
{
    addPages(2);
    // A folder with the page's name makes it impossible to open the file for writing, and does so
    // independently of the rights the tests run with.
    QDir().mkpath(output.file("pg001.html"));
    // The build may change the current folder while it works, so the tests of failing builds
    // remember it and require it back afterwards.
    const QString before = CurrentFolder::path();
    EXPECT_FALSE(exportBuild());
    EXPECT_TRUE(failures().contains("pg001.html")) << failures().toStdString();
    EXPECT_TRUE(exists("pg002.html"));
    EXPECT_TRUE(exists("images/top.gif"));
    EXPECT_TRUE(site.ReBuild()) << "a failed build leaves the site marked";
    EXPECT_EQ(CurrentFolder::path(), before);
    EXPECT_EQ(status.calls.last(), (std::pair<QString, qint16>{"", 0}));
}

struct MissingFileCase
{
    const char *name;
    // Makes the site refer to the given path. It must cause exactly one warning, so whatever else
    // the reference needs has to exist.
    std::function<void(Site &, const QString &missing)> refer;
    BuildContext::WarningKind kind;
    // The page object the warning names, "page/object"; "" for none.
    const char *object = "";
};

class MissingReferencedFile : public SiteBuild, public ::testing::WithParamInterface<MissingFileCase>
{
};

TEST_P(MissingReferencedFile, IsOneWarningOfItsKindAndTheBuildSucceeds)
{
    // The subfolder is never created, so the file cannot exist, even though the path lies in the
    // folder being built into.
    const QString missing = output.file("altrove/manca.gif");
    GetParam().refer(site, missing);
    ASSERT_TRUE(exportBuild()) << failures().toStdString();
    EXPECT_TRUE(site.BuildFailures().isEmpty()) << failures().toStdString();
    ASSERT_EQ(site.BuildWarnings().size(), 1);
    EXPECT_EQ(site.BuildWarnings()[0].kind, GetParam().kind);
    EXPECT_EQ(site.BuildWarnings()[0].file, missing);
    EXPECT_EQ(site.BuildWarnings()[0].object, QString::fromLatin1(GetParam().object)) << "on which page it is";
    // Here warnings differ from failures: the site counts as built and its mark is cleared,
    // whereas a failed build leaves it set.
    EXPECT_FALSE(site.ReBuild());
    EXPECT_TRUE(exists("home.html"));
    EXPECT_TRUE(site.BuildNotices().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MissingReferencedFile,
    ::testing::Values(
        MissingFileCase{"Icon", [](Site &s, const QString &f) { s.setIcon(f); }, BuildContext::WarningKind::Icon},
        MissingFileCase{"Cursor", [](Site &s, const QString &f) { s.LinkStyle().setIcon(f); },
                        BuildContext::WarningKind::Cursor},
        MissingFileCase{"Bullet",
                        [](Site &s, const QString &f) {
                            s.MenuSub().setEnabled(true);
                            s.MenuSub().setCustom(true); // the model's settings would drop the bullet
                            s.MenuSub().setBullet(f);
                        },
                        BuildContext::WarningKind::Bullet},
        MissingFileCase{"LinkedFile",
                        [](Site &s, const QString &f) {
                            // The picture is one the program has, so only the target of its link
                            // is missing. The warning names the object as home/1_01, the page's
                            // key and the object's name.
                            PictureObject &picture =
                                PlacePicture(s.PageHome(), "1_01", 0, AppFolders::programResource("ar_menu.gif"));
                            AppendLink(picture.links, MakeLink(Link::File, f + "|0|0|0|1", 1));
                        },
                        BuildContext::WarningKind::LinkedFile, "home/1_01"},
        MissingFileCase{"IntroPicture",
                        [](Site &s, const QString &f) {
                            s.PageIntro().setDefault(false);
                            s.PageIntro().setFileName(f);
                        },
                        BuildContext::WarningKind::IntroFile}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SiteBuild, StyleSheetThatCannotBeWrittenFailsTheBuild)
{
    // Creates the res folder on the way, with a folder in the place of the style sheet, so the
    // sheet is the one file there that cannot be written.
    QDir().mkpath(output.file("res/main.css"));
    EXPECT_FALSE(exportBuild());
    EXPECT_TRUE(failures().contains("res/main.css")) << failures().toStdString();
}

TEST_F(SiteBuild, MissingProgramScriptFailsTheBuild)
{
    QFile::remove(program.program.file("res/engine.js"));
    EXPECT_FALSE(exportBuild());
    EXPECT_TRUE(failures().contains("engine.js")) << failures().toStdString();
    // The pages are still written when a script is missing. A missing template, in the next test,
    // ends the build before any page.
    EXPECT_TRUE(exists("home.html"));
}

TEST_F(SiteBuild, MissingTemplateIsRefusedWithText5)
{
    QFile::remove(program.program.file("Models/Vertical/Prove/Semplice/index.html"));
    const QString before = CurrentFolder::path();
    EXPECT_FALSE(exportBuild());
    ASSERT_EQ(site.BuildNotices().size(), 1);
    // The template's full path is expected twice: after the message's text in the notice and again
    // in the list of failures.
    const QString missing = program.program.file("Models/Vertical/Prove/Semplice/index.html");
    EXPECT_EQ(site.BuildNotices()[0].text, "Errore nell'apertura del modello.\n" + missing) << "it names the file";
    EXPECT_EQ(site.BuildNotices()[0].kind, SiteNotice::Kind::Warning);
    EXPECT_TRUE(failures().contains(missing)) << failures().toStdString();
    EXPECT_EQ(CurrentFolder::path(), before);
    EXPECT_EQ(status.calls.last(), (std::pair<QString, qint16>{"", 0}));
    EXPECT_FALSE(exists("home.html"));
}

TEST_F(SiteBuild, FolderThatCannotBeCreatedEndsTheBuildWithItsOwnMessage)
{
    // A plain file stands where the path needs a folder, so file/sito can be created by nobody.
    output.write("file", "x");
    site.setBuildTest(false);
    EXPECT_FALSE(site.Build_All(output.file("file/sito"), QString()));
    EXPECT_TRUE(prompter.shown().isEmpty()) << "the build asks nothing";
    EXPECT_EQ(site.BuildNotices(),
              (SiteNotices{{SiteNotice::Kind::Warning, output.file("file/sito") + "/\r\r" + GetResText(10)}}));
    // Two reports only, the opening one and the clearing one: the build ends before it comes to a
    // page, but the progress display is still reset.
    EXPECT_EQ(status.calls, (Calls{{"Creazione del menu", 0}, {"", 0}}));
    EXPECT_EQ(site.BuildFailures(), QStringList{output.file("file/sito")}) << "the report names the folder";
}

TEST_F(SiteBuild, ErrorInsideThePageBuildIsCaughtAndTheFolderGivenBack)
{
    auto object = std::make_unique<ThrowingObject>();
    // The object is told its page before it is moved into the page's list, since the pointer here
    // is empty after the move.
    object->setPage(&site.PageHome());
    site.PageHome().Objects().Add(std::move(object));
    const QString before = CurrentFolder::path();
    EXPECT_FALSE(exportBuild());
    EXPECT_EQ(CurrentFolder::path(), before);
    EXPECT_EQ(status.calls.last(), (std::pair<QString, qint16>{"", 0}));
    // The thrown error does not reach the test. It turns into a false result with an entry among
    // the failures, and the current folder and the progress are put back as after a normal end.
    EXPECT_FALSE(site.BuildFailures().isEmpty());
}

struct RefusedCase
{
    const char *name;
    const char *modelPath;
    const char *modelColor;
    const char *pageKey;
};

class RefusedProject : public SiteBuild, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedProject, IsRefusedWithText5BeforeAnythingIsWritten)
{
    // A real template outside the chosen model. The colour "..\..\Fuori" would lead from
    // Prove/Semplice exactly here, so that case is refused for the way out of the model and not
    // because no file is found.
    program.program.write("Models/Vertical/Fuori/index.html", ProgramFolderFixture::Template);
    // A file whose name begins like the colour #778899. The colour must still be refused, because
    // it needs a folder of that name.
    program.program.write("Models/Vertical/Prove/Semplice/#778899.txt", "not a folder");
    site.setModelPath(GetParam().modelPath);
    site.setModelColor(GetParam().modelColor);
    AddPage(site, GetParam().pageKey, "menu", 0, "Pagina");
    site.setBuildTest(false);
    // Builds into a folder that does not exist yet, so its absence afterwards shows that the
    // project was checked before anything was created.
    EXPECT_FALSE(site.Build_All(output.file("sito"), QString()));
    ASSERT_EQ(site.BuildNotices().size(), 1);
    EXPECT_EQ(site.BuildNotices()[0].text, GetResText(5));
    EXPECT_FALSE(QFileInfo::exists(output.file("sito")));
    EXPECT_EQ(status.calls, (Calls{{"Creazione del menu", 0}, {"", 0}}));
}

// The last six cases use a valid model, and the two about page keys a valid colour as well, so
// only the value under test can cause the refusal. #11223G fails by its last character alone. An
// empty colour is refused here because this model has variants; a model without them builds with
// it.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedProject,
    ::testing::Values(RefusedCase{"ModelAboveTheModels", "..\\..\\..", "", "pg001"},
                      RefusedCase{"ModelOfAbsolutePath", "/etc", "", "pg001"},
                      RefusedCase{"ModelsFolderItself", ".", "", "pg001"},
                      RefusedCase{"BlankModel", " ", "", "pg001"},
                      RefusedCase{"ColourNotHexadecimal", "Prove\\Semplice", "#11223G", "pg001"},
                      RefusedCase{"ColourReachingOut", "Prove\\Semplice", "..\\..\\Fuori", "pg001"},
                      RefusedCase{"ColourWithoutFolder", "Prove\\Semplice", "#778899", "pg001"},
                      RefusedCase{"NoColourForAModelOfVariants", "Prove\\Semplice", "", "pg001"},
                      RefusedCase{"PageKeyWithPath", "Prove\\Semplice", "#112233", "../pg001"},
                      RefusedCase{"PageKeyOfOtherForm", "Prove\\Semplice", "#112233", "index"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SiteBuild, SuccessClearsTheSitesReBuild)
{
    // A new site starts out marked. Without this check the last line could pass on a site whose
    // mark had never been set.
    ASSERT_TRUE(site.ReBuild());
    ASSERT_TRUE(exportBuild());
    EXPECT_FALSE(site.ReBuild());
}

} // namespace
