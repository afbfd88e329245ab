#include "AppError.h"
#include "ImageMagick.h"
#include "ImageSurface.h"
#include "PictureProbe.h"
#include "ProcessReads.h"
#include "TestEnvironment.h"
#include "TestPictures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Noise, what compresses least, as a netpbm file ImageMagick reads: depth
// channels (3 colour, 4 with alpha) of random samples of bytes bytes each.
QByteArray noisePam(int width, int height, int depth, int bytes = 1)
{
    QByteArray pam = QStringLiteral("P7\nWIDTH %1\nHEIGHT %2\nDEPTH %3\nMAXVAL %4\nTUPLTYPE %5\nENDHDR\n")
                         .arg(width)
                         .arg(height)
                         .arg(depth)
                         .arg(bytes == 1 ? 255 : 65535)
                         .arg(depth == 4 ? QStringLiteral("RGB_ALPHA") : QStringLiteral("RGB"))
                         .toLatin1();
    QByteArray samples(qsizetype(width) * height * depth * bytes, Qt::Uninitialized);
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32 *>(samples.data()), samples.size() / int(sizeof(quint32)));
    return pam + samples;
}

// Grey noise, whose 256 levels a GIF holds without reducing them.
QImage greyNoise(int width, int height)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    QRandomGenerator random(11);
    for (int y = 0; y < height; ++y)
        random.fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), width / int(sizeof(quint32)));
    return image;
}

// ImageMagick's convert from a noise file to out with the settings given.
QString converted(const TestFolder &dir, const QByteArray &noise, const QStringList &settings, const QString &out)
{
    const QString in = dir.write(QStringLiteral("rumore.pam"), noise);
    const ProcessRunner::Outcome outcome =
        ImageMagick::run(QStringLiteral("convert"), QStringList{in} + settings + QStringList{dir.file(out)});
    EXPECT_TRUE(outcome.succeeded()) << outcome.err.constData();
    return dir.file(out);
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray body = type + data;
    // The CRC-32 of PNG's chunks.
    quint32 crc = 0xFFFFFFFF;
    for (const char c : body) {
        crc ^= uchar(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    QByteArray sum(4, '\0');
    qToBigEndian<quint32>(~crc, sum.data());
    return chunk + body + sum;
}

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(value, bytes.data());
    return bytes;
}

// An animated PNG of frames frames of picture, each as Qt's writer stores
// it uncompressed, as an animation's editor writes one.
QByteArray animatedPng(const QImage &picture, int frames)
{
    QByteArray still;
    QBuffer buffer(&still);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(100);
    EXPECT_TRUE(writer.write(picture));
    // Signature and header, then the data chunks, then the end.
    const qsizetype data = still.indexOf("IDAT") - 4;
    const qsizetype end = still.indexOf("IEND") - 4;
    QByteArray compressed;
    for (qsizetype at = data; at < end;) {
        const quint32 length = qFromBigEndian<quint32>(still.constData() + at);
        compressed += still.mid(at + 8, length);
        at += 12 + length;
    }
    quint32 sequence = 0;
    const auto control = [&] {
        return pngChunk("fcTL", bigEndian32(sequence++) + bigEndian32(picture.width()) + bigEndian32(picture.height())
                                    + QByteArray(8, '\0') + QByteArray("\0\1\0\12\0\0", 6));
    };
    QByteArray png = still.left(data) + pngChunk("acTL", bigEndian32(frames) + bigEndian32(0)) + control()
                     + still.mid(data, end - data);
    for (int frame = 1; frame < frames; ++frame) {
        png += control();
        png += pngChunk("fdAT", bigEndian32(sequence++) + compressed);
    }
    return png + still.mid(end);
}

} // namespace

TEST(PictureProbe, RefusesAFileOfGigabytesFromItsStartOnEveryRoadOfTheSurface)
{
    TestFolder dir;
    for (const TestPictures::HugeFile &file : TestPictures::everyHugeFile()) {
        SCOPED_TRACE(file.what);
        const QString path = TestPictures::sparseFile(dir.file(QString::fromLatin1(file.name)), file.head);
        ASSERT_FALSE(path.isEmpty());
        const ReadCounter reads;

        QFile opened(path);
        EXPECT_EQ(PictureProbe::judgeFile(opened).error, file.error);
        ImageSurface surface;
        surface.LoadPath(path);
        EXPECT_EQ(surface.FXError(), file.error);
        EXPECT_TRUE(surface.isEmpty());

        EXPECT_LT(reads.bytesRead(), BoundedReading);
    }
}

TEST(PictureProbe, TakesEachPaddedPictureWithoutItsPadding)
{
    TestFolder dir;
    std::vector<TestPictures::HugeFile> padded = TestPictures::paddedPictures();
    padded.push_back(TestPictures::paddedPicture("a PNG", "png", "riempita.png"));
    padded.push_back(TestPictures::paddedPicture("a GIF", "gif", "riempita.gif"));
    for (const TestPictures::HugeFile &picture : padded) {
        SCOPED_TRACE(picture.what);
        QFile alone(dir.write(QString::fromLatin1(picture.name), picture.head));
        const PictureHeader header = PictureProbe::judgeFile(alone);
        EXPECT_TRUE(header.accepted()) << header.error;
        EXPECT_EQ(header.size, QSize(10, 10));
    }
}

