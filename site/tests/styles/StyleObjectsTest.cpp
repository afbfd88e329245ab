/*
 * Checks four style objects of a page: the transition on entering, the link colours and pointer,
 * the scroll bar and the title bar. For each, the generated text is compared with the expected
 * HTML or CSS, and the stored fields are sent through a binary record and back by a shared helper
 * that also checks the record's length. The link tests additionally need a build context and a
 * current folder, because building the CSS copies the pointer file into the site's images folder.
 */
#include "AppFolders.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "BuildContext.h"
#include "CurrentFolder.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "LinkStyle.h"
#include "PageTransition.h"
#include "TitleBarStyle.h"
#include "ScrollbarStyle.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Writes an object, reads it into a new one and returns that for the caller's own checks. The type
// needs a default constructor and a matching PutInFile and GetFromFile. The exact size catches a
// field added or widened on both sides, which a plain round trip would let pass; atEnd catches one
// that is written but not read.
template <typename T> T roundTrip(const T &source, qint64 expectedSize)
{
    ByteWriter writer;
    source.PutInFile(writer);
    EXPECT_EQ(writer.size(), expectedSize);
    ByteReader reader(writer.bytes());
    T copy;
    copy.GetFromFile(reader);
    EXPECT_TRUE(reader.atEnd());
    return copy;
}

} // namespace

// ---- page effect -------------------------------------------------------

struct EffectCase
{
    // Zero and below give no tag, 1 gives the blend, and from 2 on the transition number is the
    // index less 2: index 7 gives Transition=5. There is no upper limit, as index 30 still gives
    // 28.
    qint16 index;
    // Counted in half seconds: 4 gives a duration of 2 and 3 gives 1.5. Zero is written as it is
    // and does not suppress the tag.
    qint16 time;
    const char *html;
};

class PageTransitionHtml : public testing::TestWithParam<EffectCase> {};

TEST_P(PageTransitionHtml, MetaTag)
{
    PageTransition effect;
    effect.setIndex(GetParam().index);
    effect.setTime(GetParam().time);
    EXPECT_EQ(effect.Build_HTML(), QString::fromLatin1(GetParam().html));
}

INSTANTIATE_TEST_SUITE_P(
    Effects, PageTransitionHtml,
    testing::Values(
        EffectCase{0, 3, ""}, EffectCase{-1, 3, ""},
        EffectCase{7, 4, "\r\n   <meta http-equiv=\"Page-Enter\" content=\"revealTrans(Duration=2,Transition=5)\">\r\n"},
        EffectCase{1, 3, "\r\n   <meta http-equiv=\"Page-Enter\" content=\"blendTrans(Duration=1.5)\">\r\n"},
        EffectCase{25, 1, "\r\n   <meta http-equiv=\"Page-Enter\" content=\"revealTrans(Duration=0.5,Transition=23)\">\r\n"},
        EffectCase{2, 0, "\r\n   <meta http-equiv=\"Page-Enter\" content=\"revealTrans(Duration=0,Transition=0)\">\r\n"},
        EffectCase{30, 5, "\r\n   <meta http-equiv=\"Page-Enter\" content=\"revealTrans(Duration=2.5,Transition=28)\">\r\n"}));

TEST(PageTransition, NewEffectRecordAndCopy)
{
    PageTransition effect;
    EXPECT_EQ(effect.Index(), 0);
    EXPECT_EQ(effect.Time(), 3);
    EXPECT_EQ(effect.Build_HTML(), "");

    effect.setIndex(7);
    effect.setTime(-2);
    ByteWriter writer;
    effect.PutInFile(writer);
    // Two little-endian words: 7 is 07 00 and -2 is fe ff. The negative time shows that values are
    // stored with their sign and not limited.
    EXPECT_EQ(writer.bytes().toHex(), "0700feff");
    const PageTransition read = roundTrip(effect, 4);
    EXPECT_EQ(read.Index(), 7);
    EXPECT_EQ(read.Time(), -2);

    PageTransition copy;
    copy.CopyProperties(effect);
    EXPECT_EQ(copy.Build_HTML(), effect.Build_HTML());
}

