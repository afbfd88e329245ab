// The content the HTML-code, Flash and video objects build: the markup, the
// copied files, the sizes, and what a file that is missing or of another
// kind gives.

#include "ObjectTestPrinters.h"
#include "ObjectBuildFixture.h"

#include "AppFolders.h"
#include "HtmlRoutines.h"
#include "StringRoutines.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using Kind = BuildContext::Kind;

// Lines of markup joined by CR LF, the last one without.
QString joinedLines(const QStringList &list)
{
    return list.join(CRLF);
}

// The Flash player for movie at width x height, its elements named name
// (the object's key, "_" and "movie"), written out in full.
QString flashPlayer(const QString &movie, int width, int height, const QString &name = "2_01_movie")
{
    // The sizes become text once and go into both the object and the embed element, so a build
    // that scales only one of the two does not match.
    const QString w = QString::number(width);
    const QString h = QString::number(height);
    // Literals that follow each other without a comma are one line of markup; each comma starts
    // the next. The first and the sixth entry therefore are long single lines, and a comma put
    // inside them would add a CR LF to the expected text.
    return joinedLines({
        "<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" "
        "codebase=\"https://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=6,0,0,0\" "
        "width = \"" + w + "\" height = \"" + h + "\" id=\"" + name + "\" align=\"absmiddle\">",
        "<param name=\"menu\" value=\"false\">",
        "<param name=\"movie\" value=\"" + movie + "\">",
        "<param name=\"quality\" value=\"high\">",
        "<param name=\"wmode\" value=\"opaque\">",
        "<embed type=\"application/x-shockwave-flash\" pluginspage=\"https://www.macromedia.com/go/getflashplayer\" "
        "width = \"" + w + "\" height = \"" + h + "\" src=\"" + movie + "\" quality=\"high\" swLiveConnect=\"true\" "
        "allowScriptAccess=\"samedomain\" name=\"" + name + "\" align=\"absmiddle\" menu=\"false\">",
        "</embed>",
        "</object>",
    });
}

// The fixture for objects placed on the home page of a test site. A test places an object, sets it
// up, calls build and then reads three things: the object's markup and height, the files under the
// output folder, and the warnings left in the context.
class ObjectsBuild : public ObjectBuildFixture
{
protected:
    // Starting without a log makes ErrorLogText() hold only what the test itself caused, so a line
    // left by an earlier test cannot satisfy a check.
    void SetUp() override { QFile::remove(AppFolders::errorLogPath()); }

    // Gives the bytes of a published file, with the path taken from the output folder, as in
    // "images/song.mp3".
    QByteArray built(const QString &relative) const { return out.read(relative); }
};

// ---- HTML code -------------------------------------------------------------

TEST_F(ObjectsBuild, HtmlCodeReachesThePageByteForByteAtItsChosenHeight)
{
    HTMLObject &code = place<HTMLObject>("7_01");
    // The text has an unclosed tag, a bare ampersand, quotes, a script with a less-than sign, a CR
    // LF and an accented letter. Escaping, repairing or re-encoding the markup would change at
    // least one of them.
    const QString text = "<p>unclosed <b>tag & \"quotes\" <script>var a = 1 < 2;</script>\r\nè";
    code.setText(text);
    // Differs from the 150 a new object has, so the content height below can only come from this
    // call.
    code.setHeight(321);
    EXPECT_TRUE(build(code, Kind::Export));
    EXPECT_EQ(code.HTMLCode(), text);
    EXPECT_EQ(code.Height_Content(), 321);
    EXPECT_TRUE(context->warnings().isEmpty());
    // The list is also empty when the images folder was not made at all, so the check holds in
    // both cases.
    EXPECT_EQ(QDir(out.file("images")).entryList(QDir::Files), QStringList()) << "it writes no file";
}

// ---- Flash -------------------------------------------------------------------

TEST_F(ObjectsBuild, FlashIsCopiedUnderItsWebNameAndPlayedAtItsSize)
{
    FlashObject &flash = place<FlashObject>("2_01");
    // The capitals, the spaces and the upper-case extension each have to change on the way out:
    // "Il Mio Film.SWF" is published as "il_mio_film.swf", and the markup must use that same name.
    flash.setFileName(source("Il Mio Film.SWF", FlashBytes()));
    // Width and height differ, so swapping them would show, and 100 fits the box's 200 pixels, so
    // no scaling takes part here.
    flash.setWidth(100);
    flash.setHeight(77);
    EXPECT_TRUE(build(flash));
    EXPECT_EQ(flash.HTMLCode(), flashPlayer("images/il_mio_film.swf", 100, 77));
    EXPECT_EQ(flash.Height_Content(), 77);
    EXPECT_EQ(built("images/il_mio_film.swf"), FlashBytes());
    // The movie is published, and the author told no current browser shows it.
    ASSERT_EQ(context->warnings().size(), 1);
    // The warning carries the path the author chose, not the published name, and the place as the
    // page's key, a slash and the object's key.
    EXPECT_EQ(context->warnings()[0],
              (BuildContext::Warning{BuildContext::WarningKind::NoBrowserPlays, flash.FileName(),
                                     BuildContext::NoBrowserPlaysReason(true), "home/2_01"}));
}

