/*
 * Checks what PictureProbe makes of a file: whether it accepts it, and which format, size and
 * orientation it reports in a PictureHeader. The helpers build files byte by byte, or have Qt and
 * ImageMagick write them, so that a header can announce something the rest of the file does not
 * hold. Some tests pad such files to gigabytes and expect a refusal after a bounded number of
 * bytes read, counted by a ReadCounter. Others make large but genuine files and expect them to be
 * accepted, and in two of the tests to load into an ImageSurface as well.
 */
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

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Noise, what compresses least, as a netpbm file ImageMagick reads: depth
// channels (3 colour, 4 with alpha) of random samples of bytes bytes each.
QByteArray noisePam(int width, int height, int depth, int bytes = 1)
{
    // The largest sample value decides how wide a sample is: up to 255 it takes one byte, above
    // that two. With 255 and 65535 whatever random bytes follow are valid samples.
    QByteArray pam = QStringLiteral("P7\nWIDTH %1\nHEIGHT %2\nDEPTH %3\nMAXVAL %4\nTUPLTYPE %5\nENDHDR\n")
                         .arg(width)
                         .arg(height)
                         .arg(depth)
                         .arg(bytes == 1 ? 255 : 65535)
                         .arg(depth == 4 ? QStringLiteral("RGB_ALPHA") : QStringLiteral("RGB"))
                         .toLatin1();
    // The width is widened before multiplying, so the product is not worked out in int. The buffer
    // starts uninitialised and is filled in words of four bytes, so its size must be a multiple of
    // four, or up to three bytes at the end would stay unset.
    QByteArray samples(qsizetype(width) * height * depth * bytes, Qt::Uninitialized);
    // A fixed seed gives the same noise at each run, and with it files of the same size, on which
    // the tests of large files depend.
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32 *>(samples.data()), samples.size() / int(sizeof(quint32)));
    return pam + samples;
}

// Grey noise, whose 256 levels a GIF holds without reducing them.
QImage greyNoise(int width, int height)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    QRandomGenerator random(11);
    // Filled row by row because QImage may pad its rows. The width has to be a multiple of four,
    // as the 400 used below is, for the words to cover a whole row.
    for (int y = 0; y < height; ++y)
        random.fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), width / int(sizeof(quint32)));
    return image;
}

// ImageMagick's convert from a noise file to out with the settings given.
QString converted(const TestFolder &dir, const QByteArray &noise, const QStringList &settings, const QString &out)
{
    // The noise goes to the same name at each call and is overwritten by the next; what stays is
    // the file named by out.
    const QString in = dir.write(QStringLiteral("rumore.pam"), noise);
    const ProcessRunner::Outcome outcome =
        ImageMagick::run(QStringLiteral("convert"), QStringList{in} + settings + QStringList{dir.file(out)});
    // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. The path
    // is returned even after a failure, and the caller's own checks then fail on it.
    EXPECT_TRUE(outcome.succeeded()) << outcome.err.constData();
    return dir.file(out);
}

// A PNG chunk is the length of its data, a type of four letters, the data and a checksum. The
// length leaves out the type and the checksum, while the checksum covers the type and the data but
// not the length.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray body = type + data;
    // The CRC-32 of PNG's chunks.
    quint32 crc = 0xFFFFFFFF;
    // Works through the bytes from their lowest bit up. The register starts with all bits set and
    // is inverted when written out below, as PNG asks.
    for (const char c : body) {
        crc ^= uchar(c);
        // The bracket 0u - (crc & 1) is all ones when the lowest bit is set and zero when it is
        // not, so the polynomial is applied or left out without a branch.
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
    // A chunk's type stands four bytes into it, after the length, so going back four gives the
    // start of the chunk.
    const qsizetype end = still.indexOf("IEND") - 4;
    QByteArray compressed;
    // Joins the data of the picture's chunks, which together form one compressed stream, so that
    // later frames can carry it in a single chunk. A chunk of n bytes of data takes 12 + n: four
    // each for the length, type and checksum.
    for (qsizetype at = data; at < end;) {
        const quint32 length = qFromBigEndian<quint32>(still.constData() + at);
        compressed += still.mid(at + 8, length);
        at += 12 + length;
    }
    // Control and data chunks of the later frames share one count. With two frames the first
    // control chunk gets 0, the second 1 and the second frame's data 2.
    quint32 sequence = 0;
    // Describes a frame that covers the whole picture: the eight zero bytes put it at offset (0,
    // 0), and the six after them give a delay of 1/10 second with plain disposal and blending. The
    // length is passed along because the bytes contain zeros, at which a plain string would end.
    const auto control = [&] {
        return pngChunk("fcTL", bigEndian32(sequence++) + bigEndian32(picture.width()) + bigEndian32(picture.height())
                                    + QByteArray(8, '\0') + QByteArray("\0\1\0\12\0\0", 6));
    };
    QByteArray png = still.left(data) + pngChunk("acTL", bigEndian32(frames) + bigEndian32(0)) + control()
                     + still.mid(data, end - data);
    // Starts at 1, since the first frame is the still picture's own data, placed above right after
    // its control chunk.
    for (int frame = 1; frame < frames; ++frame) {
        png += control();
        png += pngChunk("fdAT", bigEndian32(sequence++) + compressed);
    }
    return png + still.mid(end);
}