// ---- link style --------------------------------------------------------

TEST(LinkStyle, NewStyleCss)
{
    const LinkStyle style;
    BuildContext context(CurrentFolder::path(), BuildContext::Kind::Test);
    EXPECT_EQ(style.Build_CSS(context, "res"), "a.QxLink:link\r\n"
                                 "{color:#0000FF; text-decoration:underline; }\r\n"
                                 "a.QxLink:visited\r\n"
                                 "{color:#C000C0; text-decoration:underline; }\r\n"
                                 "a.QxLink:hover\r\n"
                                 "{color:#0000FF; text-decoration:underline; }\r\n");
}

// The underline flag applies to the three rules at once, while the background belongs to the hover
// rule alone. A missing visited colour leaves an empty value after "color:", whereas a missing
// hover background leaves out the whole declaration, as the rule of a new style shows.
TEST(LinkStyle, NoUnderlineAndHoverBackground)
{
    LinkStyle style;
    style.setUnderline(false);
    style.setOverBackColor(RGBColour(255, 255, 0));
    style.setVisitedColor(NoColor);
    BuildContext context(CurrentFolder::path(), BuildContext::Kind::Test);
    EXPECT_EQ(style.Build_CSS(context, "res"), "a.QxLink:link\r\n"
                                 "{color:#0000FF; text-decoration:none; }\r\n"
                                 "a.QxLink:visited\r\n"
                                 "{color:; text-decoration:none; }\r\n"
                                 "a.QxLink:hover\r\n"
                                 "{color:#0000FF; text-decoration:none; background:#FFFF00}\r\n");
}

// The pointer's name is made fit for the web, so "Mano Blu.cur" becomes mano_blu.cur, in the rules
// as well as on disk. The bytes themselves must arrive unchanged.
TEST(LinkStyle, PointerFileIsCopiedUnderItsWebName)
{
    TestFolder source;
    const QByteArray bytes = TestPictures::encoded(TestPictures::photo(32, 32), "ico");
    const QString cursor = source.write("Cursors/Mano Blu.cur", bytes);
    TestFolder output;
    // The copy goes into images below the current folder, so the test creates that folder before
    // any CSS is built.
    QDir().mkpath(output.file("images"));
    // Must come before the build context, which is given the current folder's path when it is
    // created. The scope object has to live until the CSS has been built.
    CurrentFolderScope scope(output.path());

    LinkStyle style;
    style.setIcon(cursor);
    BuildContext context(CurrentFolder::path(), BuildContext::Kind::Test);
    // The rules name the copy from the style sheet's folder.
    const QString css = style.Build_CSS(context, "res");
    // The link, visited and hover rules each name the pointer, hence three. The keyword after the
    // comma is what browsers fall back to when they cannot use the file.
    EXPECT_EQ(css.count("cursor:url('../images/mano_blu.cur'), pointer; }"), 3);
    EXPECT_TRUE(
        css.contains("{color:#0000FF; text-decoration:underline; cursor:url('../images/mano_blu.cur'), pointer; }"));
    EXPECT_EQ(output.read(output.file("images/mano_blu.cur")), bytes);
    // The second argument is the folder the rules are read from. From "res" the path has to climb
    // one level with "../"; rules inside a page start from the site's root.
    EXPECT_TRUE(style.Build_CSS(context, "").contains("cursor:url('images/mano_blu.cur')")) << "rules in a page";
}

