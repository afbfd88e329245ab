/*
 * Writes a Font through PutFontRecord into a ByteWriter and reads the bytes back with
 * GetFontRecord, checking both the exact layout and what survives the trip. Name, size, bold and
 * italic are stored; the other attributes stay as the target font had them.
 */
#include "ByteReader.h"
#include "ByteWriter.h"
#include "FontRecord.h"

#include <gtest/gtest.h>

namespace {

Font sampleFont(double size)
{
    Font font;
    font.name = QStringLiteral("Verdana");
    font.size = size;
    font.bold = true;
    font.italic = false;
    return font;
}

} // namespace

// Pins the bytes themselves, which a round trip alone would not: a change made alike in writer and
// reader would still read back correctly. Both sides are compared as hex to make a mismatch
// readable.
TEST(FontRecord, LayoutIsNameSizeBoldItalic)
{
    ByteWriter writer;
    PutFontRecord(writer, sampleFont(12));
    const QByteArray expected = QByteArray::fromHex("0000e040") + "Verdana" + QByteArray::fromHex("0c00ffff0000");
    EXPECT_EQ(writer.bytes().toHex(), expected.toHex());
}

struct SizeCase
{
    double stored;
    double read;
};

class FontRecordSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(FontRecordSizes, SizeIsWholePointsHalvesToEven)
{
    ByteWriter writer;
    PutFontRecord(writer, sampleFont(GetParam().stored));
    ByteReader reader(writer.bytes());
    Font font;
    GetFontRecord(reader, font);
    EXPECT_EQ(font.size, GetParam().read);
    // The reader must use up exactly what the writer produced, or whatever follows a record would
    // be read from the wrong place.
    EXPECT_TRUE(reader.atEnd());
}

// Halves go to the even neighbour, so 10.5 gives 10 but 11.5 gives 12; other fractions go to the
// nearest, 8.25 and 7.75 both to 8.
INSTANTIATE_TEST_SUITE_P(Sizes, FontRecordSizes,
                         testing::Values(SizeCase{10.5, 10}, SizeCase{11.5, 12}, SizeCase{8.25, 8},
                                         SizeCase{7.75, 8}, SizeCase{36, 36}));

TEST(FontRecord, ReadingLeavesTheOtherAttributes)
{
    Font stored = sampleFont(9);
    stored.italic = true;
    stored.underline = true;
    ByteWriter writer;
    PutFontRecord(writer, stored);

    Font target;
    target.strikethrough = true;
    target.weight = 300;
    target.charset = 161;
    ByteReader reader(writer.bytes());
    GetFontRecord(reader, target);

    EXPECT_EQ(target.name, "Verdana");
    EXPECT_TRUE(target.bold);
    EXPECT_TRUE(target.italic);
    EXPECT_FALSE(target.underline) << "underline is not stored";
    EXPECT_TRUE(target.strikethrough);
    EXPECT_EQ(target.weight, 300);
    EXPECT_EQ(target.charset, 161);
}

// An empty stored name does not overwrite the target's, yet the rest of the record is still read:
// the size becomes 9.
TEST(FontRecord, EmptyNameKeepsTheFontsName)
{
    Font stored = sampleFont(9);
    stored.name.clear();
    ByteWriter writer;
    PutFontRecord(writer, stored);
    Font target;
    target.name = QStringLiteral("Tahoma");
    ByteReader reader(writer.bytes());
    GetFontRecord(reader, target);
    EXPECT_EQ(target.name, "Tahoma");
    EXPECT_EQ(target.size, 9);
}
