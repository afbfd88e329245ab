/*
 * Checks how a WebFonts object turns the font families named in text into @font-face rules and
 * into the list of font files a site has to carry. Tests first feed it through noteText or
 * noteStyleSheet, then read back families, styleSheet or files; the last two work against a font
 * folder, either the program's own or an empty one. Noted families add up inside the object, so
 * independent cases each start with a fresh one.
 */
#include "WebFonts.h"

#include "PinnedFonts.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct Naming
{
    const char *text;
    // Compared in order, and the order is not that of the text: "verdana, ARIAL" must give Arial,
    // then Verdana, each in its standard spelling. An empty list stands for a text such as
    // "Georgia, serif" that names no known family.
    QStringList families;
};

// Any page, style sheet or object may name a family, in any case.
const Naming Namings[] = {
    {"<span style=\"font:8pt Tahoma\">x</span>", {"Tahoma"}},
    {".a { font-family: verdana, ARIAL; }", {"Arial", "Verdana"}},
    {"<font face=\"Times New Roman\">x</font><p style=\"font:10pt Courier New\">", {"Times New Roman", "Courier New"}},
    {"font: 9pt MS Sans Serif", {"MS Sans Serif"}},
    {"font: 9pt Georgia, serif", {}},
    {"<span style=\"font:12pt Liberation Serif\">x</span>", {"Liberation Serif"}},
};

} // namespace

TEST(WebFonts, NotesTheFamiliesATextNames)
{
    for (const Naming &naming : Namings) {
        WebFonts fonts;
        fonts.noteText(QString::fromUtf8(naming.text));
        EXPECT_EQ(fonts.families(), naming.families) << naming.text;
    }
}

TEST(WebFonts, EachFaceTriesTheVisitorsOwnFontFirstThenTheSitesFile)
{
    WebFonts fonts;
    // The bold in the shorthand does not narrow the choice: naming Arial once brings in all four
    // of its faces.
    fonts.noteText(QStringLiteral("font:bold 10pt Arial; font: 8pt Tahoma"));
    const QString css = fonts.styleSheet(WebFonts::programFontFolder());
    // Four faces of Arial, one of Tahoma (bold Tahoma is emboldened, as the
    // measurer does).
    EXPECT_EQ(css.count(QStringLiteral("@font-face")), 5) << css.toStdString();
    // A browser takes the first source it can use, so both local() names must stand before the
    // url(). The url is in lower case, while files() below gives the names in mixed case.
    EXPECT_TRUE(css.contains(QStringLiteral(
        "@font-face { font-family: \"Arial\"; font-style: normal; font-weight: 700;\r\n"
        "  src: local(\"Arial Bold\"), local(\"Arial-BoldMT\"), url(\"fonts/liberationsans-bold.woff2\") "
        "format(\"woff2\");\r\n"
        "  ascent-override: 90.5273%; descent-override: 21.1914%; line-gap-override: 3.2715%; }\r\n")))
        << css.toStdString();
    // Both local() names read the same here, where Arial Bold has two different ones.
    EXPECT_TRUE(css.contains(QStringLiteral("src: local(\"Tahoma\"), local(\"Tahoma\"), "
                                            "url(\"fonts/winetahoma.woff2\") format(\"woff2\");\r\n"
                                            "  ascent-override: 76.46%; descent-override: 20.65%; "
                                            "line-gap-override: 2.88%; }")))
        << css.toStdString();
    EXPECT_EQ(fonts.files(WebFonts::programFontFolder()),
              (QStringList{"LiberationSans-Regular.woff2", "LiberationSans-Bold.woff2", "LiberationSans-Italic.woff2",
                           "LiberationSans-BoldItalic.woff2", "Liberation-LICENSE.txt", "WineTahoma.woff2",
                           "WineTahoma-LICENSE.txt"}));
}

TEST(WebFonts, AFaceWhoseFileIsMissingKeepsOnlyTheVisitorsOwnFont)
{
    TestFolder empty;
    WebFonts fonts;
    fonts.noteText(QStringLiteral("Verdana"));
    const QString css = fonts.styleSheet(empty.path());
    // The four Verdana rules stay although the folder is empty; they lose only their url() source.
    EXPECT_EQ(css.count(QStringLiteral("@font-face")), 4);
    EXPECT_FALSE(css.contains(QStringLiteral("url("))) << css.toStdString();
    EXPECT_TRUE(fonts.files(empty.path()).isEmpty());
}

TEST(WebFonts, AnEarlierStyleSheetsFamiliesAreKept)
{
    WebFonts earlier;
    earlier.noteText(QStringLiteral("Courier New and Helvetica"));
    WebFonts fonts;
    fonts.noteText(QStringLiteral("Tahoma"));
    fonts.noteStyleSheet(earlier.styleSheet(WebFonts::programFontFolder()));
    // Helvetica comes before Courier New although the earlier text named them the other way round.
    EXPECT_EQ(fonts.families(), (QStringList{"Helvetica", "Courier New", "Tahoma"}));
}

TEST(WebFonts, TheProgramShipsEveryFaceAndLicence)
{
    WebFonts fonts;
    fonts.noteText(QStringLiteral("Arial Helvetica Times New Roman Courier New Verdana Tahoma MS Sans Serif "
                                  "Microsoft Sans Serif Liberation Sans Liberation Serif Liberation Mono DejaVu Sans"));
    // Twelve names but only 20 files: families that share a font file, such as Arial and
    // Liberation Sans, must list it once.
    EXPECT_EQ(fonts.files(WebFonts::programFontFolder()).size(), 16 + 1 + 3)
        << "four faces of Liberation Sans, Serif, Mono and DejaVu Sans, Tahoma, and three licences";
}

// What the font lists and the font chooser offer, a built site carries: a
// page that names any of them gets its faces.
TEST(WebFonts, TheSiteCarriesEveryFamilyTheProgramOffers)
{
    for (const QString &family : PinnedFonts::offeredFamilies()) {
        WebFonts fonts;
        fonts.noteText(QStringLiteral("font: 10pt ") + family);
        EXPECT_TRUE(fonts.families().contains(family)) << family.toStdString();
        EXPECT_FALSE(fonts.files(WebFonts::programFontFolder()).isEmpty()) << family.toStdString();
    }
}
