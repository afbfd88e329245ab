/*
 * Checks how a text is stored in a project: a 4-byte little-endian float holding the count, then
 * that many Windows-1252 bytes. PutString writes this form and GetString reads it back, moving the
 * reader just past it so that texts can follow one another. Odd counts are made by hand, since
 * PutString would not produce them.
 */
#include "ProjectString.h"

#include "AppError.h"
#include "ByteReader.h"
#include "ByteWriter.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

QByteArray written(const QString &text)
{
    ByteWriter writer;
    PutString(writer, text);
    return writer.bytes();
}

// A stored count as another writer may have left it, followed by the bytes.
QByteArray withCount(float count, const QByteArray &characters)
{
    // The float's bits are copied into an integer so that their byte order can be fixed, which
    // gives the same bytes on any host.
    quint32 bits;
    std::memcpy(&bits, &count, sizeof bits);
    QByteArray bytes(4, '\0');
    qToLittleEndian(bits, bytes.data());
    return bytes + characters;
}

TEST(ProjectStringTest, LayoutOfTheSpecimens)
{
    EXPECT_EQ(written(QString()), QByteArray(4, '\0'));
    // 2.0 is 0x40000000 and 6.0 is 0x40C00000, written lowest byte first. fromHex skips the space.
    EXPECT_EQ(written(QStringLiteral("ab")), QByteArray::fromHex("0000004061 62"));
    EXPECT_EQ(written(QStringLiteral("abcdef")).left(4), QByteArray::fromHex("0000c040"));
}

TEST(ProjectStringTest, CharactersAreWindows1252Bytes)
{
    EXPECT_EQ(written(QStringLiteral(u"è€")), QByteArray::fromHex("00000040e880"));
}

TEST(ProjectStringTest, RoundTrips)
{
    const QString text = QStringLiteral(u"Città – “sito” €");
    // The second text shows that reading the first stops exactly at its end.
    const QByteArray bytes = written(text) + written(QStringLiteral("next"));
    ByteReader reader(bytes);
    QString first, second;
    GetString(reader, first);
    GetString(reader, second);
    EXPECT_EQ(first, text);
    EXPECT_EQ(second, QStringLiteral("next"));
    EXPECT_TRUE(reader.atEnd());
}

TEST(ProjectStringTest, EmptyOrInvalidCountLeavesTargetAsItWas)
{
    // The count is consumed, hence position 4, but the characters are not, and the caller's
    // default survives.
    for (float count : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        const QByteArray bytes = withCount(count, "xyz");
        ByteReader reader(bytes);
        QString target = QStringLiteral("default");
        GetString(reader, target);
        EXPECT_EQ(target, QStringLiteral("default")) << count;
        EXPECT_EQ(reader.position(), 4) << count;
    }
}

TEST(ProjectStringTest, FractionalCountRoundsHalfToEven)
{
    struct Case { float count; const char *expected; };
    // Halves go to the even number: 2.5 reads 2 characters, 3.5 reads 4. A count of 0.4 rounds to
    // none and empties the target, unlike an exact 0, which leaves it alone.
    for (const Case &c : {Case{2.5f, "ab"}, Case{3.5f, "abcd"}, Case{2.4f, "ab"}, Case{0.4f, ""}}) {
        const QByteArray bytes = withCount(c.count, "abcdef");
        ByteReader reader(bytes);
        QString target = QStringLiteral("old");
        GetString(reader, target);
        EXPECT_EQ(target, QString::fromLatin1(c.expected)) << c.count;
    }
}

TEST(ProjectStringTest, CountBeyondTheFileIsAReadErrorWithoutAllocation)
{
    // Just one too many, far too many, and infinite: the count must be checked against the
    // remaining bytes before anything is reserved or the target is touched.
    for (float count : {4.0f, 1.0e9f, std::numeric_limits<float>::infinity()}) {
        const QByteArray bytes = withCount(count, "abc");
        ByteReader reader(bytes);
        QString target = QStringLiteral("old");
        try {
            GetString(reader, target);
            FAIL() << "no error for count " << count;
        } catch (const AppError &e) {
            EXPECT_EQ(e.number(), AppError::InputPastEnd);
        }
        EXPECT_EQ(target, QStringLiteral("old"));
    }
}

TEST(ProjectStringTest, TruncatedCountIsAReadError)
{
    // The length is given because the bytes are zeros and would otherwise be taken for the end of
    // the text.
    const QByteArray bytes("\0\0", 2);
    ByteReader reader(bytes);
    QString target;
    EXPECT_THROW(GetString(reader, target), AppError);
}

} // namespace
