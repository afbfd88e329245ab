/*
 * Decodes the pictures carried by rich text into QImage and works out the size they are drawn at.
 * The picture's format picks the path: PNG, JPEG and unknown data go straight to Qt's image
 * reader, a device-independent bitmap goes there once wrapped as a BMP file, and a
 * device-dependent one is unpacked pixel by pixel. Data that cannot be decoded gives a null image.
 * The sizes are worked out apart from the decoding, and nothing is kept between calls.
 */
#include "RichTextPictures.h"

#include "Numeric.h"
#include "Twips.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

constexpr int BmpFileHeaderSize = 14;
constexpr int CoreHeaderSize = 12;
constexpr int InfoHeaderSize = 40;
constexpr int BitFieldsCompression = 3;
constexpr int BitFieldMasksSize = 12;
constexpr int PercentBase = 100;

quint32 readUInt32(const QByteArray &data, int at)
{
    // Reading past the end gives 0, so a DIB too short to hold its header size fails the size
    // check in dibImage.
    if (at + 4 > data.size())
        return 0;
    return qFromLittleEndian<quint32>(data.constData() + at);
}

quint16 readUInt16(const QByteArray &data, int at)
{
    if (at + 2 > data.size())
        return 0;
    return qFromLittleEndian<quint16>(data.constData() + at);
}

// The picture data read as format (any format when null).  A picture larger
// than a drawn picture may be is read reduced when its format can do that
// cheaply (JPEG) and not at all otherwise: a few bytes can declare a picture
// of gigabytes.
QImage decoded(const QByteArray &data, const char *format)
{
    // The reader pulls its bytes from this buffer, so the buffer has to outlive it.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > RichTextPictures::MaxDrawnPixels) {
        if (reader.format() != "jpeg")
            return {};
        // A maximum width of 0 sets no width limit, so only the pixel cap shrinks the picture.
        reader.setScaledSize(RichTextPictures::cappedSize(size, 0));
    }
    return reader.read();
}

// A device-independent bitmap becomes a BMP file once its file header is put
// in front: the header says where the pixels start, past the palette.
QImage dibImage(const QByteArray &dib)
{
    const quint32 headerSize = readUInt32(dib, 0);
    if (headerSize < CoreHeaderSize || int(headerSize) > dib.size())
        return {};
    qint64 paletteBytes = 0;
    if (headerSize == CoreHeaderSize) {
        const int bitCount = readUInt16(dib, 10);
        // Palette entries after the 12-byte header take three bytes: 8 bits per pixel give 3 << 8
        // = 768 bytes.
        if (bitCount <= 8)
            paletteBytes = 3LL << bitCount;
    } else {
        const int bitCount = readUInt16(dib, 14);
        const quint32 compression = readUInt32(dib, 16);
        const quint32 used = readUInt32(dib, 32);
        // A colour count of 0 stands for the full palette up to 8 bits per pixel, and for no
        // palette above that.
        const qint64 entries = used != 0 ? qint64(used) : (bitCount <= 8 ? (1LL << bitCount) : 0);
        paletteBytes = entries * 4;
        // Only the 40-byte header has its colour masks behind it; longer ones hold them inside.
        // With 16 bits per pixel and no palette, the pixels then start at 14 + 40 + 12 = 66.
        if (headerSize == InfoHeaderSize && compression == BitFieldsCompression)
            paletteBytes += BitFieldMasksSize;
    }
    const qint64 offset = BmpFileHeaderSize + qint64(headerSize) + paletteBytes;
    if (offset > BmpFileHeaderSize + dib.size())
        return {};
    QByteArray file(BmpFileHeaderSize, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(BmpFileHeaderSize + dib.size()), file.data() + 2);
    qToLittleEndian<quint32>(quint32(offset), file.data() + 10);
    file += dib;
    return decoded(file, "BMP");
}

// A device-dependent bitmap: rows from the top, widthBytes each.
QImage bitmapImage(const RichTextPicture &picture)
{
    const int width = picture.sourceWidth;
    const int height = picture.sourceHeight;
    const int bits = picture.bitsPerPixel;
    // Without a stated row length, rows are padded to 16 bits: 17 pixels of 1 bit take (17 + 15) /
    // 16 * 2 = 4 bytes.
    const int rowBytes = picture.widthBytes > 0 ? picture.widthBytes : (width * bits + 15) / 16 * 2;
    // The loops below read without further checks, so the data must hold every row and a row every
    // pixel.
    if (width <= 0 || height <= 0 || (bits != 1 && bits != 24 && bits != 32)
        || qint64(rowBytes) * height > picture.data.size() || qint64(rowBytes) * 8 < qint64(width) * bits)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const auto *data = reinterpret_cast<const uchar *>(picture.data.constData());
    for (int y = 0; y < height; ++y) {
        const uchar *row = data + qint64(y) * rowBytes;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (bits == 1) {
                // The highest bit is the leftmost pixel: x = 10 tests 0x20 in byte 1.
                const bool set = row[x / 8] & (0x80 >> (x % 8));
                line[x] = set ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            } else {
                const uchar *p = row + x * (bits / 8);
                // The bytes are stored blue, green, red; a fourth one is ignored.
                line[x] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
    return image;
}

int scaled(int value, int percent)
{
    // A percentage of 0 or less counts as 100, leaving the value unscaled.
    return int(Numeric::roundHalfEven(double(value) * (percent > 0 ? percent : PercentBase) / PercentBase));
}

} // namespace

namespace RichTextPictures {

QImage image(const RichTextPicture &picture)
{
    using Format = RichTextPicture::Format;
    switch (picture.format) {
    case Format::Png:
        return decoded(picture.data, "PNG");
    case Format::Jpeg:
        return decoded(picture.data, "JPEG");
    case Format::Dib:
        return dibImage(picture.data);
    case Format::Bitmap:
        return bitmapImage(picture);
    case Format::Metafile:
        return {};
    case Format::Unknown:
        break;
    }
    // With no format given, the reader detects it from the content.
    return decoded(picture.data, nullptr);
}

QSize shownSize(const RichTextPicture &picture, QSize natural)
{
    // A wanted size counts only when both sides are set, and it skips the scaling percentages.
    if (picture.wantedWidth > 0 && picture.wantedHeight > 0)
        return {picture.wantedWidth, picture.wantedHeight};
    // Each side falls back to the decoded picture's own pixels separately.
    const int width = picture.goalWidth > 0 ? TwipsToPixel(picture.goalWidth) : natural.width();
    const int height = picture.goalHeight > 0 ? TwipsToPixel(picture.goalHeight) : natural.height();
    return {scaled(width, picture.scaleX), scaled(height, picture.scaleY)};
}

QSize cappedSize(QSize size, int maxWidth)
{
    double width = std::max(size.width(), 1);
    double height = std::max(size.height(), 1);
    // The width limit comes first and keeps the proportions: 800 x 600 with a limit of 400 becomes
    // 400 x 300.
    if (maxWidth > 0 && width > maxWidth) {
        height = height * maxWidth / width;
        width = maxWidth;
    }
    if (width * height > double(MaxDrawnPixels)) {
        // Both sides shrink by the factor, so the area shrinks by its square; hence the root.
        const double factor = std::sqrt(double(MaxDrawnPixels) / (width * height));
        width *= factor;
        height *= factor;
    }
    // Whole pixels, rounded down so the cap holds, at least one each way.
    return {std::max(1, int(width)), std::max(1, int(height))};
}

} // namespace RichTextPictures
