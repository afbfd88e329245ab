#pragma once

#include "AppError.h"
#include "GifWriter.h"
#include "PictureProbe.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QList>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

// Pictures for the imaging tests and benchmarks, drawn by code.  Header only.
namespace TestPictures {

// Every pixel different and known: red from x, green from y, blue from both.
inline QImage numbered(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, (x * 11 + y * 7) % 256));
    return image;
}

// A landscape as a camera takes it: a graded sky with a sun, hills, foliage
// with fine detail and a little sensor noise.  The seed varies the scene.
inline QImage photo(int width, int height, unsigned seed = 1)
{
    std::mt19937 random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor::fromHsv(200 + int(random() % 20), 160, 230));
    sky.setColorAt(0.6, QColor::fromHsv(190, 60, 250));
    painter.fillRect(image.rect(), sky);
    const double sunX = width * (0.2 + (random() % 60) / 100.0);
    QRadialGradient sun(sunX, height * 0.2, height * 0.12);
    sun.setColorAt(0, QColor(255, 250, 220));
    sun.setColorAt(1, QColor(255, 250, 220, 0));
    painter.fillRect(image.rect(), sun);
    for (int hill = 0; hill < 3; ++hill) {
        QPainterPath path;
        const double base = height * (0.55 + 0.12 * hill);
        path.moveTo(0, height);
        for (int x = 0; x <= width; x += std::max(1, width / 64))
            path.lineTo(x, base + height * 0.05 * std::sin(x * (3.0 + hill + random() % 3) / width + hill));
        path.lineTo(width, height);
        path.closeSubpath();
        painter.fillPath(path, QColor::fromHsv(90 + 20 * hill + int(random() % 15), 150, 140 - 30 * hill));
    }
    painter.end();
    // Foliage texture on the lower half and sensor noise everywhere.
    std::uniform_int_distribution<int> noise(-3, 3);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const bool foliage = y > height * 0.6;
        for (int x = 0; x < width; ++x) {
            int detail = noise(random);
            if (foliage)
                detail += int(18 * std::sin(x * 0.9 + y * 0.4) * std::cos(x * 0.23 - y * 0.71));
            const QRgb p = line[x];
            auto channel = [detail](int c) { return std::clamp(c + detail, 0, 255); };
            line[x] = qRgb(channel(qRed(p)), channel(qGreen(p)), channel(qBlue(p)));
        }
    }
    return image;
}

// Saves photo(width, height, n + 1) as JPEG to the n-th file of files, on a
// few threads: a benchmark's batch of camera photos takes long on one.
inline void savePhotos(const QStringList &files, int width, int height, int quality)
{
    constexpr int WriterThreads = 4;
    std::vector<std::thread> workers;
    for (int t = 0; t < WriterThreads; ++t) {
        workers.emplace_back([t, &files, width, height, quality] {
            for (int i = t; i < files.size(); i += WriterThreads)
                photo(width, height, static_cast<unsigned>(i + 1)).save(files[i], "JPEG", quality);
        });
    }
    for (std::thread &worker : workers)
        worker.join();
}

// Four quadrants: red top left, green top right, blue bottom left, yellow
// bottom right; whichever way it is turned or mirrored, its corners tell.
inline QImage quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    const int w = width / 2;
    const int h = height / 2;
    painter.fillRect(0, 0, w, h, QColor(255, 0, 0));
    painter.fillRect(w, 0, width - w, h, QColor(0, 255, 0));
    painter.fillRect(0, h, w, height - h, QColor(0, 0, 255));
    painter.fillRect(w, h, width - w, height - h, QColor(255, 255, 0));
    return image;
}

// The JPEG of stored as a camera writes it, with an Exif block whose
// orientation tag is orientation (1 to 8; 0 writes no Exif block).
inline QByteArray jpegWithOrientation(const QImage &stored, int orientation, int quality = 95)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    stored.save(&buffer, "JPEG", quality);
    if (orientation == 0)
        return jpeg;
    // "Exif\0\0", a big-endian TIFF header, one IFD holding one SHORT entry
    // (tag 0x0112), no next IFD.
    const char exif[] = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 0x2A, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1,
                         0, static_cast<char>(orientation), 0, 0, 0, 0, 0, 0};
    QByteArray segment("\xFF\xE1", 2);
    const int length = int(sizeof exif) + 2;
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += QByteArray(exif, sizeof exif);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// A JPEG whose header reads but whose data a decoder refuses when it gets
// to them: the scan is followed by a second frame header.
inline QByteArray damagedJpeg(int width = 64, int height = 48)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo(width, height).save(&buffer, "JPEG");
    const qsizetype scan = bytes.indexOf("\xFF\xDA");
    if (scan <= 0)
        return {};
    const int scanHeader = 2 + (uchar(bytes[scan + 2]) << 8 | uchar(bytes[scan + 3]));
    return bytes.left(scan + scanHeader) + QByteArray("\xFF\xC0\x00\x11", 4) + QByteArray(300, '\x11')
           + QByteArray("\xFF\xD9");
}

