// The entry page "index.html": plain forwarding or an intro page with its
// media, sound, timed jump and language flags.

#include "SiteBuildFixture.h"

#include "AppError.h"
#include "BuiltSiteText.h"
#include "BuildContext.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "CurrentFolder.h"
#include "GifWriter.h"
#include "HtmlRoutines.h"
#include "IntroPage.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

// Builds one IntroPage into a temporary output folder and compares the index.html it writes byte
// for byte. The user's own files live in a second folder, so what turns up in the output was put
// there by the build or by the constructor.
class IntroPageTest : public ::testing::Test
{
protected:
    // Pictures and other media are copied into images and the sound into res, so both folders
    // exist before a build.
    IntroPageTest() { QDir().mkpath(output.file("images")), QDir().mkpath(output.file("res")); }

    // A picture of that size as a file of the user's.
    QString picture(const QString &name, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = sources.file(name);
        // Qt can read GIF files but not write them, hence the separate writer. The test is
        // case-sensitive: a name ending in ".GIF" would go to QImage::save and fail the
        // expectation.
        if (name.endsWith(".gif"))
            GifWriter::save(image, path);
        else
            EXPECT_TRUE(image.save(path));
        return path;
    }

    // Each call uses a new context, so failures and warnings hold the last build's results only.
    // The intro is kept, so its settings carry over from one build to the next within a test.
    QByteArray build(BuildContext::Kind kind = BuildContext::Kind::Export)
    {
        BuildContext context(output.path(), kind);
        CurrentFolderScope folder(output.path());
        intro.Build_HTML(context);
        failures = context.failures();
        warnings = context.warnings();
        return output.read("index.html");
    }

    // The page of a non-default intro around its media and flags: the
    // site's style sheet first in its head, for the site's scroll bars.
    static QByteArray page(const QByteArray &head, const QByteArray &middle)
    {
        // Nothing is put between head and the closing tag, so a caller passes any line end itself.
        // The middle likewise runs straight into the closing cell.
        return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n<head>\r\n"
                 "<link rel=\"stylesheet\" href=\"res/main.css\">\r\n"
               + head + "</head>\r\n<body bgcolor=\"#FFFFFF\">\r\n"
                 "<table border=\"0\" cellpadding=\"4\" cellspacing=\"0\" width=\"100%\" height=\"100%\">\r\n"
                 "  <tr>\r\n    <td width=\"100%\" align=\"center\">\r\n"
               + middle + "    </td>\r\n  </tr>\r\n</table>\r\n</body>\r\n</html>\r\n";
    }

    // A file that is missing or cannot be read gives a size of 0 by 0.
    QSize savedSize(const QString &name) { return QImage(output.file(name)).size(); }

    TestFolder sources;
    TestFolder output;
    // Several tests lean on its starting values: forwarding to the home page, a white background,
    // no timed jump, 320 by 240, and no language enabled.
    IntroPage intro;
    QStringList failures;
    QList<BuildContext::Warning> warnings;
};

TEST_F(IntroPageTest, DefaultForwardsToTheHomePageAndCopiesNothing)
{
    // The forwarding page has neither body nor style sheet link, so it is spelled out here instead
    // of going through page().
    EXPECT_EQ(build(), "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n<head>\r\n"
                       "<meta http-equiv=\"refresh\" content=\"0; url=home.html\">\r\n</head>\r\n</html>\r\n");
    EXPECT_TRUE(QDir(output.file("images")).isEmpty());
    EXPECT_TRUE(intro.ReBuild()) << "an export leaves the Test folder's page to be written";
    // Only a build of kind Test clears the ReBuild flag; the export before it had to leave it set.
    build(BuildContext::Kind::Test);
    EXPECT_FALSE(intro.ReBuild());
}

TEST_F(IntroPageTest, TimedJumpOnlyForAPositiveTime)
{
    intro.setDefault(false);
    EXPECT_EQ(build(), page("", "<br><br>\r\n"));
    intro.setTime(5);
    EXPECT_EQ(build(), page("<meta http-equiv=\"refresh\" content=\"5; url=home.html\">\r\n", "<br><br>\r\n"));
    // Zero must switch the jump off. Written out as "0; url=home.html" it would forward at once,
    // as the default page does, and the intro would never be seen.
    intro.setTime(0);
    EXPECT_EQ(build(), page("", "<br><br>\r\n"));
}

