#include "Cp1252.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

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
    bool ok = false;
    EXPECT_EQ(Cp1252::encode(Cp1252::decode(bytes), &ok), bytes);
    EXPECT_TRUE(ok);
}

// iconv is the independent reference for the 251 defined bytes; the five
// undefined ones map to the C1 code point of the same value.
TEST(Cp1252, AgreesWithIconv)
{
    const QString ours = Cp1252::decode(allBytes());
    for (int b = 0; b < 256; ++b) {
        QProcess iconv;
        iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1252"),
                                              QStringLiteral("-t"), QStringLiteral("UTF-8")});
        ASSERT_TRUE(iconv.waitForStarted());
        iconv.write(QByteArray(1, static_cast<char>(b)));
        iconv.closeWriteChannel();
        iconv.waitForFinished();
        const QString reference = QString::fromUtf8(iconv.readAllStandardOutput());
        if (iconv.exitCode() != 0 || reference.isEmpty()) {
            EXPECT_TRUE(b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) << b;
            EXPECT_EQ(ours.at(b).unicode(), b);
        } else {
            EXPECT_EQ(ours.at(b), reference.at(0)) << b;
        }
    }
}

TEST(Cp1252, UnmappableCharactersAreReported)
{
    bool ok = true;
    EXPECT_EQ(Cp1252::encode(QStringLiteral("a\u4e2db"), &ok), QByteArray("a?b"));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Cp1252::canEncode(QStringLiteral("\u4e2d")));
    EXPECT_TRUE(Cp1252::canEncode(QStringLiteral("€ àèìòù")));
    EXPECT_EQ(Cp1252::encode(QStringLiteral("€")), QByteArray("\x80"));
}
