/*
 * Tests MimeLines as a list of views on shared text: parts give back their original bytes, and
 * changing one list leaves the others alone.
 */
#include "MimeLines.h"

#include <gtest/gtest.h>

namespace {

// Copies the bytes within one expression, while the object bytesAsWritten returns still exists.
std::string bytesOf(const MimeLines &lines)
{
    return lines.bytesAsWritten().view.toByteArray().toStdString();
}

} // namespace

TEST(MimeLinesViewTest, PartsGiveBackTheirBytesAsWritten)
{
    // The length is given because the text holds a zero byte. The literal is split so that "a" is
    // not read as another digit of "\x00".
    const QByteArray text("head\r\n\r\n\x00" "a\rb\nc\r\n\r\nend", 21);
    const MimeLines lines = SplitLines(text);
    ASSERT_EQ(lines, (MimeLines{"head", "", QByteArrayView("\x00" "a", 2), "b", "c", "", "end"}));
    const struct
    {
        qsizetype from;
        qsizetype count;
        std::string bytes;
    } cases[] = {
        // The last line's own break is left out; the others keep theirs.
        {2, 4, std::string("\x00" "a\rb\nc\r\n", 8)},
        {0, 2, "head\r\n"},
        {6, 1, "end"},
        {1, 1, ""},
        {0, 0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bytesOf(lines.mid(c.from, c.count)), c.bytes) << c.from << " " << c.count;
}

TEST(MimeLinesViewTest, SubListsShareTheTextAndAppendingCopiesOnlyTheirLines)
{
    const QByteArray text = "a\nb\nc\n";
    MimeLines lines = SplitLines(text);
    MimeLines part = lines.mid(1);
    part.removeFirst(1);
    EXPECT_EQ(part, MimeLines{"c"});
    // The CR inside the appended line does not split it; it only makes holdsLineBreak true.
    part.append("d\re");
    EXPECT_EQ(part, (MimeLines{"c", "d\re"}));
    EXPECT_TRUE(part.holdsLineBreak());
    // Its own copy ends every line with CR LF.
    EXPECT_EQ(bytesOf(part), "c\r\nd\re");
    // Neither the text nor the list it came from changed.
    EXPECT_EQ(text, "a\nb\nc\n");
    EXPECT_EQ(lines, (MimeLines{"a", "b", "c"}));
    EXPECT_FALSE(lines.holdsLineBreak());
}

TEST(MimeLinesViewTest, WithoutDropsRanges)
{
    const MimeLines lines = SplitLines("0\n1\n2\n3\n4\n5");
    // Each pair is a first index and a count in the original list: {1, 2} drops "1" and "2".
    EXPECT_EQ(lines.without({{1, 2}, {4, 1}}), (MimeLines{"0", "3", "5"}));
    EXPECT_EQ(lines.without({}), lines);
    EXPECT_EQ(lines.without({{0, 6}}), MimeLines{});
}

TEST(MimeLinesViewTest, AppendingToItselfDoublesTheList)
{
    MimeLines lines{"x", "y"};
    // Source and target are one list, so the lines to add must be fixed before it grows.
    lines.append(lines);
    EXPECT_EQ(lines, (MimeLines{"x", "y", "x", "y"}));
    EXPECT_EQ(JoinLines(lines), "x\r\ny\r\nx\r\ny\r\n");
}