// Each movie's object and embed are named by its key, so that a page with
// two of them has no name twice; the player's "movie" parameter stays.
TEST_F(ObjectsBuild, TwoFlashMoviesOnOnePageHaveNamesOfTheirOwn)
{
    FlashObject &first = place<FlashObject>("2_01");
    first.setFileName(source("primo.swf", FlashBytes("one")));
    FlashObject &second = place<FlashObject>("2_02");
    second.setIndex(1);
    second.setFileName(source("secondo.swf", FlashBytes("two")));
    // The page is built as a whole instead of through build(), which takes one object, because a
    // name used twice shows only in the markup of both movies together. The context that build()
    // would otherwise leave behind is made by hand.
    context.emplace(out.path(), Kind::Export);
    const QString page = site.PageHome().Build_HTML(*context);

    // Neither movie was given a size, so both play at the 150 x 150 a new object starts with.
    EXPECT_EQ(first.HTMLCode(), flashPlayer("images/primo.swf", 150, 150, "2_01_movie"));
    EXPECT_EQ(second.HTMLCode(), flashPlayer("images/secondo.swf", 150, 150, "2_02_movie"));
    // The id stands on the object element and the name on the embed, so each key must give exactly
    // one of either in the whole page.
    for (const QString key : {"2_01", "2_02"}) {
        EXPECT_EQ(page.count("id=\"" + key + "_movie\""), 1) << key.toStdString();
        EXPECT_EQ(page.count("name=\"" + key + "_movie\""), 1) << key.toStdString();
    }
    EXPECT_FALSE(page.contains("id=\"movie\""));
    // The quote and space in front tell the embed from the parameter: in the embed, name follows
    // the closing quote of another attribute, while in "<param name=" it follows the tag's own
    // name and is not matched.
    EXPECT_FALSE(page.contains("\" name=\"movie\"")) << "an embed named as the other's";
    EXPECT_EQ(page.count("<param name=\"movie\" value=\"images/"), 2);
}

// A key a damaged project holds reaches the names with only its letters,
// digits and "_", so it breaks no attribute.
TEST_F(ObjectsBuild, AFlashMoviesNameKeepsOnlyTheSafeCharactersOfItsKey)
{
    // From this key the quote, the greater-than sign and the space are dropped, which leaves
    // 2_01x; with the ending the name is 2_01x_movie.
    FlashObject &flash = place<FlashObject>("2_\"01> x");
    flash.setFileName(source("a.swf", FlashBytes()));
    ASSERT_TRUE(build(flash));
    EXPECT_EQ(flash.HTMLCode(), flashPlayer("images/a.swf", 150, 150, "2_01x_movie"));
}

// The scale is the box's width over the player's, but at most one, and it applies to both sides.
// 400 x 300 in 200 pixels is halved to 200 x 150; 300 x 300 becomes 200 x 200; 100 x 90 and the
// exactly fitting 200 x 33 stay as they are.
TEST_F(ObjectsBuild, APlayerWiderThanItsBoxIsScaledDownNeverUp)
{
    struct Case
    {
        // The size set on the object, then the size that both the markup and the content height
        // must have.
        qint16 width, height, wantedWidth, wantedHeight;
    };
    // The box offers 200 pixels.
    for (const Case &c : {Case{400, 300, 200, 150}, Case{400, 301, 200, 150}, Case{100, 90, 100, 90},
                          Case{200, 33, 200, 33}, Case{300, 300, 200, 200}}) {
        // Each case has a new object that is not put on the page with place(), so its page and key
        // are set by hand. The page is needed because the width of the box comes from it.
        FlashObject flash;
        flash.setPage(&site.PageHome());
        flash.setKey("2_01");
        flash.setFileName(source("a.swf", FlashBytes()));
        flash.setWidth(c.width);
        flash.setHeight(c.height);
        ASSERT_TRUE(build(flash));
        EXPECT_EQ(flash.HTMLCode(), flashPlayer("images/a.swf", c.wantedWidth, c.wantedHeight)) << c.width;
        // The height must follow the scaled player, since an unscaled one would leave a gap in the
        // box. For 400 x 301 half the height is 150.5, and the expected whole number is 150.
        EXPECT_EQ(flash.Height_Content(), c.wantedHeight) << c.width << "x" << c.height;
    }
}