// The start of a GIF whose screen and only picture claim 65535 x 65535
// pixels, 4 gigapixels: its header reads, its pixels never come.
inline QByteArray hugeGifHeader()
{
    auto append16 = [](QByteArray &bytes, quint16 value) {
        const quint16 stored = qToLittleEndian(value);
        bytes.append(reinterpret_cast<const char *>(&stored), sizeof stored);
    };
    QByteArray gif("GIF89a");
    append16(gif, 65535);
    append16(gif, 65535);
    // A global table of two colours, black and black.
    gif.append("\x80\x00\x00", 3);
    gif.append(6, '\0');
    gif.append(',');
    for (const quint16 value : {0, 0, 65535, 65535})
        append16(gif, value);
    gif.append("\x00\x02", 2);
    return gif;
}

// The first 2000 bytes of a small photo's JPEG (320 x 240): its header and
// the beginning of its data, as a file cut short or overwritten leaves it.
inline QByteArray jpegStart()
{
    return jpegWithOrientation(photo(320, 240), 0).left(2000);
}

// The bytes picture takes in format: Qt's writer, or ours for GIF.
inline QByteArray encoded(const QImage &picture, const char *format)
{
    if (qstrcmp(format, "gif") == 0)
        return GifWriter::encode(picture);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// An animated GIF of frames frames, each picture as our writer encodes it:
// a GIF grows with its frames.
inline QByteArray animatedGif(const QImage &picture, int frames)
{
    const QByteArray one = GifWriter::encode(picture);
    // The header and the screen, with its colour table when its flags name one.
    const int flags = uchar(one[10]);
    const int firstBlock = 13 + ((flags & 0x80) ? 3 << ((flags & 0x07) + 1) : 0);
    const QByteArray frame = one.mid(firstBlock, one.size() - firstBlock - 1);
    QByteArray gif = one.left(firstBlock);
    for (int i = 0; i < frames; ++i)
        gif += frame;
    return gif + ';';
}

// count segments of a colour profile, each as long as a JPEG segment goes:
// what a JPEG may tell of itself before its frame.
inline QByteArray profileSegments(int count)
{
    constexpr int MostSegmentBytes = 65535;
    QByteArray segments;
    for (int i = 0; i < count; ++i) {
        QByteArray data("ICC_PROFILE\0", 12);
        data += char(i + 1);
        data += char(count);
        data += QByteArray(MostSegmentBytes - 2 - data.size(), char('a' + i % 26));
        segments += QByteArray("\xFF\xE2\xFF\xFF", 4) + data;
    }
    return segments;
}

// jpeg with count profile segments before the rest of its header.
inline QByteArray withProfileSegments(const QByteArray &jpeg, int count)
{
    return jpeg.left(2) + profileSegments(count) + jpeg.mid(2);
}

// The start of a JPEG whose frame is not within its first megabyte: the
// start marker and twenty profile segments, 1.3 MB.
inline QByteArray lateFrameJpegStart()
{
    return QByteArray("\xFF\xD8", 2) + profileSegments(20);
}

// A Windows animated cursor whose frames are the icon or cursor files
// frames, as a cursor editor writes one: its header chunk, then a list of
// the frames.
inline QByteArray animatedCursor(const QList<QByteArray> &frames)
{
    const auto littleEndian32 = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToLittleEndian<quint32>(value, bytes.data());
        return bytes;
    };
    const auto chunk = [&](const QByteArray &name, const QByteArray &data) {
        return name + littleEndian32(quint32(data.size())) + data + QByteArray(data.size() % 2, '\0');
    };
    // Its length, frames, steps, four fields a raw frame would need, the
    // rate, and the flag that the frames are icons.
    QByteArray header;
    for (const quint32 field : {36u, quint32(frames.size()), quint32(frames.size()), 0u, 0u, 0u, 0u, 10u, 1u})
        header += littleEndian32(field);
    QByteArray list("fram");
    for (const QByteArray &frame : frames)
        list += chunk("icon", frame);
    return chunk("RIFF", "ACON" + chunk("anih", header) + chunk("LIST", list));
}

