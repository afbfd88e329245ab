/*
 * Checks how a table cell is written to bytes, read back, copied and reset, and how soft line
 * breaks are taken out of its text. One sample cell feeds most of the tests: it is compared with
 * its expected bytes, then sent through a ByteWriter and a ByteReader into a used cell and
 * compared as a whole. The Selected mark stands apart, since copying must not touch it.
 */
#include "ByteReader.h"
#include "ByteWriter.h"
#include "TableCell.h"

#include <gtest/gtest.h>

namespace {

TableCell sampleCell()
{
    TableCell cell;
    cell.AlignHorizontal = 1;
    cell.AlignVertical = 2;
    cell.BackColor = 0x00FFFFFF;
    cell.Font.name = QStringLiteral("Tahoma");
    cell.Font.size = 10;
    cell.Font.italic = true;
    cell.Font.underline = true;
    cell.ForeColor = 0x000000FF;
    cell.LineCount = 2;
    cell.LineHeight = 240;
    cell.LinkID = 3;
    cell.SizeHor = 2;
    cell.SizeVer = 1;
    cell.Text = QStringLiteral("a\r\nb");
    return cell;
}

} // namespace

TEST(TableCell, RecordLayout)
{
    ByteWriter writer;
    sampleCell().PutInFile(writer);
    // Numbers are little-endian, so 240 is f000, and a true flag has all its 16 bits set. The four
    // bytes before each text hold its length as a single-precision float: 0000c040 is 6 for the
    // font name, 00008040 is 4 for the cell's text.
    const QByteArray expected = QByteArray::fromHex("0100" "0200" "ffffff00") // alignments, back colour
                                + QByteArray::fromHex("0000c040") + "Tahoma"   // font name
                                + QByteArray::fromHex("0a00" "0000" "ffff" "ffff") // size, bold, italic, underline
                                + QByteArray::fromHex("ff000000" "0200" "f000" "0300" "0200" "0100")
                                + QByteArray::fromHex("00008040") + "a\r\nb";
    EXPECT_EQ(writer.bytes().toHex(), expected.toHex());
}

TEST(TableCell, RecordRoundTripsEveryStoredValue)
{
    const TableCell stored = sampleCell();
    ByteWriter writer;
    stored.PutInFile(writer);
    ByteReader reader(writer.bytes());
    TableCell read;
    read.Text = QStringLiteral("left over");
    read.Font.strikethrough = true;
    read.GetFromFile(reader);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(read, stored) << "an empty text or a font attribute of the old cell must not survive";
}

TEST(TableCell, FontIsReadAsANewFontWithWholePoints)
{
    TableCell stored;
    stored.Font.name.clear(); // stored as a count of 0
    // Not a whole number of points, so it shows the rounding to 10; the weight of 300 must be lost
    // on the way.
    stored.Font.size = 9.75;
    stored.Font.weight = 300;
    ByteWriter writer;
    stored.PutInFile(writer);
    ByteReader reader(writer.bytes());
    TableCell read;
    read.GetFromFile(reader);
    EXPECT_EQ(read.Font.name, ::Font().name) << "a name stored empty keeps a new font's name";
    EXPECT_EQ(read.Font.size, 10);
    EXPECT_EQ(read.Font.weight, ::Font().weight);
}

TEST(TableCell, CopyCellLeavesTheSelectionMark)
{
    TableCell source = sampleCell();
    source.Selected = true;
    TableCell target;
    target.CopyCell(source);
    EXPECT_FALSE(target.Selected);
    target.Selected = false;
    // With both marks equal, the comparison is about the copied values alone.
    source.Selected = false;
    EXPECT_EQ(target, source);

    TableCell marked;
    marked.Selected = true;
    marked.CopyCell(TableCell());
    EXPECT_TRUE(marked.Selected);
}

TEST(TableCell, NewCellKeepsLooksAndDropsContent)
{
    TableCell cell = sampleCell();
    cell.MakeNewCell();
    EXPECT_TRUE(cell.Text.isEmpty());
    EXPECT_EQ(cell.LineCount, 1);
    EXPECT_EQ(cell.SizeHor, 1);
    EXPECT_EQ(cell.SizeVer, 1);
    EXPECT_EQ(cell.LinkID, 0);
    EXPECT_FALSE(cell.Font.underline);
    EXPECT_TRUE(cell.Font.italic);
    EXPECT_EQ(cell.BackColor, sampleCell().BackColor);
    EXPECT_EQ(cell.AlignVertical, 2);
    EXPECT_EQ(cell.LineHeight, 240);
}

TEST(TableCell, SoftBreaksGoTypedBreaksStay)
{
    EXPECT_EQ(WithoutSoftBreaks(QStringLiteral("abc\r\r\ndef\r\nghi")), QStringLiteral("abcdef\r\nghi"));
    // Of the three carriage returns the last two belong to the soft break; the first is text and
    // stays.
    EXPECT_EQ(WithoutSoftBreaks(QStringLiteral("a\r\r\r\nb")), QStringLiteral("a\rb"));
}