// The site does not hold it: no rule names it, and links keep the
// browser's own pointer.
TEST(LinkStyle, PointerThatIsNoRegularFileIsNeitherCopiedNorNamed)
{
    TestFolder source;
    const QString fifo = source.file("hand.cur");
    // A named pipe exists under its path but is no regular file. Opening one for reading normally
    // waits until somebody writes, so a build that tried to copy it could hang.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    TestFolder output;
    QDir().mkpath(output.file("images"));
    CurrentFolderScope scope(output.path());

    LinkStyle style;
    style.setIcon(fifo);
    BuildContext context(CurrentFolder::path(), BuildContext::Kind::Test);
    EXPECT_FALSE(style.Build_CSS(context, "res").contains("cursor")) << style.Build_CSS(context, "res").toStdString();
    EXPECT_FALSE(QFileInfo::exists(output.file("images/hand.cur")));
    // The refused copy is reported in the error log with the path of the source, while Build_CSS
    // itself carries on.
    EXPECT_TRUE(ErrorLogText().contains("FileCopyEx: " + fifo));
}

TEST(LinkStyle, RecordRoundTripAndCopy)
{
    LinkStyle style;
    style.setActiveColor(1);
    style.setVisitedColor(2);
    style.setOverColor(3);
    style.setOverBackColor(NoColor);
    style.setUnderline(false);
    style.setIcon(QStringLiteral("/usr/share/Cursors/x.cur"));

    // Four colours of 4 bytes, a flag of 2, and the pointer's path as a 4-byte length with its 24
    // characters: 46 bytes.
    const LinkStyle read = roundTrip(style, 4 * 4 + 2 + 4 + 24);
    EXPECT_EQ(read.ActiveColor(), 1u);
    EXPECT_EQ(read.VisitedColor(), 2u);
    EXPECT_EQ(read.OverColor(), 3u);
    EXPECT_EQ(read.OverBackColor(), NoColor);
    EXPECT_FALSE(read.Underline());
    EXPECT_EQ(read.Icon(), style.Icon());

    LinkStyle copy;
    copy.CopyProperties(style);
    BuildContext context(CurrentFolder::path(), BuildContext::Kind::Test);
    EXPECT_EQ(copy.Build_CSS(context, "res"), LinkStyle(style).Build_CSS(context, "res"));
}

// The previous layout kept a separate flag for the hover background, while the style now expresses
// "none" as NoColor. Each row gives a flag and the colour that must result.
struct LinkV3Case
{
    qint16 hoverFlag;
    Colour expectedOverBack;
};

class LinkStylePreviousLayout : public testing::TestWithParam<LinkV3Case> {};

// The record always holds a background colour, 0x00FFFF here, and the flag decides whether it
// counts. The last word is the underline flag. The layout ends there and has no pointer, so the
// icon stays empty.
TEST_P(LinkStylePreviousLayout, HoverFlagDecidesTheBackground)
{
    ByteWriter writer;
    writer.writeUInt32(0x112233);
    writer.writeUInt32(0x445566);
    writer.writeUInt32(0x778899);
    writer.writeUInt32(0x00FFFF);
    writer.writeInt16(GetParam().hoverFlag);
    writer.writeInt16(0);
    ByteReader reader(writer.bytes());
    LinkStyle style;
    style.GetFromFile_v3(reader);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(style.ActiveColor(), 0x112233u);
    EXPECT_EQ(style.VisitedColor(), 0x445566u);
    EXPECT_EQ(style.OverColor(), 0x778899u);
    EXPECT_EQ(style.OverBackColor(), GetParam().expectedOverBack);
    EXPECT_FALSE(style.Underline());
    EXPECT_EQ(style.Icon(), "");
}

// Any value other than 0 has to count as set; -1 and 1 stand for the two usual ways of writing
// true.
INSTANTIATE_TEST_SUITE_P(Flags, LinkStylePreviousLayout,
                         testing::Values(LinkV3Case{0, NoColor}, LinkV3Case{-1, 0x00FFFF}, LinkV3Case{1, 0x00FFFF}));

// ---- scroll-bar style --------------------------------------------------

