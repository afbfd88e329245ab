/*
 * Checks, without a window or a player, the sizes and the HTML that MediaPreview's static
 * functions produce. Two tables of cases drive the size and video tests: each row carries its
 * inputs, its expected result and the name its test runs under. The other tests compare markup
 * directly, in full or by its telling parts. Expected strings are matched character for character,
 * so a change to attribute order, spacing or the CRLF line ends fails here. The page test alone
 * touches the disk, through the program folder that AppFolders holds for the whole process.
 */
#include "MediaPreview.h"

#include "AppFolders.h"
#include "TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using MediaPreview::Sizes;

struct FitCase
{
    // Becomes the suffix of the test's name, so it must be unique in its table and hold just
    // letters, digits or underscores, as GoogleTest requires.
    const char *name;
    int width;
    int height;
    int allowance;
    // In order: the widest width allowed, the width and height to use, and whether there was room
    // at all.
    Sizes sizes;
};

class MediaSizes : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(MediaSizes, KeepTheWidthWithinWhatTheBoxLeaves)
{
    const FitCase &row = GetParam();
    EXPECT_EQ(MediaPreview::FitToAllowance(row.width, row.height, row.allowance), row.sizes);
}

// Height follows width in whole numbers: 301 * 200 / 400 is 150.5 and gives 150. With no room the
// width becomes 1, and 150 by 300 still keeps its proportion as 1 by 2. The first number follows
// the allowance, not the clip: 100 in 200 keeps 200, while 1000 is cut to 800.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaSizes,
    ::testing::Values(FitCase{"WiderThanTheBox", 400, 300, 200, {200, 200, 150, true}},
                      FitCase{"TheHeightsFractionIsDropped", 400, 301, 200, {200, 200, 150, true}},
                      FitCase{"NarrowerStaysAsItIs", 100, 80, 200, {200, 100, 80, true}},
                      FitCase{"AsWideAsTheBox", 200, 90, 200, {200, 200, 90, true}},
                      FitCase{"AVideoHalved", 640, 480, 320, {320, 320, 240, true}},
                      FitCase{"NoRoomLeavesTheSmallestWidthDisabled", 150, 150, 0, {1, 1, 1, false}},
                      FitCase{"LessThanNoRoom", 150, 300, -25, {1, 1, 2, false}},
                      FitCase{"AWideBoxIsHeldToTheLargestSize", 800, 600, 1000, {800, 800, 600, true}}),
    [](const ::testing::TestParamInfo<FitCase> &info) { return std::string(info.param.name); });

TEST(MediaPreview, TheFlashPlayerPlaysAtThePreviewsSizeWithTheEscapedPath)
{
    EXPECT_EQ(MediaPreview::FlashSnippet(QStringLiteral("/home/anna/Film & \"corti\"/intro.swf")),
              QStringLiteral(
                  "<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" "
                  "codebase=\"https://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=6,0,0,0\" "
                  "width = \"281\" height = \"237\" id=\"movie\" align=\"absmiddle\">\r\n"
                  "<param name=\"menu\" value=\"false\">\r\n"
                  "<param name=\"movie\" value=\"/home/anna/Film &amp; &quot;corti&quot;/intro.swf\">\r\n"
                  "<param name=\"quality\" value=\"high\">\r\n"
                  "<param name=\"wmode\" value=\"opaque\">\r\n"
                  "<embed type=\"application/x-shockwave-flash\" "
                  "pluginspage=\"https://www.macromedia.com/go/getflashplayer\" "
                  "width = \"281\" height = \"237\" src=\"/home/anna/Film &amp; &quot;corti&quot;/intro.swf\" "
                  "quality=\"high\" swLiveConnect=\"true\" allowScriptAccess=\"samedomain\" name=\"movie\" "
                  "align=\"absmiddle\" menu=\"false\">\r\n"
                  "</embed>\r\n"
                  "</object>"));
}

struct VideoCase
{
    const char *name;
    const char *file;
    bool loop;
    bool controls;
    const char *snippet;
};

class VideoSnippets : public ::testing::TestWithParam<VideoCase>
{
};

TEST_P(VideoSnippets, CentreThePlayerAtThePreviewsWidth)
{
    const VideoCase &row = GetParam();
    EXPECT_EQ(MediaPreview::VideoSnippet(QString::fromUtf8(row.file), row.loop, row.controls),
              QString::fromUtf8(row.snippet));
}

// The file's extension picks the layout, whatever its case: .MP3 counts as a sound. A sound is 45
// high with its bar, or 0 and hidden without it, while a video keeps 237 even when its controls
// are off.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoSnippets,
    ::testing::Values(
        VideoCase{"Video", "/v/gita.avi", true, false,
                  "<center><embed width=\"281\" height=\"237\" src=\"/v/gita.avi\" loop=\"true\" "
                  "showcontrols=\"false\" autostart=\"true\" "
                  "showpositioncontrols=\"false\"></embed></center>"},
        VideoCase{"SoundWithoutBarIsHidden", "/s/Canto.MP3", false, false,
                  "<center><embed width=\"281\" height=\"0\" src=\"/s/Canto.MP3\" loop=\"false\" "
                  "showcontrols=\"false\" autostart=\"true\" hidden=\"true\" "
                  "showpositioncontrols=\"false\"></embed></center>"},
        VideoCase{"SoundWithBar", "/s/a&b.wav", true, true,
                  "<center><embed width=\"281\" height=\"45\" src=\"/s/a&amp;b.wav\" loop=\"true\" "
                  "showcontrols=\"true\" autostart=\"true\" "
                  "showpositioncontrols=\"false\"></embed></center>"}),
    [](const ::testing::TestParamInfo<VideoCase> &info) { return std::string(info.param.name); });

TEST(MediaPreview, QuickTimeFilesGetTheirObjectAtThePreviewsSize)
{
    const QString snippet = MediaPreview::VideoSnippet(QStringLiteral("/v/clip.mov"), true, true);
    EXPECT_TRUE(
        snippet.startsWith(QStringLiteral("<center><object classid=\"clsid:02BF25D5-8C17-4B23-BC80-D3488ABDDC6B\"")));
    EXPECT_TRUE(snippet.contains(QStringLiteral("width=\"281\" height=\"237\"")));
    EXPECT_TRUE(snippet.endsWith(QStringLiteral("</object></center>")));
}

TEST(MediaPreview, ThePageIsTheBlankPageWithTheSnippetAfterItsBody)
{
    TestFolder program;
    AppFolders::setProgramFolder(program.path());
    program.write(QStringLiteral("res/_blank.html"), "<html>\r\n<BODY>\r\n</BODY>\r\n</html>\r\n");
    // The snippet lands directly after the opening tag, before that line's own CRLF.
    EXPECT_EQ(MediaPreview::Page(QStringLiteral("<p>x</p>")),
              QStringLiteral("<html>\r\n<BODY><p>x</p>\r\n</BODY>\r\n</html>\r\n"));
    // Without a blank page, the page is the snippet alone.
    QFile::remove(program.file(QStringLiteral("res/_blank.html")));
    // The same call now gives another result, so Page must look for the file each time and not
    // keep the earlier text.
    EXPECT_EQ(MediaPreview::Page(QStringLiteral("<p>x</p>")), QStringLiteral("<p>x</p>"));
    // The checks above are EXPECT, not ASSERT, so this line runs even after a mismatch and later
    // tests don't inherit this test's folder.
    AppFolders::setProgramFolder(QString());
}

} // namespace