// Only the first three bytes count for accepting a movie, so a right extension on other content is
// refused.
TEST_F(ObjectsBuild, FlashFilesAreKnownByTheirSignatureNotTheirName)
{
    for (const QByteArray signature : {"FWS", "CWS", "ZWS"}) {
        // The key comes from the number of objects already on the page, which grows with each
        // round, so no two of the movies share a key.
        FlashObject &flash = place<FlashObject>("2_0" + QString::number(site.PageHome().Objects().Count() + 1));
        // The bytes after the signature are no real movie, which shows that a build looks no
        // further into the file.
        flash.setFileName(source(QString::fromLatin1(signature) + ".swf", signature + "rest"));
        EXPECT_TRUE(build(flash)) << signature.constData();
    }
    FlashObject &fake = place<FlashObject>("2_09");
    // A GIF header under a .swf name: the extension alone would let it pass.
    const QString picture = source("disguised.swf", "GIF89a not a movie");
    fake.setFileName(picture);
    EXPECT_FALSE(build(fake));
    EXPECT_EQ(fake.HTMLCode(), QString()) << "nothing of the failure in the page";
    // The check has to come before the copy, otherwise the refused file would already lie in the
    // published folder.
    EXPECT_FALSE(QFileInfo::exists(out.file("images/disguised.swf"))) << "a refused file is not published";
    ASSERT_EQ(context->warnings().size(), 1);
    // The accepted movies above gave warnings of their own, so finding just one here also shows
    // that a build does not carry over the warnings of the one before. It names the source path,
    // the error's number and text, and the place.
    EXPECT_EQ(context->warnings()[0], (BuildContext::Warning{BuildContext::WarningKind::ObjectFile, picture,
                                                             "10000: Invalid file format", "home/2_09"}));
    // The log line holds the same place, path and error as the warning, so the two can be matched.
    EXPECT_TRUE(
        ErrorLogText().contains("PageObject.Build_HTML: home/2_09: " + picture + ": 10000 (Invalid file format)."))
        << ErrorLogText().toStdString();
}

TEST_F(ObjectsBuild, AFlashWithoutAFileBuildsNothingAndKeepsItsHeight)
{
    FlashObject &flash = place<FlashObject>("2_01");
    // The first build succeeds so that there are markup and a height for the second one to clear
    // or to keep.
    flash.setFileName(source("a.swf", FlashBytes()));
    ASSERT_TRUE(build(flash));
    flash.setFileName(QString());
    // An object without a file name returns early: the build reports false and clears the markup,
    // but leaves the height at 150 and adds no warning. A name whose file is missing behaves
    // otherwise: it gives a height of 0 and a warning.
    EXPECT_FALSE(build(flash));
    EXPECT_EQ(flash.HTMLCode(), QString());
    EXPECT_EQ(flash.Height_Content(), 150) << "left as the last build had it";
    EXPECT_TRUE(context->warnings().isEmpty());
}

// ---- video and sound -------------------------------------------------------------

TEST_F(ObjectsBuild, ASoundIsAHiddenPlayerOrItsControlBar)
{
    VideoObject &sound = place<VideoObject>("3_01");
    sound.setFileName(source("Song.MP3", "ID3 sound"));
    // This height must have no effect on a sound: the hidden player takes 0 pixels and the control
    // bar has a fixed height.
    sound.setHeight(300);
    EXPECT_TRUE(build(sound));
    // The audio element has no controls attribute here, so it shows nothing, and the embed inside
    // it is for browsers that do not know audio. Both name the same published file.
    EXPECT_EQ(sound.HTMLCode(), "<audio src=\"images/song.mp3\" autoplay loop>\r\n"
                                "<embed width=\"150\" height=\"0\" src=\"images/song.mp3\" loop=\"true\" "
                                "showcontrols=\"false\" autostart=\"true\" hidden=\"true\" "
                                "showpositioncontrols=\"false\"></embed>\r\n</audio>");
    EXPECT_EQ(sound.Height_Content(), 0);
    EXPECT_EQ(built("images/song.mp3"), "ID3 sound");

    // The same object is changed and built again, so the second markup must replace the first and
    // not be added to it.
    sound.setShowControls(true);
    sound.setDoLoop(false);
    EXPECT_TRUE(build(sound));
    // Without looping the audio element loses its loop attribute, while the embed states
    // loop=\"false\". With controls the hidden attribute goes, and a style gives the bar its size.
    EXPECT_EQ(sound.HTMLCode(), "<audio src=\"images/song.mp3\" "
                                "style=\"width:150px; height:45px; vertical-align:top;\" autoplay controls>\r\n"
                                "<embed width=\"150\" height=\"45\" src=\"images/song.mp3\" loop=\"false\" "
                                "showcontrols=\"true\" autostart=\"true\" "
                                "showpositioncontrols=\"false\"></embed>\r\n</audio>");
    EXPECT_TRUE(context->warnings().isEmpty()) << "browsers play it";
    // The box follows the control bar and not the 300 pixels set above.
    EXPECT_EQ(sound.Height_Content(), VideoObject::SoundBarHeight);
}