TEST(ScrollbarStyle, NewStyleWritesNothingUntilApplied)
{
    ScrollbarStyle style;
    EXPECT_EQ(style.Build_CSS(), "");
    style.setDefault(true);
    EXPECT_EQ(style.Build_CSS(), "body {\r\n"
                                 "scrollbar-face-color:#C0C0C0;\r\n"
                                 "scrollbar-arrow-color:#000000;\r\n"
                                 "scrollbar-track-color:#E0E0E0;\r\n"
                                 "scrollbar-shadow-color:#808080;\r\n"
                                 "scrollbar-highlight-color:#FFFFFF;\r\n"
                                 "scrollbar-3dlight-color:#E0E0E0;\r\n"
                                 "scrollbar-darkshadow-Color:#000000;\r\n"
                                 "}\r\n"
                                 "html {\r\n"
                                 "scrollbar-color:#C0C0C0 #E0E0E0;\r\n"
                                 "}\r\n");
}

// The small numbers show the byte order of a colour: red is the lowest byte, so 5 is written as
// #050000. With a different number for most fields, two swapped properties would not go unnoticed.
TEST(ScrollbarStyle, ChangedColoursRecordAndCopy)
{
    ScrollbarStyle style;
    style.setDefault(true);
    style.setFace(RGBColour(0x12, 0x34, 0x56));
    style.setArrow(NoColor);
    style.setTrack(1);
    style.setShadow(2);
    style.setHighLight(3);
    style.setLight3d(4);
    style.setDarkShadow(5);
    const QString css = style.Build_CSS();
    EXPECT_TRUE(css.contains("scrollbar-face-color:#123456;\r\nscrollbar-arrow-color:;\r\n"));
    EXPECT_TRUE(css.contains("scrollbar-darkshadow-Color:#050000;\r\n}"));
    EXPECT_TRUE(css.contains("scrollbar-color:#123456 #010000;\r\n"));

    ByteWriter writer;
    style.PutInFile(writer);
    // The flag comes first as ffff, then the face colour as red, green, blue and a zero byte.
    EXPECT_EQ(writer.bytes().left(6).toHex(), "ffff12345600");
    const ScrollbarStyle read = roundTrip(style, 2 + 7 * 4);
    EXPECT_EQ(read.Build_CSS(), css);
    EXPECT_EQ(read.Arrow(), NoColor);

    ScrollbarStyle copy;
    copy.CopyProperties(style);
    EXPECT_EQ(copy.Build_CSS(), css);
}

// ---- title bar ---------------------------------------------------------

TEST(TitleBarStyle, NewObjectDefaultsAndCss)
{
    const TitleBarStyle title;
    EXPECT_EQ(title.Font().name, "Arial");
    EXPECT_EQ(title.Font().size, 10);
    EXPECT_TRUE(title.Font().bold);
    EXPECT_FALSE(title.Font().italic);
    EXPECT_EQ(title.PathFont().size, 7);
    EXPECT_TRUE(title.PathFont().italic);
    EXPECT_EQ(title.PathColor(), 0x808080u);
    EXPECT_EQ(title.Build_CSS(), "#qxTitle\r\n{font: bold 10pt Arial; color:#000000; ; margin-bottom: 5px}\r\n");
}

// A row says which of the two bars are shown and gives the complete CSS for that choice.
struct TitleCase
{
    bool visible;
    bool pathVisible;
    const char *css;
};

class TitleBarStyleBars : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleBarStyleBars, RulesForTheShownBars)
{
    TitleBarStyle title;
    title.setVisible(GetParam().visible);
    title.setPathVisible(GetParam().pathVisible);
    EXPECT_EQ(title.Build_CSS(), QString::fromLatin1(GetParam().css));
}

// The bottom margin goes to the last bar shown: the path line when it is visible, otherwise the
// title. With both shown, the title has none, so no gap opens between them. With neither, no CSS
// is written at all.
INSTANTIATE_TEST_SUITE_P(
    Bars, TitleBarStyleBars,
    testing::Values(TitleCase{false, false, ""},
                    TitleCase{false, true, "#qxPathTitle\r\n{font: italic 7pt Arial; color:#808080; margin-bottom: 5px}\r\n"},
                    TitleCase{true, true,
                              "#qxTitle\r\n{font: bold 10pt Arial; color:#000000; }\r\n"
                              "#qxPathTitle\r\n{font: italic 7pt Arial; color:#808080; margin-bottom: 5px}\r\n"}));