QByteArray littleEndian16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian<quint16>(value, bytes.data());
    return bytes;
}

QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(value, bytes.data());
    return bytes;
}

// A 10 x 10 PNG whose animation chunk announces 2^31 - 1 frames of it.
QByteArray pngAnnouncingFrames()
{
    const QByteArray png = TestPictures::encoded(TestPictures::photo(10, 10), "png");
    const qsizetype data = png.indexOf("IDAT") - 4;
    // The added chunk is well formed, with a right checksum, and stands before the picture data
    // where the format wants it. Only the number in it is out of proportion, as no further frames
    // follow.
    return png.left(data) + pngChunk("acTL", bigEndian32(0x7FFFFFFF) + bigEndian32(0)) + png.mid(data);
}

// A 10 x 10 icon whose directory lists 65,535 icons: the first, and empty
// entries.
QByteArray iconListingMoreThanItHolds()
{
    // The largest number the directory's 16-bit count can hold.
    constexpr int Listed = 65535;
    constexpr int EntryBytes = 16;
    QByteArray icon = TestPictures::encoded(TestPictures::photo(10, 10), "ico");
    // The count stands at byte 4 of the header. The first entry begins at byte 6 and keeps its
    // picture's offset 12 bytes in, at byte 18.
    qToLittleEndian<quint16>(Listed, icon.data() + 4);
    // The picture moves back by the empty entries put before it, 16 * 65,534 = 1,048,544 bytes.
    // The directory then ends at byte 1,048,566, just short of a full megabyte of 1,048,576.
    const quint32 picture = qFromLittleEndian<quint32>(icon.constData() + 18) + EntryBytes * (Listed - 1);
    qToLittleEndian<quint32>(picture, icon.data() + 18);
    return icon.left(22) + QByteArray(EntryBytes * (Listed - 1), '\0') + icon.mid(22);
}

// A GIF of 80 frames, each declaring 8000 x 8000 pixels and holding three
// bytes of data.
QByteArray gifOfEmptyFrames()
{
    // After the size of the screen, 0x80 says that a table of two colours follows, the six bytes
    // of black and white.
    QByteArray gif = "GIF89a" + littleEndian16(8000) + littleEndian16(8000) + QByteArray("\x80\x00\x00", 3)
                     + QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6);
    for (int frame = 0; frame < 80; ++frame) {
        // A frame takes ten bytes of descriptor and six of data, so the whole file is 19 + 80 * 16
        // + 1 = 1300 bytes, though its frames declare 64 million pixels each.
        gif += ',' + littleEndian16(0) + littleEndian16(0) + littleEndian16(8000) + littleEndian16(8000) + '\0';
        // The size of the first code, a block of three bytes, and the zero that ends the frame's
        // blocks.
        gif += QByteArray("\x02\x03\x84\x01\x05\x00", 6);
    }
    return gif + ';';
}