constexpr qint64 SixGigabytes = qint64(6) << 30;

// Writes head to path and then zeros up to size bytes: a sparse file, which
// costs no disk whatever its size.  Returns path.
inline QString sparseFile(const QString &path, const QByteArray &head, qint64 size = SixGigabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size() || !file.resize(size))
        return {};
    return path;
}

// Files of gigabytes that every reader of pictures must refuse from their
// start, and why.
struct HugeFile
{
    const char *what;
    const char *name;
    QByteArray head;
    int error;
};

// A small picture in format, then zeros: its file far larger than its
// pixels could fill.
inline HugeFile paddedPicture(const char *what, const char *format, const char *name)
{
    return {what, name, encoded(photo(10, 10), format), AppError::InvalidPicture};
}

// The start of a real photo, a GIF claiming 4 gigapixels, nothing but
// zeros, a JPEG whose frame never comes, and a small PNG and GIF padded with
// zeros: names that make every road take them as pictures.
inline std::vector<HugeFile> hugeFiles()
{
    return {{"a photo's start, then zeros", "inizio.jpg", jpegStart(), AppError::InvalidPicture},
            {"a GIF claiming 65535 x 65535 pixels", "enorme.gif", hugeGifHeader(), AppError::PictureTooLarge},
            {"zeros", "zeri.png", QByteArray(), AppError::InvalidPicture},
            {"a JPEG's start and segments past the first megabyte, then zeros", "tardiva.jpg", lateFrameJpegStart(),
             AppError::InvalidPicture},
            paddedPicture("a 10 x 10 PNG, then zeros", "png", "riempita.png"),
            paddedPicture("a 10 x 10 GIF, then zeros", "gif", "riempita.gif")};
}

// A 10 x 10 picture in every other format taken, and a GIF of three
// frames, each padded with zeros.
inline std::vector<HugeFile> paddedPictures()
{
    std::vector<HugeFile> files{{"a GIF of three frames, then zeros", "animata.gif", animatedGif(photo(10, 10), 3),
                                 AppError::InvalidPicture}};
    const char *const formats[][3] = {
        {"a 10 x 10 BMP, then zeros", "bmp", "riempita.bmp"},
        {"a 10 x 10 WebP, then zeros", "webp", "riempita.webp"},
        {"a 10 x 10 icon, then zeros", "ico", "riempita.ico"},
        {"a 10 x 10 PBM, then zeros", "pbm", "riempita.pbm"},
        {"a 10 x 10 PGM, then zeros", "pgm", "riempita.pgm"},
        {"a 10 x 10 PPM, then zeros", "ppm", "riempita.ppm"},
        {"a 10 x 10 WBMP, then zeros", "wbmp", "riempita.wbmp"},
        {"a 10 x 10 XBM, then zeros", "xbm", "riempita.xbm"},
        {"a 10 x 10 XPM, then zeros", "xpm", "riempita.xpm"},
    };
    for (const auto &[what, format, name] : formats)
        files.push_back(paddedPicture(what, format, name));
    return files;
}

// An icon file whose directory lists 65,535 icons and holds none: six
// gigabytes of zeros after its header.
inline HugeFile iconListingNone()
{
    return {"an icon listing 65,535 icons, then zeros", "count.ico", QByteArray("\0\0\1\0\xFF\xFF", 6),
            AppError::InvalidPicture};
}

// An icon file whose directory lists 65,535 icons of 16 x 16 pixels, the
// first at offset first and each of the others spacing bytes after the one
// before, where zeros lie: six gigabytes in all.
inline QByteArray iconDirectoryOfZeros(quint32 first, quint32 spacing)
{
    constexpr int Listed = 65535;
    QByteArray directory("\0\0\1\0\xFF\xFF", 6);
    QByteArray entry(16, '\0');
    entry[0] = 16;
    entry[1] = 16;
    qToLittleEndian<quint16>(1, entry.data() + 4);
    qToLittleEndian<quint16>(32, entry.data() + 6);
    qToLittleEndian<quint32>(40 + 16 * 16 * 4 + 16 * 4, entry.data() + 8);
    for (int listed = 0; listed < Listed; ++listed) {
        qToLittleEndian<quint32>(first + quint32(listed) * spacing, entry.data() + 12);
        directory += entry;
    }
    return directory;
}

