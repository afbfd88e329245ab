/*
 * Checks the scrolling text effect: the marquee tag it puts around a piece of HTML, its record of
 * six 16-bit words, the limits applied to values read from a file, and the exchange with its
 * dialog. The dialog tests create a scripted dialog first and queue its answers; ShowDialog then
 * reaches it without being handed it and uses up one answer per call. A shared sample effect and a
 * field-by-field comparison let the record, copy and dialog tests state that nothing changed.
 */
#include "ByteReader.h"
#include "ByteWriter.h"
#include "ScriptedScrollingTextDialog.h"
#include "ScrollingText.h"

#include <gtest/gtest.h>

TEST(ScrollingText, MarqueeOfTheDefaults)
{
    EXPECT_EQ(ScrollingText().Build_HTML("<p>x</p>"),
              "<marquee behavior=\"scroll\" direction=\"up\" height=\"150\" scrolldelay=\"1\" scrollamount=\"5\">"
              "<p>x</p></marquee>");
}

// The mode picks the behavior and the direction the way the text moves; the speed goes into
// scrollamount, while scrolldelay stays 1. The height is written only for up and down, so it is
// missing for directions 2 and 3 although it is set to 80. Numbers outside the known ones give
// empty attributes, not an error.
TEST(ScrollingText, MarqueeAttributesFollowTheFields)
{
    struct Case
    {
        qint16 mode, direction;
        bool stop;
        const char *expected;
    };
    const Case cases[] = {
        {1, 1, false, "<marquee behavior=\"slide\" direction=\"down\" height=\"80\" scrolldelay=\"1\" scrollamount=\"12\">"},
        {2, 2, false, "<marquee behavior=\"alternate\" direction=\"left\" scrolldelay=\"1\" scrollamount=\"12\">"},
        {0, 3, true,
         "<marquee behavior=\"scroll\" direction=\"right\" scrolldelay=\"1\" scrollamount=\"12\" "
         "onmouseover='this.stop()' onmouseout='this.start()'>"},
        {3, 4, false, "<marquee behavior=\"\" direction=\"\" scrolldelay=\"1\" scrollamount=\"12\">"},
        {-1, -1, false, "<marquee behavior=\"\" direction=\"\" scrolldelay=\"1\" scrollamount=\"12\">"},
    };
    for (const Case &c : cases) {
        ScrollingText effect;
        effect.setMode(c.mode);
        effect.setDirection(c.direction);
        effect.setMouseStop(c.stop);
        effect.setHeight(80);
        effect.setSpeed(12);
        EXPECT_EQ(effect.Build_HTML("T"), QString::fromUtf8(c.expected) + "T</marquee>") << c.mode << "/" << c.direction;
    }
}

namespace {

// An effect whose height, mode, direction, mouse stop and speed differ from those in the default
// marquee, so a field that is not stored or copied is noticed.
ScrollingText sample()
{
    ScrollingText effect;
    effect.setEnabled(true);
    effect.setHeight(300);
    effect.setMode(2);
    effect.setDirection(1);
    effect.setMouseStop(true);
    effect.setSpeed(20);
    return effect;
}

// Compares the fields one by one, so a failure names the field that differs.
void expectSame(const ScrollingText &a, const ScrollingText &b)
{
    EXPECT_EQ(a.Enabled(), b.Enabled());
    EXPECT_EQ(a.Height(), b.Height());
    EXPECT_EQ(a.Mode(), b.Mode());
    EXPECT_EQ(a.Direction(), b.Direction());
    EXPECT_EQ(a.MouseStop(), b.MouseStop());
    EXPECT_EQ(a.Speed(), b.Speed());
}

} // namespace

TEST(ScrollingText, RecordIsSixWordsAndRoundTrips)
{
    ByteWriter file;
    sample().PutInFile(file);
    // The words are little-endian: 300 is 0x012C and is stored as 2c 01, 20 as 14 00. A true flag
    // is stored as ffff, that is -1.
    EXPECT_EQ(file.bytes().toHex(), QByteArray("ffff" "2c01" "0200" "0100" "ffff" "1400"));
    ByteReader reader(file.bytes());
    ScrollingText read;
    read.GetFromFile(reader);
    EXPECT_TRUE(reader.atEnd());
    expectSame(read, sample());

    ScrollingText copy;
    copy.CopyProperties(sample());
    expectSame(copy, sample());
}