TEST_F(IntroPageTest, BackgroundSoundIsCopiedIntoResUnderItsWebName)
{
    intro.setDefault(false);
    intro.setSound(sources.write("Musica di Fondo.MID", "MThd"));
    intro.setDoLoop(false);
    // The web name is in lower case with underscores for spaces. No audio element surrounds the
    // tag, and no line end follows it.
    EXPECT_EQ(build(), page("<bgsound src=\"res/musica_di_fondo.mid\">", "<br><br>\r\n"));
    EXPECT_EQ(output.read("res/musica_di_fondo.mid"), "MThd");
    // Looping is expressed by loop="-1", which repeats without end; when it is off, the attribute
    // is missing altogether.
    intro.setDoLoop(true);
    EXPECT_TRUE(build().contains("<bgsound src=\"res/musica_di_fondo.mid\" loop=\"-1\"></head>"));
}

struct PictureCase
{
    const char *name;
    int width;
    int height;
    // An upper limit and not a target: the 200 wide picture under a limit of 320 stays at 200.
    qint16 maxWidth;
    int shownWidth;
    // Rounded down: 321 by 100 brought to a width of 320 gives 100 * 320 / 321 = 99.7, shown as
    // 99.
    int shownHeight;
};

// IntroPageTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class IntroPicture : public IntroPageTest, public ::testing::WithParamInterface<PictureCase>
{
};

TEST_P(IntroPicture, IsBroughtDownToTheWidthKeepingItsProportions)
{
    intro.setDefault(false);
    intro.setHeight(17); // plays no part for pictures
    intro.setWidth(GetParam().maxWidth);
    intro.setFileName(picture(GetParam().name, GetParam().width, GetParam().height));
    // Lower case is enough here because none of the names in the table has a space.
    const QString web = QString(GetParam().name).toLower();
    const QByteArray tag = "<a href=\"home.html\"><img src=\"images/" + web.toLatin1() + "\" width=\""
                           + QByteArray::number(GetParam().shownWidth) + "\" height=\""
                           + QByteArray::number(GetParam().shownHeight) + "\" border=\"0\" galleryimg=\"no\"></a>\r\n";
    EXPECT_EQ(build(), page("", tag + "<br><br>\r\n"));
    // The copied file itself must have the shown size; scaling in the tag alone would not pass.
    EXPECT_EQ(savedSize("images/" + web), QSize(GetParam().shownWidth, GetParam().shownHeight));
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, IntroPicture,
                         ::testing::Values(PictureCase{"wide.jpg", 800, 600, 320, 320, 240},
                                           PictureCase{"cut.png", 321, 100, 320, 320, 99},
                                           PictureCase{"small.gif", 200, 50, 320, 200, 50},
                                           PictureCase{"Foto.JPEG", 640, 480, 320, 320, 240},
                                           PictureCase{"big.gif", 500, 100, 250, 250, 50}),
                         [](const auto &info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "wide.jpg" becomes "wide_jpg".
                             return QString(info.param.name).replace('.', '_').toStdString();
                         });

TEST_F(IntroPageTest, PictureNotWiderIsCopiedUnchanged)
{
    intro.setDefault(false);
    const QString source = picture("Piccola Foto.png", 100, 80);
    intro.setFileName(source);
    build();
    QFile original(source);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // At 100 pixels the picture is below the default width of 320. Equal bytes show that it was
    // copied and not encoded anew.
    EXPECT_EQ(output.read("images/piccola_foto.png"), original.readAll());
}

struct UnreadablePictureCase
{
    const char *name;
    QByteArray bytes; // none: the file is missing
    const char *reason;
};

