/*
 * Checks the conversion between Windows-1252 bytes and QString in both directions. The 256 byte
 * values are sent through decode and encode, and the decoded text is compared with the answers of
 * a python3 child process. Characters that have no byte are then followed through encode,
 * canEncode and unencodable. The last test holds encode for whole texts against fromUnicode,
 * called for one character at a time.
 */
#include "Cp1252.h"
#include "ProcessRunner.h"

#include <gtest/gtest.h>

namespace {

// Byte b stands at index b, so a position in the decoded text is also the byte value it came from.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    return bytes;
}

} // namespace

TEST(Cp1252, EveryByteRoundTrips)
{
    const QByteArray bytes = allBytes();
    // Starts false, so that a true afterwards can only come from encode.
    bool ok = false;
    EXPECT_EQ(Cp1252::encode(Cp1252::decode(bytes), &ok), bytes);
    EXPECT_TRUE(ok);
}

// Python's codec is the independent reference for the 251 defined bytes; the
// five undefined ones map to the C1 code point of the same value.
TEST(Cp1252, AgreesWithPythonsCodec)
{
    const ProcessRunner::Outcome python =
        ProcessRunner::run(QStringLiteral("python3"),
                           {QStringLiteral("-c"),
                            QStringLiteral("import sys\n"
                                           "for b in range(256):\n"
                                           "    try: print(ord(bytes([b]).decode('cp1252')))\n"
                                           "    except UnicodeDecodeError: print(-1)\n")});
    ASSERT_TRUE(python.finished);
    const QStringList reference = QString::fromLatin1(python.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Python prints one line per byte, -1 for a byte it refuses, so the line index is the byte
    // value. Fewer lines would send at(b) below past the end, hence the assertion that stops the
    // test.
    ASSERT_EQ(reference.size(), 256);

    const QString ours = Cp1252::decode(allBytes());
    for (int b = 0; b < 256; ++b) {
        const int expected = reference.at(b).toInt();
        if (expected < 0) {
            EXPECT_TRUE(b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) << b;
            EXPECT_EQ(ours.at(b).unicode(), b);
        } else {
            EXPECT_EQ(ours.at(b).unicode(), expected) << b;
        }
    }
}

TEST(Cp1252, UnmappableCharactersAreReported)
{
    bool ok = true;
    // A lost character still takes one byte: three characters in, "a?b" out.
    EXPECT_EQ(Cp1252::encode(QStringLiteral("a\u4e2db"), &ok), QByteArray("a?b"));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Cp1252::canEncode(QStringLiteral("\u4e2d")));
    EXPECT_TRUE(Cp1252::canEncode(QStringLiteral("€ àèìòù")));
    EXPECT_EQ(Cp1252::encode(QStringLiteral("€")), QByteArray("\x80"));
}

TEST(Cp1252, UnencodableNamesEachLostCharacterOnceAndKeepsPairsWhole)
{
    EXPECT_EQ(Cp1252::unencodable(QStringLiteral("€ àèìòù")), QString());
    // Both lost characters occur twice, yet each is named once, in the order of first appearance.
    // The emoji is two UTF-16 units and must come out as one pair, not as halves.
    EXPECT_EQ(Cp1252::unencodable(QString::fromUtf8("a中b中😀c☕😀")), QString::fromUtf8("中😀☕"));
}

// Long texts go sixteen and eight characters at a time: a character outside
// the plain range anywhere in a block, in the last short run, or none at
// all, gives the same bytes as encoding one character at a time.
TEST(Cp1252, EncodingInBlocksAgreesWithOneCharacterAtATime)
{
    const QString plain = QStringLiteral("/home/utente/immagini/foto_0123456789_abcdefghij.jpg");
    // U+0100 is the first value too large for one byte, and U+FF80 turns negative when its 16 bits
    // are read as signed.
    for (const char16_t special : {u'\0', u'è', u'\u00A0', u'\u00FF', u'€', u'\u0081', u'\u0080', u'\u0100',
                                   u'\u4e2d', u'\uFF80'}) {
        // Lengths on and beside the block sizes: 24 is 16 + 8, and 51 is three blocks of sixteen
        // with 3 characters left over.
        for (qsizetype length : {0, 7, 8, 15, 16, 17, 24, 31, 32, 40, 51}) {
            // -1 leaves the text plain, which is also the only round for length 0.
            for (qsizetype at = -1; at < length; ++at) {
                QString text = plain.left(length);
                if (at >= 0)
                    text[at] = QChar(special);
                QByteArray expected;
                bool expectedAll = true;
                for (QChar c : text) {
                    const int b = Cp1252::fromUnicode(c.unicode());
                    expectedAll = expectedAll && b >= 0;
                    expected.append(static_cast<char>(b < 0 ? '?' : b));
                }
                // Starts as the opposite of the expected answer, so an encode that leaves the flag
                // untouched fails here.
                bool all = !expectedAll;
                EXPECT_EQ(Cp1252::encode(text, &all), expected) << int(special) << " " << length << " " << at;
                EXPECT_EQ(all, expectedAll) << int(special) << " " << length << " " << at;
            }
        }
    }
}