// A BMP header for 8000 x 8000 pixels of one bit: 8 MB of pixels.
QByteArray bmpHeaderOfOneBit()
{
    // The file header, the information header and a palette of two colours of four bytes each, 62
    // bytes together.
    constexpr quint32 PixelsAt = 14 + 40 + 8;
    // A row of 8000 pixels at one bit is 1000 bytes, already a multiple of four, so BMP adds no
    // padding to it.
    constexpr quint32 PixelBytes = 1000 * 8000;
    // Returns the 62 bytes before the pixels and none of the pixels, so in the padded file the
    // zeros have to stand in for them.
    return "BM" + littleEndian32(PixelsAt + PixelBytes) + littleEndian32(0) + littleEndian32(PixelsAt)
           + littleEndian32(40) + littleEndian32(8000) + littleEndian32(8000) + littleEndian16(1) + littleEndian16(1)
           + littleEndian32(0) + littleEndian32(PixelBytes) + littleEndian32(2835) + littleEndian32(2835)
           + littleEndian32(2) + littleEndian32(0) + QByteArray("\0\0\0\0\xFF\xFF\xFF\0", 8);
}

// A 10 x 10 JPEG whose frame header declares 8000 x 8000 pixels, up to the
// end of its image.
QByteArray jpegDeclaringMore()
{
    QByteArray jpeg = TestPictures::encoded(TestPictures::photo(10, 10), "jpeg");
    // FF C0 marks the frame header of a baseline JPEG. Two bytes of marker, two of length and one
    // of precision come before the height, which is therefore at 5, and the width at 7.
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    qToBigEndian<quint16>(8000, jpeg.data() + frame + 5);
    qToBigEndian<quint16>(8000, jpeg.data() + frame + 7);
    return jpeg;
}

// A 10 x 10 WebP on a canvas its extended header declares 8000 x 8000.
QByteArray webpOnALargerCanvas()
{
    const QByteArray still = TestPictures::encoded(TestPictures::photo(10, 10), "webp");
    // The extended header holds ten bytes: four of flags and reserved bits, then width and height
    // less one in three bytes each.
    QByteArray canvas = "VP8X" + littleEndian32(10) + QByteArray(4, '\0');
    // Taking three of the four little-endian bytes drops the highest, which is zero for 7999.
    for (int side = 0; side < 2; ++side)
        canvas += littleEndian32(8000 - 1).left(3);
    // The still's first 12 bytes are its own RIFF header and format name; the header is written
    // anew here because the length has changed. That length counts from the name WEBP on and
    // leaves out the eight bytes before it.
    const QByteArray chunks = "WEBP" + canvas + still.mid(12);
    return "RIFF" + littleEndian32(quint32(chunks.size())) + chunks;
}

// An icon of a picture in each of sizes, as Qt writes each alone, one after
// another; its directory lists them in that order, or the other way round.
QByteArray iconOfSizes(const QList<int> &sizes, bool listedBackwards = false)
{
    constexpr int HeaderBytes = 6;
    constexpr int EntryBytes = 16;
    QList<QByteArray> entries;
    QByteArray pictures;
    for (const int size : sizes) {
        const QByteArray alone = TestPictures::encoded(TestPictures::photo(size, size), "ico");
        QByteArray entry = alone.mid(HeaderBytes, EntryBytes);
        // The pictures start after the whole directory. With three sizes the first lies at 6 + 16
        // * 3 = 54, and the others follow by the lengths of those before them.
        const quint32 offset = HeaderBytes + EntryBytes * sizes.size() + pictures.size();
        qToLittleEndian<quint32>(offset, entry.data() + 12);
        entries.push_back(entry);
        pictures += alone.mid(HeaderBytes + EntryBytes);
    }
    // Turns round the directory but not the pictures. Each entry carries its own offset, so it
    // still points at the right one.
    if (listedBackwards)
        std::reverse(entries.begin(), entries.end());
    return littleEndian16(0) + littleEndian16(1) + littleEndian16(quint16(sizes.size())) + entries.join() + pictures;
}

// A file the probe takes, followed by padding up to size: that much more
// than its start accounts for, which its announcements alone would let
// through.
struct PaddedAnnouncement
{
    const char *what;
    const char *name;
    QByteArray head;
    qint64 size;
};