TEST_F(ObjectsBuild, AQuickTimeVideoGetsTheObjectAndEmbedPairScaledToItsBox)
{
    // With 320 pixels offered, the 640 x 480 video is halved to 320 x 240, which is the size
    // expected in the object, in the embed and as the content height.
    setColumnWidth(320);
    VideoObject &video = place<VideoObject>("3_01");
    // The content is no playable film; the extension alone chooses the QuickTime player.
    video.setFileName(source("clip.mov", "moov"));
    video.setWidth(640);
    video.setHeight(480);
    EXPECT_TRUE(build(video));
    // The player and the embed inside it sit at the top of their line, so
    // that no descent below a baseline makes the content taller than the box.
    EXPECT_TRUE(video.HTMLCode().startsWith("<object classid=\"clsid:02BF25D5-8C17-4B23-BC80-D3488ABDDC6B\" "
                                            "width=\"320\" height=\"240\" style=\"vertical-align:top\" "
                                            "codebase=\"https://"));
    EXPECT_TRUE(video.HTMLCode().contains("<embed src=\"images/clip.mov\" width=\"320\" height=\"240\" "
                                          "style=\"vertical-align:top\" autoplay="));
    EXPECT_EQ(video.Height_Content(), 240);
}

// Every file has the same few bytes, so only the extension can decide. The capitals in WMV, MID
// and M4V show that its case does not matter.
TEST_F(ObjectsBuild, MediaFilesAreKnownByTheExtensionsTheEditorOffers)
{
    struct Case
    {
        const char *ext;
        bool browsersPlay; // else the report names it
    };
    // The counter runs on through both loops, so keys and file names stay unique: the first loop
    // gives 3_01 to 3_18, the second 3_19 to 3_21.
    int n = 0;
    for (const Case c : {Case{"avi", false}, Case{"WMV", false}, Case{"mpg", false}, Case{"mp2", false},
                         Case{"mpa", false}, Case{"mov", false}, Case{"qt", false}, Case{"wav", true},
                         Case{"mp3", true}, Case{"wma", false}, Case{"MID", false}, Case{"mp4", true},
                         Case{"M4V", true}, Case{"webm", true}, Case{"ogv", true}, Case{"m4a", true},
                         Case{"ogg", true}, Case{"oga", true}}) {
        // The number is padded to two digits with a zero, so 7 gives the key 3_07.
        VideoObject &media = place<VideoObject>(QStringLiteral("3_%1").arg(++n, 2, 10, QLatin1Char('0')));
        media.setFileName(source(QStringLiteral("media%1.").arg(n) + c.ext, "media"));
        EXPECT_TRUE(build(media)) << c.ext;
        // The comparison works both ways: an mp4 must start with a video or audio element, and an
        // avi must not.
        EXPECT_EQ(media.HTMLCode().startsWith("<video ") || media.HTMLCode().startsWith("<audio "), c.browsersPlay)
            << c.ext;
        if (c.browsersPlay) {
            EXPECT_TRUE(context->warnings().isEmpty()) << c.ext;
        } else {
            ASSERT_EQ(context->warnings().size(), 1) << c.ext;
            // The reason is asked for with false, where the Flash tests pass true, so the two
            // kinds are told apart in the report.
            EXPECT_EQ(context->warnings()[0],
                      (BuildContext::Warning{BuildContext::WarningKind::NoBrowserPlays, media.FileName(),
                                             BuildContext::NoBrowserPlaysReason(false), "home/" + media.Key()}));
        }
    }
    // A text file, a page and a name without any extension are refused, and nothing of them may
    // reach the images folder.
    for (const char *name : {"notes.txt", "page.html", "noextension"}) {
        VideoObject &other = place<VideoObject>(QStringLiteral("3_%1").arg(++n, 2, 10, QLatin1Char('0')));
        other.setFileName(source(name, "not media"));
        EXPECT_FALSE(build(other)) << name;
        EXPECT_EQ(other.HTMLCode(), QString());
        EXPECT_FALSE(QFileInfo::exists(out.file(QStringLiteral("images/") + name)));
    }
}

