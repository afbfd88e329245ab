#include "AppError.h"
#include "ImageSurface.h"
#include "PictureProbe.h"
#include "ProcessReads.h"
#include "TestEnvironment.h"
#include "TestPictures.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

TEST(PictureProbe, RefusesAFileOfGigabytesFromItsStartOnEveryRoadOfTheSurface)
{
    TestFolder dir;
    for (const TestPictures::HugeFile &huge : TestPictures::hugeFiles()) {
        SCOPED_TRACE(huge.what);
        const QString path = TestPictures::sparseFile(dir.file(QString::fromLatin1(huge.name)), huge.head);
        ASSERT_FALSE(path.isEmpty());
        const ReadCounter reads;

        QFile file(path);
        EXPECT_EQ(PictureProbe::judgeFile(file).error, huge.error);
        ImageSurface surface;
        surface.LoadPath(path);
        EXPECT_EQ(surface.FXError(), huge.error);
        EXPECT_TRUE(surface.isEmpty());

        EXPECT_LT(reads.bytesRead(), BoundedReading);
    }
}

TEST(PictureProbe, TellsFormatSizeAndTurnAndLetsThroughAJpegItsPixelsCouldFill)
{
    TestFolder dir;
    // Stored 40 x 30, standing upright 30 x 40 (orientation 6: a quarter turn).
    const QByteArray turned = TestPictures::jpegWithOrientation(TestPictures::photo(40, 30), 6);
    // As large as 40 x 30 pixels could fill, with room for what a JPEG tells
    // of itself; one byte more is damage.
    const qint64 mostBytes = 40 * 30 * 16 + 16 * 1024 * 1024;
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    ASSERT_TRUE(TestPictures::photo(7, 5).save(&png, "PNG"));
    struct Case
    {
        const char *what;
        QString path;
        int error;
        QByteArray format;
        QSize size;
        QSize upright;
    };
    const Case cases[] = {
        {"a turned photo", dir.write(QStringLiteral("girata.jpg"), turned), 0, "jpeg", {40, 30}, {30, 40}},
        {"a PNG", dir.write(QStringLiteral("p.png"), png.data()), 0, "png", {7, 5}, {7, 5}},
        {"a photo with all the room it may have", TestPictures::sparseFile(dir.file("piena.jpg"), turned, mostBytes),
         0, "jpeg", {40, 30}, {30, 40}},
        {"a photo with a byte more", TestPictures::sparseFile(dir.file("oltre.jpg"), turned, mostBytes + 1),
         AppError::InvalidPicture, {}, {}, {}},
        {"a missing file", dir.file(QStringLiteral("sparita.png")), AppError::FileNotFound, {}, {}, {}},
        {"a folder", dir.path(), AppError::PathFileAccessError, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(c.path);
        const PictureHeader header = PictureProbe::judgeFile(file);
        EXPECT_EQ(header.error, c.error);
        EXPECT_EQ(header.format, c.format);
        EXPECT_EQ(header.size, c.size);
        EXPECT_EQ(header.uprightSize(), c.upright);
        if (header.accepted()) {
            EXPECT_EQ(file.pos(), 0) << "the reading that follows starts at the beginning";
        }
    }
}