// The sizes are chosen to exceed what the announced pixels could take up. The PGM's 64 million
// bytes fall short of 200 MB. The plain PPM's 192 million samples at four characters make 768
// million bytes, under 1024 MB. The XBM's 8 million values at six characters make 48 million, just
// under the 52.4 million of its 50 MB.
std::vector<PaddedAnnouncement> paddedAnnouncements()
{
    constexpr qint64 Megabyte = 1024 * 1024;
    const QByteArray plainPpm = "P3\n8000 8000\n255\n0 0 0 255 255 255\n";
    return {
        {"a 10 x 10 PNG announcing 2^31 - 1 frames", "fotogrammi.png", pngAnnouncingFrames(),
         TestPictures::SixGigabytes},
        {"an icon listing 65,535 icons and holding one", "icone.ico", iconListingMoreThanItHolds(),
         TestPictures::SixGigabytes},
        {"a GIF of 80 frames of 8000 x 8000 pixels with three bytes each", "vuota.gif", gifOfEmptyFrames(),
         TestPictures::SixGigabytes},
        {"a BMP of 8000 x 8000 pixels of one bit", "bit.bmp", bmpHeaderOfOneBit(), 200 * Megabyte},
        {"a 10 x 10 JPEG declaring 8000 x 8000 pixels", "dichiarata.jpg", jpegDeclaringMore(), 200 * Megabyte},
        {"a 10 x 10 WebP on a canvas of 8000 x 8000", "tela.webp", webpOnALargerCanvas(), 200 * Megabyte},
        {"a PGM of 8000 x 8000 pixels", "grigia.pgm", "P5\n8000 8000\n255\n", 200 * Megabyte},
        {"a plain PPM of 8000 x 8000 pixels holding two", "testo.ppm", plainPpm, 1024 * Megabyte},
        {"an XBM of 8000 x 8000 pixels holding eight",
         "testo.xbm",
         "#define a_width 8000\n#define a_height 8000\nstatic char a_bits[] = {\n0x00, };\n",
         50 * Megabyte},
        {"an XPM of 8000 x 8000 pixels holding one",
         "testo.xpm",
         "/* XPM */\nstatic char *a[] = {\n\"8000 8000 1 1\",\n\"a c #000000\",\n\"a\"};\n",
         1024 * Megabyte},
    };
}

} // namespace

