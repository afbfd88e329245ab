#include "AppError.h"
#include "ByteReader.h"
#include "ByteWriter.h"

#include <gtest/gtest.h>

TEST(ByteReaderWriter, RoundTripLittleEndian)
{
    ByteWriter w;
    w.writeInt16(-2);
    w.writeUInt32(0x01020304);
    w.writeFloat(2.5f);
    w.writeBool16(true);
    w.writeInt64(-5);
    EXPECT_EQ(w.bytes().left(6), QByteArray("\xFE\xFF\x04\x03\x02\x01", 6));

    ByteReader r(w.bytes());
    EXPECT_EQ(r.readInt16(), -2);
    EXPECT_EQ(r.readUInt32(), 0x01020304u);
    EXPECT_EQ(r.readFloat(), 2.5f);
    EXPECT_TRUE(r.readBool16());
    EXPECT_EQ(r.readInt64(), -5);
    EXPECT_TRUE(r.atEnd());
}

TEST(ByteReaderWriter, ReadingPastTheEndThrowsAndKeepsPosition)
{
    const QByteArray bytes("\x01\x02\x03", 3);
    ByteReader r(bytes);
    r.skip(2);
    try {
        r.readUInt16();
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number(), AppError::InputPastEnd);
    }
    EXPECT_EQ(r.position(), 2);
    EXPECT_THROW(r.readBytes(std::numeric_limits<qint64>::max()), AppError);
    EXPECT_THROW(r.seek(4), AppError);
    EXPECT_THROW(r.skip(-1), AppError);
    EXPECT_FALSE(r.has(1, std::numeric_limits<qint64>::max()));
    EXPECT_TRUE(r.has(3, 0));
}

// The buffer grows under the writes, and a copy a caller took of bytes()
// never changes when writing goes on; a buffer handed back by take() serves
// again from its start.
TEST(ByteReaderWriter, GrowingBufferKeepsEarlierCopiesAndServesAgain)
{
    ByteWriter w;
    QByteArray expected;
    for (int i = 0; i < 3000; ++i) {
        w.writeUInt8(static_cast<quint8>(i));
        expected.append(static_cast<char>(i));
    }
    const QByteArray snapshot = w.bytes();
    EXPECT_EQ(snapshot, expected);
    w.writeBytes(QByteArray(5000, 'x'));
    w.writeInt32(7);
    EXPECT_EQ(snapshot, expected);
    EXPECT_EQ(w.size(), 3000 + 5000 + 4);
    EXPECT_EQ(w.bytes().left(3000), expected);

    QByteArray room = w.take();
    EXPECT_EQ(room.size(), 8004);
    EXPECT_EQ(w.size(), 0);
    ByteWriter again(std::move(room));
    EXPECT_EQ(again.size(), 0);
    again.writeUInt16(0x4241);
    EXPECT_EQ(again.bytes(), QByteArray("AB"));
}

// A writer with a sink hands its bytes on in order, in pieces no larger than
// its room or its largest single write, and keeps nothing back after flush.
TEST(ByteReaderWriter, ASinkReceivesEveryByteInOrderPieceByPiece)
{
    QByteArray received;
    std::vector<qint64> pieces;
    ByteWriter w(QByteArray(), 64, [&](const char *data, qint64 count) {
        received.append(data, count);
        pieces.push_back(count);
    });
    QByteArray expected;
    for (int i = 0; i < 100; ++i) {
        w.writeInt32(i);
        expected.append(QByteArray::fromRawData(reinterpret_cast<const char *>(&i), 4));
        if (i % 10 == 0) {
            const QByteArray text(i + 1, static_cast<char>('a' + i % 26));
            w.writeBytes(text);
            expected.append(text);
        }
    }
    w.flush();
    EXPECT_EQ(received, expected);
    EXPECT_EQ(w.size(), 0);
    EXPECT_GT(pieces.size(), 10u);
    for (qint64 piece : pieces)
        EXPECT_LE(piece, 91);

    // A sink that refuses stops the write that needed it.
    ByteWriter refusing(QByteArray(), 8, [](const char *, qint64) { throw std::runtime_error("full"); });
    refusing.writeInt32(1);
    refusing.writeInt32(2);
    EXPECT_THROW(refusing.writeInt32(3), std::runtime_error);
}
