/*
 * Tests the streaming Base64Decoder, which appends what it decodes to a byte array given at
 * construction. Text goes in through Write in pieces of varying size, since a group of four
 * characters may be split anywhere between calls. The tests then check the target, the byte count
 * each Write returns, and what Finished and DecodedWhole say.
 */
#include "Base64Decoder.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

// Writes the pieces in turn and then whatever is left, so an empty list means one Write of the
// whole text.
QByteArray decodeInPieces(const QByteArray &text, const QList<qsizetype> &pieceSizes)
{
    QByteArray target;
    Base64Decoder stream(target);
    qsizetype position = 0;
    for (qsizetype size : pieceSizes) {
        stream.Write(text.mid(position, size));
        position += size;
    }
    stream.Write(text.mid(position));
    return target;
}

// Within each block the exclusive-or with r reorders the 256 values without losing one, so the
// blocks differ from each other.
QByteArray allByteValues(int repeats)
{
    QByteArray bytes;
    for (int r = 0; r < repeats; ++r) {
        for (int value = 0; value < 256; ++value)
            bytes += static_cast<char>(value ^ r);
    }
    return bytes;
}

} // namespace

TEST(Base64DecoderTest, GroupsCarryOverBetweenWrites)
{
    // "QUJDRA==" is "ABCD".
    EXPECT_EQ(decodeInPieces("QUJDRA==", {4}), "ABCD");
    EXPECT_EQ(decodeInPieces("QUJDRA==", {2}), "ABCD");
    EXPECT_EQ(decodeInPieces("QUJDRA==", {1, 1, 1, 1, 1, 1, 1}), "ABCD");
}

TEST(Base64DecoderTest, EachWriteReportsTheBytesItAdded)
{
    QByteArray target = "x";
    Base64Decoder stream(target);
    // Three characters make no group, so nothing is added yet. "DRA" completes "QUJD" for three
    // bytes and leaves "RA" waiting, which the padding turns into the last byte. The "x" shows
    // that the decoder appends.
    EXPECT_EQ(stream.Write("QUJ"), 0);
    EXPECT_EQ(stream.Write("DRA"), 3);
    EXPECT_EQ(stream.Write("=="), 1);
    EXPECT_EQ(target, "xABCD");
}

TEST(Base64DecoderTest, SkipsEverythingOutsideTheAlphabet)
{
    // The row with a zero byte gives its length, 9, because a QByteArray made from a plain literal
    // would end at the zero.
    const struct
    {
        QByteArray text;
        QByteArray expected;
    } cases[] = {
        {"QU JD\r\nRA==", "ABCD"},
        {"\tQUJD\rRA==\n", "ABCD"},
        {"QU*JD.RA==", "ABCD"},
        {QByteArray("QU\0JDRA==", 9), "ABCD"},
        // Padding ends the data: nothing after a padded group is decoded.
        {"QQ==QkM=", "A"},
        {"QUI=\r\n\r\n--\r\nList footer", "AB"},
        {"QUI=\r\n=", "AB"},
        // A pad mark too early to end a group is skipped.
        {"Q===", ""},
        {"====", ""},
        {"=QUJD", "ABC"},
        {"Q=UJD", "ABC"},
        // An incomplete group at the end is dropped.
        {"QUJ", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeInPieces(c.text, {}), c.expected) << c.text.toStdString();
}

TEST(Base64DecoderTest, PaddingSplitBetweenWritesEndsTheData)
{
    QByteArray target;
    Base64Decoder stream(target);
    // One pad mark after two characters does not end the group; the byte comes out with the second
    // mark.
    EXPECT_EQ(stream.Write("QQ="), 0);
    EXPECT_FALSE(stream.Finished());
    EXPECT_EQ(stream.Write("="), 1);
    EXPECT_TRUE(stream.Finished());
    EXPECT_EQ(stream.Write("QUJD"), 0);
    EXPECT_EQ(target, "A");
}

TEST(Base64DecoderTest, DecodesEveryByteValueWhateverTheLineLength)
{
    const QByteArray data = allByteValues(5);
    const QByteArray encoded = data.toBase64();
    // 76 is a multiple of four and keeps groups whole; 75 and 7 split them across lines, and 1
    // puts a line break after every character.
    for (qsizetype lineLength : {76, 75, 7, 1}) {
        QByteArray target;
        Base64Decoder stream(target);
        for (qsizetype i = 0; i < encoded.size(); i += lineLength)
            stream.Write(encoded.mid(i, lineLength) + "\r\n");
        EXPECT_EQ(target, data) << lineLength;
    }
}

// Sound base64 decodes whole; stray characters, padding where none can stand
// and a group cut off at the end tell a damaged text.
TEST(Base64DecoderTest, TellsWhetherTheTextDecodedWhole)
{
    // A text can decode fully and still count as damaged: "QU*JD.RA==" gives "ABCD" in the test
    // above but is not whole here. Blanks, tabs and line breaks do no harm.
    const struct
    {
        QByteArray text;
        bool whole;
    } cases[] = {
        {"QUJDRA==", true},
        {"QUJD\r\nRA==\r\n", true},
        {"QU JD\tRA==", true},
        {"QUJD", true},
        {"", true},
        // What follows the padding is not decoded, and may be a list's footer.
        {"QUI=\r\n\r\n--\r\nList footer: http://example.org/", true},
        {"QUI=\r\n=", true},
        {"QU*JD.RA==", false},
        {QByteArray("QU\0JDRA==", 9), false},
        {"=QUJD", false},
        {"Q===", false},
        {"QUJD=QUJD", false},
        {"QQ=QUJD", false},
        {"QUJ", false},
        {"QUJDR", false},
        {"QQ=", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // 0 stands for one Write of the whole text. With pieces of 1 the empty text gets no Write
        // at all, and a fresh decoder must already report whole.
        for (const qsizetype piece : {qsizetype(0), qsizetype(1)}) {
            QByteArray target;
            Base64Decoder stream(target);
            for (qsizetype at = 0; piece > 0 && at < c.text.size(); at += piece)
                stream.Write(c.text.mid(at, piece));
            if (piece == 0)
                stream.Write(c.text);
            EXPECT_EQ(stream.DecodedWhole(), c.whole) << "in pieces of " << piece;
        }
    }
}