TEST(PictureProbe, TellsFormatSizeAndTurnAndLetsThroughAJpegItsPixelsCouldFill)
{
    TestFolder dir;
    // Stored 40 x 30, standing upright 30 x 40 (orientation 6: a quarter turn).
    const QByteArray turned = TestPictures::jpegWithOrientation(TestPictures::photo(40, 30), 6);
    // As large as 40 x 30 pixels could fill, in whole blocks of 16 x 16 (48
    // x 32) at eight bytes each, with room for what a JPEG tells of itself;
    // one byte more is damage.
    const qint64 mostBytes = 48 * 32 * 8 + 1 + 16 * 1024 * 1024;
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
        // Its camera data before its frame pass the first megabyte.
        {"a turned photo telling much of itself", dir.write("profilo.jpg", TestPictures::withProfileSegments(turned, 20)),
         0, "jpeg", {40, 30}, {30, 40}},
        {"a photo telling more than the room before its frame",
         dir.write("troppo.jpg", TestPictures::withProfileSegments(turned, 260)), AppError::InvalidPicture, {}, {}, {}},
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

TEST(PictureProbe, LetsThroughTheLargestRealFileOfEachFormatAndItsPixelsLoad)
{
    TestFolder dir;
    struct Case
    {
        const char *what;
        std::function<QString()> write;
        QSize size;
    };
    // Each larger than the room a file has besides its pixels (16 MB), so
    // that its pixels, and an animation's frames, must make up the rest.
    const Case cases[] = {
        {"a CMYK photo of noise at quality 100, a colour profile of 2.6 MB before its frame",
         [&] {
             const QString jpeg = converted(dir, noisePam(1800, 1600, 3),
                                            {"-colorspace", "CMYK", "-quality", "100", "-sampling-factor", "1x1",
                                             "-define", "jpeg:optimize-coding=false"},
                                            "cmyk.jpg");
             return dir.write("cmyk-profilo.jpg", TestPictures::withProfileSegments(dir.read("cmyk.jpg"), 40));
         },
         {1800, 1600}},
        {"an interlaced PNG of 16 bits a channel with alpha, uncompressed, with text",
         [&] {
             return converted(dir, noisePam(1450, 1450, 4, 2),
                              {"-interlace", "PNG", "-define", "png:compression-level=0", "-set",
                               "comment", "Un commento", "-set", "Title", "Rumore"},
                              "rumore.png");
         },
         {1450, 1450}},
        {"an animated PNG of four frames like that, uncompressed",
         [&] {
             QImage frame(1000, 1000, QImage::Format_RGBA64);
             QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(frame.bits()),
                                           int(frame.sizeInBytes() / sizeof(quint32)));
             return dir.write("animata.png", animatedPng(frame, 4));
         },
         {1000, 1000}},
        {"a GIF of 150 frames of noise",
         [&] { return dir.write("animata.gif", TestPictures::animatedGif(greyNoise(400, 300), 150)); },
         {400, 300}},
        {"an uncompressed BMP of 32 bits a pixel",
         [&] {
             return converted(dir, noisePam(2100, 2100, 4), {"-define", "bmp:format=bmp4"}, "rumore.bmp");
         },
         {2100, 2100}},
        {"a lossless WebP with alpha",
         [&] {
             return converted(dir, noisePam(2100, 2100, 4),
                              {"-define", "webp:lossless=true", "-define", "webp:method=0"}, "rumore.webp");
         },
         {2100, 2100}},
        {"an animated lossless WebP of eight frames",
         [&] {
             const QString frame = converted(dir, noisePam(800, 800, 4), {}, "fotogramma.png");
             const ProcessRunner::Outcome outcome = ImageMagick::run(
                 QStringLiteral("convert"), {"-delay", "10", frame, frame, frame, frame, frame, frame, frame, frame,
                                             "-define", "webp:lossless=true", "-define", "webp:method=0",
                                             dir.file("animata.webp")});
             EXPECT_TRUE(outcome.succeeded()) << outcome.err.constData();
             return dir.file("animata.webp");
         },
         {800, 800}},
        {"a plain PPM of 16 bits a channel",
         [&] {
             return converted(dir, noisePam(1000, 1000, 3, 2), {"-compress", "none"}, "rumore.ppm");
         },
         {1000, 1000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.write();
        ASSERT_GT(QFileInfo(path).size(), 16 * 1024 * 1024);
        QFile file(path);
        const PictureHeader header = PictureProbe::judgeFile(file);
        EXPECT_TRUE(header.accepted()) << header.error;
        EXPECT_EQ(header.size, c.size);
        ImageSurface surface;
        surface.LoadPath(path);
        EXPECT_EQ(surface.FXError(), 0);
        EXPECT_EQ(QSize(surface.PictureWidth(), surface.PictureHeight()), c.size);
        QFile::remove(path);
    }
}

TEST(PictureProbe, RefusesTheFormatsQtReadsThatNoPixelsBound)
{
    TestFolder dir;
    const QImage small = TestPictures::photo(10, 10);
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QByteArray format;
    };
    const Case cases[] = {
        {"a drawing", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>", "svg"},
        {"a TIFF", TestPictures::encoded(small, "tiff"), "tiff"},
        {"Apple's icons", TestPictures::encoded(small, "icns"), "icns"},
        {"an MNG", QByteArray("\x8AMNG\r\n\x1A\n", 8), "mng"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ASSERT_EQ(QImageReader(&buffer).format(), c.format) << "Qt reads it";
        EXPECT_EQ(PictureProbe::judge(buffer).error, AppError::InvalidPicture);
    }
}