TEST_F(IntroPageTest, APictureThatCannotBeReadIsLeftOutItsLinkHomeStaysAndTheReportSaysWhy)
{
    // The damaged JPEG is small enough to be copied as it is.
    for (const UnreadablePictureCase &c :
         {UnreadablePictureCase{"Rotta.jpg", "not a picture", "481: Invalid picture"},
          UnreadablePictureCase{"Danneggiata.jpg", TestPictures::damagedJpeg(), "481: Invalid picture"},
          UnreadablePictureCase{"manca.png", {}, "53: File not found"}}) {
        intro.setDefault(false);
        // A null array, as made by {}, means that no file is written and just its path is handed
        // on. An empty array that is not null would create an empty file instead.
        const QString file = c.bytes.isNull() ? sources.file(c.name) : sources.write(c.name, c.bytes);
        intro.setFileName(file);
        // The Test build clears this flag, so it is set again for each case; otherwise the last
        // check in the loop could pass on the previous case's result.
        intro.setReBuild(true);
        EXPECT_EQ(build(BuildContext::Kind::Test), page("", "<a href=\"home.html\">Home Page</a>\r\n<br><br>\r\n"))
            << c.name << ": nothing of it, nor of the failure, but the way on";
        EXPECT_EQ(BuiltSiteText::ErrorTexts(output.path()), QStringList()) << c.name;
        EXPECT_TRUE(failures.isEmpty());
        // A picture that cannot be read counts as a warning and not as a failure: the build goes
        // on, and the warning names the user's file and the reason.
        EXPECT_EQ(warnings, (QList<BuildContext::Warning>{{BuildContext::WarningKind::IntroFile, file, c.reason}}))
            << c.name;
        EXPECT_FALSE(intro.ReBuild());
    }
    QFile log(AppFolders::errorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log entry carries the source path and the error number, details that the page itself
    // must not show.
    EXPECT_TRUE(log.readAll().contains("PageIntro_Build_HTML: Load " + sources.file("Rotta.jpg").toLatin1() + " (481)"));
}

TEST_F(IntroPageTest, FlashMovieGetsItsPlayerAndNoLink)
{
    intro.setDefault(false);
    intro.setWidth(400);
    intro.setHeight(300);
    intro.setFileName(sources.write("Intro.SWF", "FWS"));
    // Unlike pictures, a movie takes both the width and the height as set, and no link home
    // surrounds it. The comparison is exact, so the spaces around the equals signs count too.
    const QByteArray middle =
        "<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"https://download.macromedia.com/pub/"
        "shockwave/cabs/flash/swflash.cab#version=6,0,0,0\" width = \"400\" height = \"300\" id=\"movie\" "
        "align=\"absmiddle\">\r\n"
        "<param name=\"menu\" value=\"false\">\r\n"
        "<param name=\"movie\" value=\"images/intro.swf\">\r\n"
        "<param name=\"quality\" value=\"high\">\r\n"
        "<param name=\"wmode\" value=\"opaque\">\r\n"
        "<embed type=\"application/x-shockwave-flash\" pluginspage=\"https://www.macromedia.com/go/getflashplayer\""
        "width = \"400\" height = \"300\" src=\"images/intro.swf\" quality=\"high\" swLiveConnect=\"true\" "
        "allowScriptAccess=\"samedomain\" name=\"movie\" align=\"absmiddle\" menu=\"false\">\r\n"
        "</embed>\r\n"
        "</object>\r\n"
        "<br><br>\r\n";
    EXPECT_EQ(build(), page("", middle));
    EXPECT_EQ(output.read("images/intro.swf"), "FWS");
    // The movie is copied and embedded all the same; the warning only reports that browsers do not
    // play it. The reason for Flash is asked for with true, for other media with false.
    EXPECT_EQ(warnings, (QList<BuildContext::Warning>{{BuildContext::WarningKind::NoBrowserPlays, intro.FileName(),
                                                       BuildContext::NoBrowserPlaysReason(true)}}));
}

TEST_F(IntroPageTest, MediaBrowsersPlayGetTheirElementsAndTheRestAWarning)
{
    struct Case
    {
        // An empty string means that the intro has no media file; the same holds for the sound
        // below.
        const char *file;
        const char *sound;
        const char *element; // around the old markup; "" when browsers play none
    };
    const Case cases[] = {
        {"Film.MP4", "", "<video src=\"images/film.mp4\" width=\"320\" height=\"240\" "
                                      "style=\"vertical-align:top\" autoplay>"},
        {"film.webm", "", "<video src=\"images/film.webm\" width=\"320\" height=\"240\" "
                                      "style=\"vertical-align:top\" autoplay>"},
        {"film.ogv", "", "<video src=\"images/film.ogv\" width=\"320\" height=\"240\" "
                                      "style=\"vertical-align:top\" autoplay>"},
        {"film.m4v", "Fondo.ogg", "<video src=\"images/film.m4v\" width=\"320\" height=\"240\" "
                                      "style=\"vertical-align:top\" autoplay>"},
        {"film.avi", "", ""},
        {"", "Fondo.WAV", ""},
        {"", "fondo.m4a", ""},
        {"", "fondo.wma", ""},
    };
    for (const Case &c : cases) {
        intro.setDefault(false);
        // The intro is reused, so an empty name has to clear the file of the case before, and
        // likewise for the sound.
        intro.setFileName(*c.file ? sources.write(c.file, "media") : QString());
        intro.setSound(*c.sound ? sources.write(c.sound, "sound") : QString());
        intro.setDoLoop(true);
        const QByteArray built = build();
        QList<BuildContext::Warning> expected;
        if (*c.file) {
            const QString copied = "images/" + QString::fromLatin1(c.file).toLower();
            // The old markup comes from the program's own function. What is tested here is how it
            // is wrapped, not what it says.
            const QByteArray old = GetVideoHTML(copied, 320, 240, false, false).toLatin1();
            if (*c.element) {
                // The old markup stands inside the video element, whose content is shown only by
                // browsers that do not know the element.
                EXPECT_TRUE(built.contains(QByteArray(c.element) + "\r\n" + old + "\r\n</video><br><br>\r\n"))
                    << c.file;
            } else {
                // Without an element the player markup must follow the opening of the cell
                // directly, which rules out a wrapper around it.
                EXPECT_TRUE(built.contains("align=\"center\">\r\n"
                                           + GetMediaHTML(copied, 320, 240, false, false).toLatin1() + "<br><br>"))
                    << c.file;
                expected.append({BuildContext::WarningKind::NoBrowserPlays, intro.FileName(),
                                 BuildContext::NoBrowserPlaysReason(false)});
            }
        }
        if (*c.sound) {
            const QByteArray copied = "res/" + QByteArray(c.sound).toLower();
            const QByteArray old = "<bgsound src=\"" + copied + "\" loop=\"-1\">";
            // IsBrowserSound decides which form is expected: an audio element around the old tag,
            // or the old tag alone together with a warning.
            if (IsBrowserSound(c.sound)) {
                EXPECT_TRUE(
                    built.contains("<audio src=\"" + copied + "\" autoplay loop>\r\n" + old + "\r\n</audio></head>"))
                    << c.sound;
            } else {
                EXPECT_TRUE(built.contains(old + "</head>")) << c.sound;
                // The sound's warning would stand ahead of the media file's, though no case in the
                // table raises both.
                expected.prepend({BuildContext::WarningKind::NoBrowserPlays, intro.Sound(),
                                  BuildContext::NoBrowserPlaysReason(false)});
            }
        }
        EXPECT_EQ(warnings, expected) << c.file << c.sound;
        // The site script starts a player the browser held back at the
        // visitor's first click or key.
        const bool plays = *c.element || (*c.sound && IsBrowserSound(c.sound));
        // Compared with plays instead of simply expected, so a page with nothing for a browser to
        // play must also lack the script.
        EXPECT_EQ(built.contains("</table>\r\n<script type=\"text/javascript\" src=\"res/engine.js\"></script>\r\n"
                                 "</body>"),
                  plays)
            << c.file << c.sound;
    }
}

TEST_F(IntroPageTest, OtherMediaGetsThePlayerMarkup)
{
    intro.setDefault(false);
    intro.setFileName(sources.write("Video.avi", "RIFF"));
    const QByteArray built = build();
    // No size was set, so the player gets the default 320 by 240.
    EXPECT_TRUE(built.contains("    <td width=\"100%\" align=\"center\">\r\n"
                               + GetMediaHTML("images/video.avi", 320, 240, false, false).toLatin1() + "<br><br>\r\n"));
    EXPECT_FALSE(built.contains("<a href=\"home.html\">"));
    EXPECT_EQ(output.read("images/video.avi"), "RIFF");
}

TEST_F(IntroPageTest, LanguageFlagsLeadHomeAndToTheLanguageFolders)
{
    intro.setDefault(false);
    for (int language : {0, 1, 3}) {
        intro.setLangEnabled(language, true);
        intro.setLangFile(language, picture(QStringLiteral("Bandiera %1.gif").arg(language), 24, 16));
    }
    // Language 2 has a flag file but is not enabled, so it must give neither a link nor a copied
    // file.
    intro.setLangFile(2, picture("non usata.gif", 24, 16));
    // Language 0 leads to home.html beside the page, language n to the index.html in folder lang
    // followed by n. The four non-breaking spaces stand before each flag except the first, and the
    // tags carry no size.
    EXPECT_EQ(build(), page("", "<br><br>\r\n"
                                "<a href=\"home.html\"><img src=\"images/bandiera_0.gif\" border=\"0\" alt=\"Select a "
                                "language\"></a>"
                                "&nbsp;&nbsp;&nbsp;&nbsp;<a href=\"lang1/index.html\"><img src=\"images/bandiera_1.gif\" "
                                "border=\"0\" alt=\"Select a language\"></a>"
                                "&nbsp;&nbsp;&nbsp;&nbsp;<a href=\"lang3/index.html\"><img src=\"images/bandiera_3.gif\" "
                                "border=\"0\" alt=\"Select a language\"></a>"));
    EXPECT_FALSE(QFileInfo::exists(output.file("images/non_usata.gif")));
}

TEST_F(IntroPageTest, ALeftOutFlagLeavesItsLanguagesLinkNamedByItsFileAndTheReportSaysWhy)
{
    struct Case
    {
        const char *what;
        QString flag;
        const char *reason;
    };
    // Makes a file that starts as a valid 24 by 16 picture and goes on in zeros, so a good
    // beginning alone must not get it accepted.
    const auto padded = [this](const char *name, const char *format) {
        return TestPictures::sparseFile(sources.file(QString::fromLatin1(name)),
                                        TestPictures::encoded(TestPictures::photo(24, 16), format));
    };
    const Case cases[] = {
        {"a BMP, then zeros", padded("Bandiera.bmp", "bmp"), "481: Invalid picture"},
        {"a PNG, then zeros", padded("flag2.png", "png"), "481: Invalid picture"},
        {"no picture", sources.write("inglese.gif", "not a picture"), "481: Invalid picture"},
        {"a file gone", sources.file("Fran&ccedil;ais.gif"), "53: File not found"},
    };
    intro.setDefault(false);
    intro.setLangEnabled(0, true);
    // A good flag beside the bad one: leaving out the flag of language 1 must not disturb language
    // 0.
    intro.setLangFile(0, picture("italiano.gif", 24, 16));
    intro.setLangEnabled(1, true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        intro.setLangFile(1, c.flag);
        // The link text is the file name without its last suffix, escaped for HTML:
        // "Fran&ccedil;ais" becomes "Fran&amp;ccedil;ais", so the visitor sees the name as the
        // file has it.
        const QString name = QFileInfo(c.flag).completeBaseName().replace("&", "&amp;");
        EXPECT_EQ(build(), page("", "<br><br>\r\n"
                                    "<a href=\"home.html\"><img src=\"images/italiano.gif\" border=\"0\" "
                                    "alt=\"Select a language\"></a>&nbsp;&nbsp;&nbsp;&nbsp;"
                                    "<a href=\"lang1/index.html\">" + name.toLatin1() + "</a>"));
        EXPECT_EQ(warnings, (QList<BuildContext::Warning>{{BuildContext::WarningKind::IntroFile, c.flag, c.reason}}));
        // Holds after every case, so a flag that is left out leaves no partial copy behind in
        // images.
        EXPECT_EQ(QDir(output.file("images")).entryList(QDir::Files), QStringList{"italiano.gif"});
    }
}

TEST_F(IntroPageTest, RecordLayoutAndRoundTrip)
{
    intro.setDefault(false);
    intro.setColor(0x112233);
    intro.setFileName("a.gif");
    intro.setTime(-7);
    intro.setWidth(300);
    intro.setHeight(200);
    intro.setSound("s.mid");
    intro.setDoLoop(false);
    intro.setLangEnabled(2, true);
    intro.setLangFile(2, "f.gif");
    ByteWriter writer;
    intro.PutInFile(writer);
    // The fields follow in a fixed order, numbers with the low byte first: the colour 0x112233 is
    // 33221100, the time -7 is f9ff, the width 300 is 2c01. Before each name stands its length as
    // a four-byte float, so "a.gif" has 0000a040, which is 5.0; an empty name has a zero length
    // and nothing after it. The record ends with a flag and a file name for each of the four
    // languages, where ffff means enabled, as for language 2.
    const QByteArray expected = QByteArray::fromHex("0000" "33221100" "0000a040") + "a.gif"
                                + QByteArray::fromHex("f9ff" "2c01" "c800" "0000a040") + "s.mid"
                                + QByteArray::fromHex("0000" "0000" "00000000" "0000" "00000000" "ffff" "0000a040")
                                + "f.gif" + QByteArray::fromHex("0000" "00000000");
    ASSERT_EQ(writer.bytes(), expected);
    IntroPage read;
    ByteReader reader(writer.bytes());
    read.GetFromFile(reader);
    // Reading must take exactly the bytes that were written; one too many or too few would shift
    // whatever follows the record in a longer file.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(read.Default());
    EXPECT_EQ(read.Time(), -7);
    EXPECT_EQ(read.LangFile(2), "f.gif");
    EXPECT_TRUE(read.LangEnabled(2));
    EXPECT_FALSE(read.DoLoop());
}

TEST_F(IntroPageTest, CopyTakesEveryFieldAndTheFlags)
{
    intro.setPreview(true);
    // An intro starts out marked for building, so a false in the copy can only have come from the
    // source.
    intro.setReBuild(false);
    intro.setLangFile(3, "x.gif");
    IntroPage copy;
    copy.CopyProperties(intro);
    EXPECT_TRUE(copy.Preview());
    EXPECT_FALSE(copy.ReBuild());
    EXPECT_EQ(copy.LangFile(3), "x.gif");
    // Languages run from 0 to 3, so 4 is the first number that is refused.
    EXPECT_THROW(copy.LangEnabled(4), AppError);
}

} // namespace