// ---- files that fail -----------------------------------------------------------

struct FailingFileCase
{
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char *name;
    const char *fileName; // the missing file's name
    // Puts the object on the fixture's home page with the given file and returns it, so that one
    // test body serves every kind.
    std::function<PageObjectBase &(ObjectsBuild &, const QString &file)> place;
};

// GoogleTest finds this function through the namespace of the type; without it a failing case
// would be printed as raw bytes.
void PrintTo(const FailingFileCase &c, std::ostream *out)
{
    *out << c.name;
}

// Adds the parameter to the same fixture, so that the parameterised test can use place, build and
// context as the plain ones do.
class FailingFiles : public ObjectsBuild, public testing::WithParamInterface<FailingFileCase>
{
};

TEST_P(FailingFiles, AMissingFileLeavesTheBoxEmptyWithAWarning)
{
    // Writing another file creates the folder, so the failure is about the file alone and gives
    // error 53.
    sources.write("cartella segreta/altro.txt", "the folder is there, the file is not");
    const QString missing = sources.file(QStringLiteral("cartella segreta/") + GetParam().fileName);
    // A missing file is treated alike for a test, an export and an upload. Each round places a new
    // object, so no markup or height of an earlier build can be left in it.
    for (const Kind kind : {Kind::Test, Kind::Export, Kind::Upload}) {
        PageObjectBase &object = GetParam().place(*this, missing);
        EXPECT_FALSE(build(object, kind));
        EXPECT_EQ(object.HTMLCode(), QString());
        EXPECT_EQ(object.Height_Content(), 0);
        ASSERT_EQ(context->warnings().size(), 1);
        EXPECT_EQ(context->warnings()[0], (BuildContext::Warning{BuildContext::WarningKind::ObjectFile, missing,
                                                                 "53: File not found", "home/" + object.Key()}));
        // Takes the object off the page, because the next round places another one under the same
        // key.
        site.PageHome().Objects().Remove(object.Key());
    }
}

PageObjectBase &placeFlash(ObjectsBuild &t, const QString &file)
{
    FlashObject &flash = t.place<FlashObject>("2_01");
    flash.setFileName(file);
    // The size is set and wider than the box, yet the expected height is 0: a failed first build
    // takes nothing from these settings.
    flash.setWidth(400);
    flash.setHeight(300);
    return flash;
}

// Serves both the avi and the mp3 case. The sound is a hidden one because showing the controls is
// off in a new object.
PageObjectBase &placeVideo(ObjectsBuild &t, const QString &file)
{
    VideoObject &video = t.place<VideoObject>("3_01");
    video.setFileName(file);
    return video;
}

// The last argument names each instance after its case, so a failure reads as Flash, Video or
// HiddenSound instead of a number.
INSTANTIATE_TEST_SUITE_P(
    Objects, FailingFiles,
    testing::Values(FailingFileCase{"Flash", "Assente.swf", placeFlash},
                    FailingFileCase{"Video", "Assente Film.avi", placeVideo},
                    FailingFileCase{"HiddenSound", "Assente.mp3", placeVideo}),
    [](const testing::TestParamInfo<FailingFileCase> &info) { return std::string(info.param.name); });

TEST_F(ObjectsBuild, AnErrorInsideAnObjectsBuildIsTrappedAndReportedNotShown)
{
    // Without a page there is no box width to fit the player in.
    FlashObject loose;
    // The object gets a key and a valid file but no page, so the file itself cannot be the reason
    // for the failure.
    loose.setKey("2_04");
    loose.setFileName(source("a.swf", FlashBytes()));
    EXPECT_FALSE(build(loose, Kind::Export));
    EXPECT_EQ(loose.HTMLCode(), QString());
    EXPECT_EQ(loose.Height_Content(), 0);
    ASSERT_EQ(context->warnings().size(), 1);
    // The error is not about the file, so the warning is of the content kind and has an empty
    // path. The place is the bare key, as there is no page whose key could stand before it.
    EXPECT_EQ(context->warnings()[0], (BuildContext::Warning{BuildContext::WarningKind::ObjectContent, QString(),
                                                             "5: Invalid procedure call or argument", "2_04"}));
    EXPECT_TRUE(ErrorLogText().contains("PageObject.Build_HTML: 2_04: 5 (Invalid procedure call or argument)."));
}

} // namespace