// Icon files whose directories point into their zeros: every entry at the
// same place four gigabytes in, and each a little after the one before,
// from the directory's end on.
inline std::vector<HugeFile> iconsPointingIntoZeros()
{
    constexpr quint32 FarIn = 0xFFFF0000;
    constexpr quint32 DirectoryEnd = 6 + 16 * 65535;
    return {{"an icon listing 65,535 icons four gigabytes in", "lontana.ico", iconDirectoryOfZeros(FarIn, 0),
             AppError::InvalidPicture},
            {"an icon listing 65,535 icons 2 KB apart after its directory", "sparsa.ico",
             iconDirectoryOfZeros(DirectoryEnd, 2048), AppError::InvalidPicture}};
}

// Every file above: for the roads that take a picture whatever its name.
inline std::vector<HugeFile> everyHugeFile()
{
    std::vector<HugeFile> files = hugeFiles();
    for (HugeFile &padded : paddedPictures())
        files.push_back(std::move(padded));
    files.push_back(iconListingNone());
    for (HugeFile &icon : iconsPointingIntoZeros())
        files.push_back(std::move(icon));
    return files;
}

// What one look at a picture file reads (PictureProbe::LookBytes, or the
// header of a JPEG that reaches past it), with room for the little a box or
// a build reads besides: less than a second look at the file.
constexpr qint64 OneLook = PictureProbe::LookBytes + PictureProbe::LookBytes / 2;
// The same for a file whose judgement needs no more than its first
// megabyte: the look, and the little besides; less than 1,200,000 bytes.
constexpr qint64 LookAlone = PictureProbe::LookBytes + PictureProbe::LookBytes / 8;

// What judging file reads at most: the look alone, unless its start
// reaches past it.
inline qint64 mostReadJudging(const HugeFile &file)
{
    return file.head.size() > PictureProbe::LookBytes ? OneLook : LookAlone;
}

// A 10 x 10 icon whose directory lists it 65,535 times: a file of a
// megabyte, all of it structure, which its judgement reads whole.
inline QByteArray iconListedOverAndOver()
{
    constexpr int Listed = 65535;
    constexpr int HeaderBytes = 6;
    constexpr int EntryBytes = 16;
    constexpr int OffsetInEntry = 12;
    const QByteArray icon = encoded(photo(10, 10), "ico");
    QByteArray entry = icon.mid(HeaderBytes, EntryBytes);
    qToLittleEndian<quint32>(HeaderBytes + EntryBytes * Listed, entry.data() + OffsetInEntry);
    QByteArray header = icon.left(HeaderBytes);
    qToLittleEndian<quint16>(Listed, header.data() + 4);
    return header + entry.repeated(Listed) + icon.mid(HeaderBytes + EntryBytes);
}

// A picture file every reader takes.
struct GoodFile
{
    const char *what;
    const char *name;
    QByteArray bytes;
};

// Pictures of about a megabyte that every reader takes, each of which one
// look reads whole: a second reading of the file shows.
inline std::vector<GoodFile> megabytePictures()
{
    return {{"an icon listing itself 65,535 times", "conta.ico", iconListedOverAndOver()},
            {"a photo that tells a megabyte of itself", "profilo.jpg",
             withProfileSegments(jpegWithOrientation(photo(40, 30), 0), 15)}};
}

// Sets the limit on a picture's pixels (PictureProbe::MaxPixels) to pixels
// for its lifetime, so that a small picture stands for one too large to
// work; then puts the limit back.
class PixelLimitScope
{
public:
    explicit PixelLimitScope(qint64 pixels) : m_previous(PictureProbe::setMaxPixels(pixels)) {}
    ~PixelLimitScope() { PictureProbe::setMaxPixels(m_previous); }
    PixelLimitScope(const PixelLimitScope &) = delete;
    PixelLimitScope &operator=(const PixelLimitScope &) = delete;

private:
    qint64 m_previous;
};

} // namespace TestPictures