// The limits are 10 to 1024 for the height, 0 to 2 for the mode, -1 to 3 for the direction and 1
// to 48 for the speed. Values beyond them are moved to the nearest limit, so a damaged file still
// gives an effect the dialog can show.
TEST(ScrollingText, ValuesFromAFileAreClampedToTheDialogsRanges)
{
    ByteWriter file;
    // The first record is too large except for its speed, which is too small; the second is the
    // other way round. Its first word is 1, which also counts as a true flag, although PutInFile
    // writes -1.
    for (qint16 v : {qint16(1), qint16(5000), qint16(7), qint16(9), qint16(0), qint16(0)})
        file.writeInt16(v);
    for (qint16 v : {qint16(0), qint16(-4), qint16(-3), qint16(-2), qint16(0), qint16(100)})
        file.writeInt16(v);
    ByteReader reader(file.bytes());
    ScrollingText high, low;
    // The two records lie directly behind each other, so the second read is right only if the
    // first consumes exactly six words.
    high.GetFromFile(reader);
    low.GetFromFile(reader);
    EXPECT_TRUE(high.Enabled());
    EXPECT_EQ(high.Height(), 1024);
    EXPECT_EQ(high.Mode(), 2);
    EXPECT_EQ(high.Direction(), 3);
    EXPECT_EQ(high.Speed(), 1);
    EXPECT_EQ(low.Height(), 10);
    EXPECT_EQ(low.Mode(), 0);
    EXPECT_EQ(low.Direction(), -1);
    EXPECT_EQ(low.Speed(), 48);
}

TEST(ScrollingText, DialogShowsTheFieldsAndTakesThemOnOk)
{
    ScriptedScrollingTextDialog dialog;
    dialog.add({true, ScrollingTextDialog::Controls{0, 640, 1, 3, 0, 33}});
    ScrollingText effect = sample();
    // An invented address that serves only for the comparison below. No widget exists there, so
    // nothing may dereference it.
    QWidget *owner = reinterpret_cast<QWidget *>(0x1);
    EXPECT_TRUE(effect.ShowDialog(owner));
    EXPECT_EQ(dialog.lastOwner(), owner);
    // The controls hold the fields in the order enabled, height, mode, direction, mouse stop,
    // speed. Checked flags appear as 1 here, not as the -1 of the file.
    EXPECT_EQ(dialog.shown().at(0), (ScrollingTextDialog::Controls{1, 300, 2, 1, 1, 20}));
    EXPECT_FALSE(effect.Enabled());
    EXPECT_EQ(effect.Height(), 640);
    EXPECT_EQ(effect.Mode(), 1);
    EXPECT_EQ(effect.Direction(), 3);
    EXPECT_FALSE(effect.MouseStop());
    EXPECT_EQ(effect.Speed(), 33);
}

// A list without a selection reports -1. It must become 0 on OK, since a mode of -1 would give an
// empty behavior attribute.
TEST(ScrollingText, DialogWithoutASelectedModeGivesModeZero)
{
    ScriptedScrollingTextDialog dialog;
    dialog.add({true, ScrollingTextDialog::Controls{1, 100, -1, 0, 1, 5}});
    ScrollingText effect = sample();
    EXPECT_TRUE(effect.ShowDialog(nullptr));
    EXPECT_EQ(effect.Mode(), 0);
}

TEST(ScrollingText, CancelKeepsEveryField)
{
    ScriptedScrollingTextDialog dialog;
    // This answer changes the controls and then cancels, so its values must be thrown away.
    dialog.add({false, ScrollingTextDialog::Controls{0, 10, 0, 0, 0, 1}});
    // An answer without controls presses OK and leaves them as ShowDialog filled them, so the
    // fields must come back unchanged.
    dialog.add({true, std::nullopt});
    ScrollingText effect = sample();
    EXPECT_FALSE(effect.ShowDialog(nullptr));
    expectSame(effect, sample());
    EXPECT_TRUE(effect.ShowDialog(nullptr));
    EXPECT_EQ(dialog.shown().at(1), dialog.shown().at(0)) << "each use starts from a fresh dialog";
    expectSame(effect, sample());
}