// First shows that Qt recognises the format and size from the same opening bytes, so a refusal by
// the probe is due to the padding and not to a start that no reader would take.
TEST(PictureProbe, RefusesPaddingAfterWhatAFilesStructureAccountsForWhateverItsStartAnnounces)
{
    TestFolder dir;
    for (const PaddedAnnouncement &padded : paddedAnnouncements()) {
        SCOPED_TRACE(padded.what);
        const QString path = TestPictures::sparseFile(dir.file(QString::fromLatin1(padded.name)), padded.head, padded.size);
        ASSERT_FALSE(path.isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QBuffer start;
        // Must come before the buffer is opened, because setData has no effect on an open QBuffer.
        start.setData(file.read(PictureProbe::LookBytes));
        start.open(QIODevice::ReadOnly);
        QImageReader qt(&start);
        EXPECT_FALSE(qt.format().isEmpty()) << "a picture Qt takes";
        EXPECT_TRUE(qt.size().isValid());
        // The file was opened here for Qt's sake. judgeFile is given it closed, as it is elsewhere
        // in these tests.
        file.close();
        // Made after Qt's look at the file, so that what was read for it is not counted against
        // the probe.
        const ReadCounter reads;
        EXPECT_EQ(PictureProbe::judgeFile(file).error, AppError::InvalidPicture);
        EXPECT_LT(reads.bytesRead(), PictureProbe::LookBytes + 256 * 1024) << "its first megabyte, no more";
    }
}

// The counterpart of the test above: files whose length their structure does explain, or which
// carry a small remainder after their end, must pass with the size they declare.
TEST(PictureProbe, LetsThroughHonestFilesAndTheLittleToolsLeaveAfterTheirEnd)
{
    TestFolder dir;
    QImage grey(8000, 8000, QImage::Format_Grayscale8);
    // One byte a pixel and rows of 8000 bytes, which need no padding, so the words cover exactly
    // the 64 million bytes.
    QRandomGenerator(5).fillRange(reinterpret_cast<quint32 *>(grey.bits()), int(grey.sizeInBytes() / sizeof(quint32)));
    const QByteArray png = TestPictures::encoded(TestPictures::photo(30, 20), "png");
    const QByteArray jpeg = TestPictures::encoded(TestPictures::photo(30, 20), "jpeg");
    struct Case
    {
        const char *what;
        // A function and not a path, so that a file is made when its row comes up and not while
        // the table is being built.
        std::function<QString()> write;
        QSize size;
    };
    // For the icon of three pictures the size expected is that of the one listed first, 16 x 16,
    // and not that of the largest.
    const Case cases[] = {
        {"an animated GIF of twelve frames",
         [&] { return dir.write("animata.gif", TestPictures::animatedGif(TestPictures::photo(30, 20), 12)); },
         {30, 20}},
        // Every browser shows it, passing over what follows its end.
        {"a PNG with a few bytes after its end", [&] { return dir.write("coda.png", png + QByteArray("\r\n\0\0coda\x1A", 10)); },
         {30, 20}},
        {"a photo and a phone's motion clip after it",
         [&] {
             // The length is given for the first four bytes because three of them are zero, and a
             // plain string literal would end at the first.
             const QByteArray clip = QByteArray("\0\0\0\x18", 4) + "ftypmp42" + QByteArray(5'000'000, '\x42');
             return dir.write("movimento.jpg", jpeg + clip);
         },
         {30, 20}},
        {"a photo of 64 megapixels",
         [&] {
             const QString path = dir.file("64mp.jpg");
             EXPECT_TRUE(grey.save(path, "JPEG", 80));
             return path;
         },
         {8000, 8000}},
        {"an icon of three pictures", [&] { return dir.write("tre.ico", iconOfSizes({16, 32, 48})); }, {16, 16}},
        // A whole WebP of the last frame after the animation.
        {"an animated WebP as ImageMagick 6 writes it",
         [&] {
             const ProcessRunner::Outcome outcome = ImageMagick::run(
                 QStringLiteral("convert"), {"-size", "30x20", "xc:red", "xc:blue", "xc:green", "-delay", "10",
                                             "-define", "webp:lossless=true", dir.file("animata.webp")});
             EXPECT_TRUE(outcome.succeeded()) << outcome.err.constData();
             return dir.file("animata.webp");
         },
         {30, 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(c.write());
        const PictureHeader header = PictureProbe::judgeFile(file);
        EXPECT_TRUE(header.accepted()) << header.error;
        EXPECT_EQ(header.size, c.size);
    }
}

// Spoils one length at a time in a good animated cursor, the frame's or the whole file's, and
// expects the probe to refuse the result without reading far into the zeros after it.
TEST(PictureProbe, JudgesAPointersFileAnAnimatedCursorByItsIconsUpToItsRiffLength)
{
    TestFolder dir;
    QByteArray cursor = TestPictures::encoded(TestPictures::photo(32, 32), "ico");
    // A cursor is an icon file of type 2.
    cursor[2] = 2;
    const QByteArray animated = TestPictures::animatedCursor({cursor, cursor, cursor});
    // The first frame's chunk claiming 2 GB.
    QByteArray longFrame = animated;
    // A chunk's length follows its name of four letters. The search finds the first frame, and the
    // other two keep their true lengths.
    const qsizetype frame = longFrame.indexOf("icon");
    qToLittleEndian<quint32>(0x7FFFFFFF, longFrame.data() + frame + 4);
    // The length of the whole stands at byte 4. 0xFFFFFFF0 is 16 short of 4 GB, so the header
    // accounts for most of the 6 GB file while the frames account for very little.
    QByteArray endlessRiff = animated;
    qToLittleEndian<quint32>(0xFFFFFFF0, endlessRiff.data() + 4);
    // A frame as long as a real cursor but all zeros: the chunks are in order, and the frame's
    // content alone is at fault.
    const QByteArray blankFrames = TestPictures::animatedCursor({QByteArray(cursor.size(), '\0')});
    constexpr qint64 Megabyte = 1024 * 1024;
    struct Case
    {
        const char *what;
        const char *name;
        QByteArray head;
        qint64 size; // 0: as long as head
        int error;
        const char *format;
    };
    // The file for the frame claiming 2 GB is 4097 bytes longer than the 2^31 - 1 claimed. The
    // claim thus does not simply run past the end of the file and has to be refused on other
    // grounds.
    const Case cases[] = {
        // Qt names the format of cursors as that of icons.
        {"a cursor", "freccia.cur", cursor, 0, 0, "ico"},
        {"a PNG", "freccia.png", TestPictures::encoded(TestPictures::photo(32, 32), "png"), 0, 0, "png"},
        {"an animated cursor of three frames", "animata.ani", animated, 0, 0, PictureProbe::AnimatedCursorFormat},
        {"an animated cursor, then zeros", "riempita.ani", animated, TestPictures::SixGigabytes,
         AppError::InvalidPicture, ""},
        {"an animated cursor whose RIFF header announces 4 GB, then zeros", "annunciata.ani", endlessRiff,
         TestPictures::SixGigabytes, AppError::InvalidPicture, ""},
        {"an animated cursor whose first frame claims 2 GB", "lunga.ani", longFrame, 2048 * Megabyte + 4096,
         AppError::InvalidPicture, ""},
        {"an animated cursor whose frames hold no icon", "vuota.ani", blankFrames, 0, AppError::InvalidPicture, ""},
        {"a PNG, then zeros", "riempita.png", TestPictures::encoded(TestPictures::photo(32, 32), "png"),
         TestPictures::SixGigabytes, AppError::InvalidPicture, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString::fromLatin1(c.name);
        // A size of zero writes the bytes as they are; with another the file is extended to that
        // length after them.
        const QString path = c.size == 0 ? dir.write(name, c.head) : TestPictures::sparseFile(dir.file(name), c.head, c.size);
        ASSERT_FALSE(path.isEmpty());
        const ReadCounter reads;
        QFile file(path);
        const PictureHeader header = PictureProbe::judgePointerFile(file);
        EXPECT_EQ(header.error, c.error);
        EXPECT_EQ(header.format, QByteArray(c.format));
        EXPECT_LT(reads.bytesRead(), PictureProbe::LookBytes + 256 * 1024);
    }
}

// Takes two ways to the same file, judgeFile directly and LoadPath of a surface, and expects the
// same error number from both.
TEST(PictureProbe, RefusesAFileOfGigabytesFromItsStartOnEveryRoadOfTheSurface)
{
    TestFolder dir;
    for (const TestPictures::HugeFile &file : TestPictures::everyHugeFile()) {
        SCOPED_TRACE(file.what);
        const QString path = TestPictures::sparseFile(dir.file(QString::fromLatin1(file.name)), file.head);
        ASSERT_FALSE(path.isEmpty());
        // Counts from here to the end of the round, so the bound below applies to both ways taken
        // together.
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

// Writes the same beginnings without padding. If these were refused as well, a refusal of the
// padded files would say nothing about the padding.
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

// The size is reported as stored and the upright size apart from it, so a photo with tag 6 has 40
// x 30 for the one and 30 x 40 for the other. A refused file reports neither, nor a format.
TEST(PictureProbe, TellsFormatSizeAndTurnAndLetsThroughAJpegItsPixelsCouldFill)
{
    TestFolder dir;
    // Stored 40 x 30, standing upright 30 x 40 (orientation 6: a quarter turn).
    const QByteArray turned = TestPictures::jpegWithOrientation(TestPictures::photo(40, 30), 6);
    // Cut short before its end, and so judged by its pixels: as large as 40
    // x 30 pixels could fill, in whole blocks of 16 x 16 (48 x 32) at eight
    // bytes each, with room for what a JPEG tells of itself; one byte more
    // is damage.
    const QByteArray endless = turned.chopped(2);
    // 12,288 + 1 + 16,777,216 = 16,789,505 bytes. Two rows of the table sit on either side of this
    // limit, one at it and one a byte above.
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
    // The 40 segments of the test below come to 2.6 MB, about 65 KB each. So 20 of them make 1.3
    // MB and push the frame past the first megabyte, while 260 make some 17 MB, more than the room
    // of 16 MB.
    const Case cases[] = {
        {"a turned photo", dir.write(QStringLiteral("girata.jpg"), turned), 0, "jpeg", {40, 30}, {30, 40}},
        {"a PNG", dir.write(QStringLiteral("p.png"), png.data()), 0, "png", {7, 5}, {7, 5}},
        {"a photo cut short with all the room it may have",
         TestPictures::sparseFile(dir.file("piena.jpg"), endless, mostBytes), 0, "jpeg", {40, 30}, {30, 40}},
        {"a photo cut short with a byte more", TestPictures::sparseFile(dir.file("oltre.jpg"), endless, mostBytes + 1),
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
             // The segments are put in afterwards, into the file convert has written, which is
             // read back for that.
             return dir.write("cmyk-profilo.jpg", TestPictures::withProfileSegments(dir.read("cmyk.jpg"), 40));
         },
         {1800, 1600}},
        {"an interlaced PNG of 16 bits a channel with alpha, uncompressed, with text",
         [&] {
             // At eight bytes a pixel, 1450 x 1450 pixels make 16,820,000 bytes uncompressed, just
             // above the 16,777,216 of the room. A slightly smaller picture would no longer test
             // anything.
             return converted(dir, noisePam(1450, 1450, 4, 2),
                              {"-interlace", "PNG", "-define", "png:compression-level=0", "-set",
                               "comment", "Un commento", "-set", "Title", "Rumore"},
                              "rumore.png");
         },
         {1450, 1450}},
        {"an animated PNG of four frames like that, uncompressed",
         [&] {
             // Eight bytes a pixel give eight million bytes a frame. One frame would fit into the
             // room, so it is the four together, 32 million, that the probe has to account for.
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
             // 2100 * 2100 * 4 = 17,640,000 bytes, again a little over the room.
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
             // Noise does not shrink under lossless compression, so eight frames of 800 * 800 * 4
             // bytes stay near 20 million.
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
             // Written as text, a 16-bit sample takes nearly five digits on average and a
             // separator, so three million of them come to over 17 million bytes, although the
             // samples themselves fill just six.
             return converted(dir, noisePam(1000, 1000, 3, 2), {"-compress", "none"}, "rumore.ppm");
         },
         {1000, 1000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.write();
        // Guards the test's own premise: a file that came out smaller would fit into the room
        // whatever its pixels, and its row would prove nothing.
        ASSERT_GT(QFileInfo(path).size(), 16 * 1024 * 1024);
        QFile file(path);
        const PictureHeader header = PictureProbe::judgeFile(file);
        EXPECT_TRUE(header.accepted()) << header.error;
        EXPECT_EQ(header.size, c.size);
        // Loads the file as well, since being accepted is of no use if the surface then cannot
        // read it or sees another size.
        ImageSurface surface;
        surface.LoadPath(path);
        EXPECT_EQ(surface.FXError(), 0);
        EXPECT_EQ(QSize(surface.PictureWidth(), surface.PictureHeight()), c.size);
        // Removed at the end of its round, so that the folder does not hold all these large files
        // at once.
        QFile::remove(path);
    }
}

// An icon's directory may point anywhere in the file and in any order, so the probe has to follow
// offsets that lie beyond its first look.
TEST(PictureProbe, TakesTheIconsProgramsWriteWhereverTheirPicturesLie)
{
    TestFolder dir;
    // Five pictures of 256 x 256 pixels of 270 KB each: the last lie past
    // the first megabyte.
    const QList<int> sizes{256, 256, 256, 256, 256, 48, 32, 16};
    struct Case
    {
        const char *what;
        std::function<QString()> write;
        QSize size;
    };
    // The size expected is that of the first entry listed. The same pictures therefore give 256 x
    // 256 in their own order and 16 x 16 with the directory turned round.
    const Case cases[] = {
        {"an icon ImageMagick writes in six sizes, the largest a PNG",
         [&] {
             return converted(dir, noisePam(256, 256, 4), {"-define", "icon:auto-resize=256,128,64,48,32,16"},
                              "sei.ico");
         },
         {256, 256}},
        {"an icon of more than a megabyte", [&] { return dir.write("grande.ico", iconOfSizes(sizes)); }, {256, 256}},
        {"an icon of more than a megabyte listing its pictures the other way round",
         [&] { return dir.write("rovescia.ico", iconOfSizes(sizes, true)); },
         {16, 16}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.write();
        QFile file(path);
        const PictureHeader header = PictureProbe::judgeFile(file);
        EXPECT_TRUE(header.accepted()) << header.error;
        EXPECT_EQ(header.size, c.size);
        ImageSurface surface;
        surface.LoadPath(path);
        EXPECT_EQ(surface.FXError(), 0);
        EXPECT_EQ(QSize(surface.PictureWidth(), surface.PictureHeight()), c.size);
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
        // A copy, because QBuffer wants a byte array it may change and the table is const.
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // Shows that this Qt knows the format. Where a plugin is absent the test stops here and
        // does not pass merely because nothing could read the bytes.
        ASSERT_EQ(QImageReader(&buffer).format(), c.format) << "Qt reads it";
        // Uses judge, which takes the open buffer itself, where the other tests go through a file.
        EXPECT_EQ(PictureProbe::judge(buffer).error, AppError::InvalidPicture);
    }
}