// 10.5 gives 10pt and 11.5 gives 12pt, so halves go to the even number. Weight and slant are
// written only when set; a plain font starts directly with its size.
TEST(TitleBarStyle, ChangedStyleCss)
{
    TitleBarStyle title;
    title.setColor(NoColor);
    title.Font().size = 10.5;
    title.Font().italic = true;
    title.Font().name = QStringLiteral("Times New Roman");
    EXPECT_EQ(title.Build_CSS(),
              "#qxTitle\r\n{font: italic bold 10pt Times New Roman; color:; ; margin-bottom: 5px}\r\n");
    title.Font().size = 11.5;
    title.Font().bold = false;
    title.Font().italic = false;
    EXPECT_TRUE(title.Build_CSS().contains("{font: 12pt Times New Roman; "));
}

// A caller can hand over a font chosen elsewhere without losing the bar's own size and weight: 10
// and bold stay, not 30 and plain. The path font behaves the same way.
TEST(TitleBarStyle, SettingAFontCopiesOnlyItsName)
{
    TitleBarStyle title;
    Font other;
    other.name = QStringLiteral("Verdana");
    other.size = 30;
    other.bold = false;
    title.setFont(other);
    title.setPathFont(other);
    EXPECT_EQ(title.Font().name, "Verdana");
    EXPECT_EQ(title.Font().size, 10);
    EXPECT_TRUE(title.Font().bold);
    EXPECT_EQ(title.PathFont().name, "Verdana");
    EXPECT_EQ(title.PathFont().size, 7);
}

// The record is narrower than the object: fractions of a point and the underline are lost on the
// way.
TEST(TitleBarStyle, RecordRoundTripKeepsWholePointsAndLeavesUnderline)
{
    TitleBarStyle title;
    title.setColor(RGBColour(1, 2, 3));
    title.setPathColor(NoColor);
    title.setVisible(false);
    title.setPathVisible(true);
    title.Font().size = 10.5;
    title.Font().underline = true;
    title.PathFont().name = QStringLiteral("Tahoma");
    title.PathFont().bold = true;
    title.setAlign(2);

    // A 4-byte length, the name's 5 characters, then size, bold and italic in 2 bytes each: 15.
    // "Tahoma" is one character longer, which makes 16 for the path font and 45 for the whole
    // record.
    const qint64 fontRecord = 4 + 5 + 2 + 2 + 2; // "Arial"
    const TitleBarStyle read = roundTrip(title, 4 + 4 + 2 + 2 + fontRecord + (fontRecord + 1) + 2);
    EXPECT_EQ(read.Color(), RGBColour(1, 2, 3));
    EXPECT_EQ(read.PathColor(), NoColor);
    EXPECT_FALSE(read.Visible());
    EXPECT_TRUE(read.PathVisible());
    EXPECT_EQ(read.Font().size, 10);
    EXPECT_FALSE(read.Font().underline) << "underline is not stored";
    EXPECT_EQ(read.PathFont().name, "Tahoma");
    EXPECT_TRUE(read.PathFont().bold);
    EXPECT_TRUE(read.PathFont().italic);
    EXPECT_EQ(read.Align(), 2);
}

// Unlike the file record, a copy also carries the underline and the character set, which is why
// the whole fonts are compared. Renaming the source's font afterwards must leave the copy at
// "Arial".
TEST(TitleBarStyle, CopyPropertiesCopiesFontsIntoSeparateObjects)
{
    TitleBarStyle source;
    source.Font().underline = true;
    source.Font().charset = 238;
    source.setAlign(3);
    source.setPathVisible(true);
    TitleBarStyle copy;
    copy.CopyProperties(source);
    EXPECT_EQ(copy.Font(), source.Font());
    EXPECT_EQ(copy.Align(), 3);
    EXPECT_EQ(copy.Build_CSS(), source.Build_CSS());
    source.Font().name = QStringLiteral("Changed");
    EXPECT_EQ(copy.Font().name, "Arial");
}
