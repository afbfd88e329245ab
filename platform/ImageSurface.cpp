/*
 * Holds one picture as 32-bit RGB pixels and loads, saves, turns, scales, blends and recolours it.
 * A load leaves either decoded pixels in m_image or, for a JPEG, the undecoded bytes in
 * m_pendingJpeg, never both; pixels() and editablePixels() turn the second into the first when an
 * operation needs it. Colour operations call editablePixels(), take their rectangle from target()
 * and rewrite rows through QRgb pointers, so whatever sets m_image must keep it in Format_RGB32.
 * Loads and saves leave their outcome in m_error, while the other operations throw AppError.
 */
#include "ImageSurface.h"

#include "AppError.h"
#include "CurrentFolder.h"
#include "GifWriter.h"
#include "PictureProbe.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPolygonF>
#include <QSaveFile>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr QRgb White = 0xFFFFFFFFu;
// OR-ed into a caller's colour, this sets the alpha byte to 255: 0x00336699 becomes 0xFF336699.
constexpr QRgb Opaque = 0xFF000000u;
constexpr int LowestJpegQuality = 1;
constexpr int HighestJpegQuality = 99;
// Asks the JPEG reader for its accurate inverse DCT and smooth chroma upsampling.
constexpr int AccurateDecoding = 100;
// The reductions the JPEG decoder performs itself, largest first.
constexpr int JpegScaleDenominators[] = {8, 4, 2};
constexpr int HalfTurn = 180;
constexpr int FullTurn = 360;
constexpr int QuarterTurn = 90;
constexpr int MaxPercent = 100;
constexpr int MaxPasses = 10;
constexpr int MaxBlurLength = 256;
// FancyEffect compares a number from 0 to 255 with its share, so a share of 64 moves about a
// quarter of the pixels and 256 or more selects every one.
constexpr int ShareScale = 256;
// The arguments of BrickEffect: bricks are two courses long.
constexpr int BrickLengthInCourses = 2;
// The last row of a course is joint, so a course needs a second row to show any brick.
constexpr int MinCourseHeight = 2;
constexpr int UprightCourses = 1;

using ChannelTable = std::array<uchar, 256>;

// Callers run this before they touch the picture, so a refused call leaves it as it was. For the
// mosaic and the bricks it also rules out a step or divisor of 0.
void requireSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        throw AppError(AppError::InvalidCall);
}

// Qt reports a failed allocation as a null image rather than by throwing; this turns it into an
// error before anyone writes to its rows.
QImage checkedAllocation(QImage image)
{
    if (image.isNull())
        throw AppError(AppError::OutOfMemory);
    return image;
}

// 24-bit RGB with transparent parts on white, the only form the surface holds.
QImage toSurfaceFormat(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return checkedAllocation(image.convertToFormat(QImage::Format_RGB32));
    QImage flat = checkedAllocation(QImage(image.size(), QImage::Format_RGB32));
    // A new QImage holds undefined pixels, so the white must be laid down before the picture is
    // painted over it. A fully transparent pixel then stays white, and a half transparent black
    // one becomes a middle grey.
    flat.fill(White);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

int clampChannel(int value)
{
    return std::clamp(value, 0, 255);
}

// Works a channel function out once for each of its 256 inputs, so its cost does not grow with the
// picture. Results are clamped before the cast to uchar, where 260 would otherwise wrap round to
// 4.
template <typename Function>
ChannelTable makeTable(Function function)
{
    ChannelTable table;
    for (int value = 0; value < 256; ++value)
        table[value] = static_cast<uchar>(clampChannel(function(value)));
    return table;
}

// The area must lie within the image, as nothing here checks it. An empty area is fine: its
// bottom() is less than its top(), so the loops do not run.
void applyTables(QImage &image, const QRect &area, const ChannelTable &red, const ChannelTable &green,
                 const ChannelTable &blue)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // The non-const scanLine() detaches shared pixels first, so a copy handed out by
        // PictureCopyHandle keeps its own picture.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = line[x];
            line[x] = qRgb(red[qRed(pixel)], green[qGreen(pixel)], blue[qBlue(pixel)]);
        }
    }
}

// Goes row by row and stores each result at once. A function that looks at other pixels of the
// same picture must therefore read them from a copy taken beforehand, as SharpenImage and
// FancyEffect do.
template <typename Function>
void forEachPixel(QImage &image, const QRect &area, Function function)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            line[x] = function(line[x], x, y);
    }
}

// Does no bounds check: callers clamp or wrap the coordinates first. The const access does not
// detach the image.
QRgb pixelAt(const QImage &image, int x, int y)
{
    return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
}

// Copies the area's pixels of from (whose top-left corner lies at origin of
// to) back into to.
void copyBack(QImage &to, const QRect &area, const QImage &from, QPoint origin)
{
    // Each row of area must exist in both images. With the area's left at 10 and an origin x of 7,
    // the copy starts at column 3 of from.
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(reinterpret_cast<QRgb *>(to.scanLine(y)) + area.left(),
                    reinterpret_cast<const QRgb *>(from.constScanLine(y - origin.y())) + area.left() - origin.x(),
                    sizeof(QRgb) * area.width());
}

// One pass of the [1 2 1] / 4 kernel along the rows, then along the columns;
// edges repeat their last pixel.
void smoothOnce(QImage &image)
{
    const int width = image.width();
    const int height = image.height();
    // One buffer serves both directions, hence the longer side. It keeps the old values of a line
    // while the line itself is overwritten.
    std::vector<QRgb> line(std::max(width, height));
    // The added 2 rounds to nearest, and since the weights sum to 4 an even colour is left
    // unchanged. A channel of 100 between two of 0 gives (200 + 2) / 4 = 50.
    auto mix = [](QRgb before, QRgb at, QRgb after) {
        return qRgb((qRed(before) + 2 * qRed(at) + qRed(after) + 2) / 4,
                    (qGreen(before) + 2 * qGreen(at) + qGreen(after) + 2) / 4,
                    (qBlue(before) + 2 * qBlue(at) + qBlue(after) + 2) / 4);
    };
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::copy(row, row + width, line.begin());
        for (int x = 0; x < width; ++x)
            row[x] = mix(line[std::max(x - 1, 0)], line[x], line[std::min(x + 1, width - 1)]);
    }
    // The columns are mixed from the finished rows, so the two passes together weigh a 3 x 3
    // neighbourhood.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            line[y] = pixelAt(image, x, y);
        for (int y = 0; y < height; ++y)
            reinterpret_cast<QRgb *>(image.scanLine(y))[x] =
                mix(line[std::max(y - 1, 0)], line[y], line[std::min(y + 1, height - 1)]);
    }
}

// A box blur of size pixels along one direction; edges repeat their last pixel.
void boxBlur(QImage &image, int size, Qt::Orientation direction)
{
    const bool rows = direction == Qt::Horizontal;
    const int lines = rows ? image.height() : image.width();
    const int length = rows ? image.width() : image.height();
    // An even size has no centre, so it reaches one pixel further forwards: size 5 covers -2 to
    // +2, size 4 covers -1 to +2.
    const int before = (size - 1) / 2;
    std::vector<QRgb> line(length);
    auto at = [&](int lineIndex, int position) -> QRgb & {
        return rows ? reinterpret_cast<QRgb *>(image.scanLine(lineIndex))[position]
                    : reinterpret_cast<QRgb *>(image.scanLine(position))[lineIndex];
    };
    for (int l = 0; l < lines; ++l) {
        for (int p = 0; p < length; ++p)
            line[p] = at(l, p);
        for (int p = 0; p < length; ++p) {
            // BlurEffect limits size to 256, so a sum is at most 256 * 255 = 65280. Each output
            // pixel adds up its whole box again, so the time grows with size.
            int red = 0, green = 0, blue = 0;
            for (int k = 0; k < size; ++k) {
                const QRgb sample = line[std::clamp(p - before + k, 0, length - 1)];
                red += qRed(sample);
                green += qGreen(sample);
                blue += qBlue(sample);
            }
            // Half the divisor is added to round to nearest instead of down.
            const int half = size / 2;
            at(l, p) = qRgb((red + half) / size, (green + half) / size, (blue + half) / size);
        }
    }
}

// A well-stirred 32-bit number for a pixel position, the same on every run.
quint32 positionHash(int x, int y)
{
    // Unsigned products wrap by definition, which keeps the result the same everywhere. The shifts
    // below fold high bits into the low ones, which FancyEffect uses to pick its pixels.
    quint32 h = static_cast<quint32>(x) * 0x9E3779B1u ^ static_cast<quint32>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Moves each channel by percent of its distance to 255, so it cannot overshoot: 100 at 40 percent
// gives 100 + 155 * 40 / 100 = 162.
QRgb lighten(QRgb pixel, int percent)
{
    auto up = [percent](int c) { return c + (255 - c) * percent / MaxPercent; };
    return qRgb(up(qRed(pixel)), up(qGreen(pixel)), up(qBlue(pixel)));
}

// Keeps the remaining share of each channel: 100 at 40 percent gives 60, and 100 percent gives
// black.
QRgb darken(QRgb pixel, int percent)
{
    auto down = [percent](int c) { return c * (MaxPercent - percent) / MaxPercent; };
    return qRgb(down(qRed(pixel)), down(qGreen(pixel)), down(qBlue(pixel)));
}

// Expects the extension in lower case and without its dot. An empty result means unsupported;
// SaveImage deals with "gif" before it asks.
QByteArray writerFormat(const QString &extension)
{
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return QByteArrayLiteral("jpeg");
    if (extension == QLatin1String("png"))
        return QByteArrayLiteral("png");
    if (extension == QLatin1String("bmp"))
        return QByteArrayLiteral("bmp");
    return {};
}

// The largest reduction the JPEG decoder can make that keeps at least the
// wanted size (1: none).
int jpegScaleDenominator(QSize full, QSize atLeast)
{
    // A default QSize is invalid and stands for no wanted size, which is how pixels() asks for a
    // full decode.
    if (!atLeast.isValid())
        return 1;
    // The first match is the largest usable reduction. For a 4000 x 3000 picture wanted at 900 x
    // 600, 8 gives 500 x 375, too small, and 4 gives 1000 x 750, which is returned.
    for (const int denominator : JpegScaleDenominators) {
        if (full.width() / denominator >= atLeast.width() && full.height() / denominator >= atLeast.height())
            return denominator;
    }
    return 1;
}

// The size of a picture of size once turned (a quarter turn swaps the sides;
// the same swap goes back).
QSize uprightSize(QSize size, QImageIOHandler::Transformations turn)
{
    return turn.testFlag(QImageIOHandler::TransformationRotate90) ? size.transposed() : size;
}

// The picture as its orientation tag says it stands: mirrored and flipped
// first, then turned a quarter clockwise, as the tag's eight values read.
QImage turnedUpright(QImage image, QImageIOHandler::Transformations turn)
{
    if (turn == QImageIOHandler::TransformationNone)
        return image;
    const bool mirror = turn.testFlag(QImageIOHandler::TransformationMirror);
    const bool flip = turn.testFlag(QImageIOHandler::TransformationFlip);
    if (mirror || flip)
        image = std::move(image).mirrored(mirror, flip);
    // Qt's 270 degree turn sets all three flags: mirror and flip make the half turn, and this adds
    // the last quarter. Turning first would make the mirroring act on the other axis.
    if (turn.testFlag(QImageIOHandler::TransformationRotate90))
        image = image.transformed(QTransform().rotate(90));
    return image;
}

} // namespace

// --- Loading and saving ------------------------------------------------------

void ImageSurface::emptyForLoad()
{
    // The selection, blending and back colour are left alone, so they carry over to the next
    // picture.
    m_image = QImage();
    m_pendingJpeg.reset();
    m_loadedTurned = false;
    m_error = NoError;
}

void ImageSurface::LoadPath(const QString &path)
{
    // An empty path counts as a success: the surface is emptied and the error stays NoError.
    if (path.isEmpty()) {
        emptyForLoad();
        return;
    }
    // Judged on its header before anything more of it is read.
    QFile file(CurrentFolder::resolve(path));
    // The file closes when this function returns, so LoadJudged must take all it needs from it,
    // even for a JPEG that is decoded later.
    LoadJudged(file, PictureProbe::judgeFile(file));
}

void ImageSurface::LoadJudged(QIODevice &file, const PictureHeader &header)
{
    // Emptying comes before the verdict is looked at, so a refused file does not leave the
    // previous picture behind.
    emptyForLoad();
    if (!header.accepted()) {
        m_error = header.error;
        return;
    }
    // A JPEG whose header gives no usable size cannot answer PictureWidth() undecoded, so it is
    // read at once like the other formats.
    if (header.isJpeg() && header.size.isValid() && !header.size.isEmpty()) {
        // Read whole, as the probe let only a file its pixels could fill through.
        m_pendingJpeg = PendingJpeg{file.readAll(), header.uprightSize(), header.turn};
        m_loadedTurned = header.turn != QImageIOHandler::TransformationNone;
        return;
    }
    QImageReader reader(&file, header.format);
    // The turn is applied here, after any reduced decoding, not by the reader.
    reader.setAutoTransform(false);
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        m_error = InvalidPicture;
        return;
    }
    // Should a reader give more pixels than the header told.
    if (PictureProbe::tooManyPixels(image.size())) {
        m_error = PictureTooLarge;
        return;
    }
    m_image = toSurfaceFormat(turnedUpright(std::move(image), header.turn));
    m_loadedTurned = header.turn != QImageIOHandler::TransformationNone;
}

// May run only while m_pendingJpeg is set. It fills mutable members, so a const call such as
// image() can change m_image and m_pendingJpeg.
void ImageSurface::decodePending(QSize atLeast) const
{
    // The bytes are taken out before decoding. If the decode throws, the surface is simply empty
    // and later calls do not try the same data again.
    PendingJpeg pending = std::move(*m_pendingJpeg);
    m_pendingJpeg.reset();
    QBuffer buffer(&pending.bytes);
    buffer.open(QIODevice::ReadOnly);
    PictureProbe::letReadersReachTheLimit();
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(false);
    reader.setQuality(AccurateDecoding);
    // Asking for the reduced size rounded down makes the reader choose
    // exactly that denominator.
    // The reader decodes the picture as stored, before the turn.
    const QSize stored = uprightSize(pending.size, pending.turn);
    // Both sizes are compared as stored. An upright 3000 x 4000 picture stored on its side and
    // wanted at 600 x 800 is compared as 4000 x 3000 against 800 x 600, giving 4; it decodes to
    // 1000 x 750 and stands upright at 750 x 1000.
    const int denominator = jpegScaleDenominator(stored, uprightSize(atLeast, pending.turn));
    if (denominator > 1)
        reader.setScaledSize(QSize(stored.width() / denominator, stored.height() / denominator));
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull())
        throw AppError(AppError::InvalidPicture);
    m_image = toSurfaceFormat(turnedUpright(std::move(decoded), pending.turn));
}

// Decodes at full size when bytes are still waiting. ResizeImage must get in before this to gain
// from a reduced decode.
const QImage &ImageSurface::pixels() const
{
    if (m_pendingJpeg)
        decodePending(QSize());
    return m_image;
}

// Decoding comes first, as m_image is null while a JPEG is pending and would be mistaken for an
// empty surface.
QImage &ImageSurface::editablePixels()
{
    pixels();
    if (m_image.isNull())
        throw AppError(AppError::InvalidPicture);
    return m_image;
}

void ImageSurface::SaveImage(const QString &path, int jpegQuality, std::optional<QRgb> gifTransparentColor)
{
    m_error = NoError;
    if (isEmpty()) {
        m_error = InvalidPicture;
        return;
    }
    const QString fileName = CurrentFolder::resolve(path);
    const QString extension = QFileInfo(fileName).suffix().toLower();
    try {
        // This may be the first decode of a pending JPEG; its exception is caught below and
        // becomes the error code, like those of GifWriter.
        const QImage &picture = pixels();
        if (extension == QLatin1String("gif")) {
            GifWriter::save(picture, fileName, gifTransparentColor);
            return;
        }
        const QByteArray format = writerFormat(extension);
        if (format.isEmpty()) {
            m_error = UnsupportedFormat;
            return;
        }
        // QSaveFile writes to a temporary file and puts it in place at commit(). Every return
        // before that leaves an existing file untouched.
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly)) {
            m_error = CannotWrite;
            return;
        }
        QImageWriter writer(&file, format);
        writer.setQuality(std::clamp(jpegQuality, LowestJpegQuality, HighestJpegQuality));
        // A failed write skips commit(), and the temporary file is then discarded.
        if (!writer.write(picture) || !file.commit())
            m_error = CannotWrite;
    } catch (const AppError &error) {
        m_error = error.number();
    }
}

// The pending bytes must go too, or the next pixels() would decode them over the new picture. A
// null picture empties the surface; m_error and m_loadedTurned keep describing the last file.
void ImageSurface::replace(QImage picture)
{
    m_pendingJpeg.reset();
    m_image = picture.isNull() ? QImage() : toSurfaceFormat(picture);
}

void ImageSurface::PictureObject(const QImage &picture)
{
    replace(picture);
}

QImage ImageSurface::PictureCopyHandle() const
{
    // QImage shares its pixels until one side writes, so this is a picture of
    // its own at the cost of a reference.
    return pixels();
}

void ImageSurface::PictureHandle(const QImage &picture)
{
    // Blending needs something to blend with, so an empty surface takes the picture as it is.
    // While blending, a null picture changes nothing; otherwise it empties the surface.
    if (m_blend && !isEmpty()) {
        if (!picture.isNull())
            blendIn(toSurfaceFormat(picture));
        return;
    }
    replace(picture);
}

int ImageSurface::PictureWidth() const
{
    // A pending JPEG answers from its header, already upright, so asking for the size does not
    // start a decode.
    return m_pendingJpeg ? m_pendingJpeg->size.width() : m_image.width();
}

int ImageSurface::PictureHeight() const
{
    return m_pendingJpeg ? m_pendingJpeg->size.height() : m_image.height();
}

// --- Geometry ----------------------------------------------------------------

QTransform ImageSurface::turnFor(int angle)
{
    // On screen a positive angle turns clockwise.
    QTransform turn;
    // QTransform turns clockwise for positive angles because y runs downwards; the minus sign
    // makes the public angle counter-clockwise.
    turn.rotate(-angle);
    return turn;
}

int ImageSurface::normalAngle(int degrees)
{
    // The remainder keeps the sign of its left side in C++, so a turn is added and reduced again:
    // -90 becomes 270, and 450 becomes 90.
    return ((degrees % FullTurn) + FullTurn) % FullTurn;
}

QSize ImageSurface::RotatedSize(QSize size, int degrees)
{
    const int angle = normalAngle(degrees);
    if (angle == 0 || angle == HalfTurn || size.isEmpty())
        return size;
    // The bounding box QImage::transformed gives the turned picture.
    const QTransform placed = QImage::trueMatrix(turnFor(angle), size.width(), size.height());
    return placed.map(QPolygonF(QRectF(0, 0, size.width(), size.height()))).boundingRect().toAlignedRect().size();
}

void ImageSurface::RotateImage(int degrees)
{
    QImage &picture = editablePixels();
    const int angle = normalAngle(degrees);
    if (angle == 0)
        return;
    // Mirroring both ways is an exact half turn and needs no resampling.
    if (angle == HalfTurn) {
        picture = picture.mirrored(true, true);
        return;
    }
    const QTransform turn = turnFor(angle);
    if (angle % QuarterTurn == 0) {
        picture = checkedAllocation(picture.transformed(turn));
        return;
    }
    // A slanted turn yields an image with transparent corners; the conversion puts them on white
    // and returns to RGB32.
    picture = toSurfaceFormat(picture.transformed(turn, Qt::SmoothTransformation));
}

void ImageSurface::MirrorImage()
{
    QImage &picture = editablePixels();
    picture = picture.mirrored(true, false);
}

void ImageSurface::FlipImage()
{
    QImage &picture = editablePixels();
    picture = picture.mirrored(false, true);
}

void ImageSurface::CropImage(int x, int y, int width, int height)
{
    requireSize(width, height);
    QImage &picture = editablePixels();
    // The part off the picture is dropped, not filled: a crop at x = -10 with width 100 keeps at
    // most 90 columns, starting at 0.
    const QRect kept = QRect(x, y, width, height).intersected(picture.rect());
    if (kept.isEmpty())
        throw AppError(AppError::InvalidCall);
    picture = picture.copy(kept);
}

void ImageSurface::ResizeImage(int width, int height)
{
    requireSize(width, height);
    // This must precede editablePixels(), which would decode at full size.
    if (m_pendingJpeg)
        decodePending(QSize(width, height));
    QImage &picture = editablePixels();
    // A reduced decode may already have the exact size, and then no scaling is done.
    if (picture.size() == QSize(width, height))
        return;
    // Smooth scaling may return another pixel format, so the result is converted back for the code
    // that reads rows as QRgb.
    picture = checkedAllocation(picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGB32));
}

void ImageSurface::CreateBlankImage(int width, int height, QRgb colour)
{
    requireSize(width, height);
    // The new picture is complete before the old one is dropped, so a failed allocation leaves the
    // surface unchanged.
    QImage blank = checkedAllocation(QImage(width, height, QImage::Format_RGB32));
    blank.fill(colour | Opaque);
    m_pendingJpeg.reset();
    m_image = std::move(blank);
}

// --- Selection, blending -------------------------------------------------------

void ImageSurface::SelectRect(int x, int y, int width, int height)
{
    if (width < 0 || height < 0)
        throw AppError(AppError::InvalidCall);
    // Stored as asked, without clipping, so it may be set before a picture is loaded and also fits
    // later pictures of other sizes.
    m_selection = QRect(x, y, width, height);
}

void ImageSurface::ClearSelection()
{
    m_selection.reset();
}

void ImageSurface::SetBlend(BlendKind kind, int first, int second)
{
    m_blend = Blend{kind, first, second};
}

void ImageSurface::EndBlend()
{
    m_blend.reset();
}

// Clips anew at each use and does not decode. A selection of size 0 or wholly off the picture
// gives an empty rectangle, on which the pixel loops do nothing.
QRect ImageSurface::target() const
{
    const QRect whole(0, 0, PictureWidth(), PictureHeight());
    return m_selection ? m_selection->intersected(whole) : whole;
}

// Needs m_blend set and a picture that is not null, since the repeat below divides by its sides.
// PictureHandle checks both.
void ImageSurface::blendIn(const QImage &picture)
{
    QImage &own = editablePixels();
    const QRect area = target();
    // The grading runs across the selection as asked, even where the picture clips it.
    const QRect graded = m_selection.value_or(own.rect());
    const Blend blend = *m_blend;
    // With LeftToRight from 100 to 0 over 101 columns, column 25 keeps 75 percent. Uniform blends
    // and a span of one pixel leave span at 0 and use the first value alone, which also avoids
    // dividing by 0.
    auto share = [&](int x, int y) {
        int position = 0;
        int span = 0;
        if (blend.kind == BlendKind::LeftToRight) {
            position = x - graded.left();
            span = graded.width() - 1;
        } else if (blend.kind == BlendKind::TopToBottom) {
            position = y - graded.top();
            span = graded.height() - 1;
        }
        const double value = span > 0 ? blend.first + double(blend.second - blend.first) * position / span
                                      : double(blend.first);
        return std::clamp(static_cast<int>(std::lround(value)), 0, MaxPercent);
    };
    // Keeping 75 percent of 200 against 100 gives (15000 + 2500 + 50) / 100 = 175; the 50 rounds
    // to nearest.
    auto mix = [](int mine, int theirs, int keep) { return (mine * keep + theirs * (MaxPercent - keep) + 50) / 100; };
    forEachPixel(own, area, [&](QRgb pixel, int x, int y) {
        // The repeat counts from the surface's own origin, not the selection's corner: with a
        // picture 40 wide, a selection starting at x = 50 begins at its column 10.
        const QRgb other = pixelAt(picture, x % picture.width(), y % picture.height());
        const int keep = share(x, y);
        return qRgb(mix(qRed(pixel), qRed(other), keep), mix(qGreen(pixel), qGreen(other), keep),
                    mix(qBlue(pixel), qBlue(other), keep));
    });
}

// --- Colour operations and effects -----------------------------------------------

void ImageSurface::AdjustBrightness(int amount)
{
    QImage &picture = editablePixels();
    // An amount of 50 gives 127.5, which lround takes away from zero to 128; -50 gives -128. An
    // amount of 100 turns every channel to 255.
    const int step = static_cast<int>(std::lround(std::clamp(amount, -MaxPercent, MaxPercent) * 255.0 / MaxPercent));
    const ChannelTable table = makeTable([step](int c) { return c + step; });
    applyTables(picture, target(), table, table, table);
}

void ImageSurface::AdjustContrast(int amount)
{
    QImage &picture = editablePixels();
    // An amount of 50 gives a factor of 1.5, so a channel of 100 becomes 128 - 42 = 86. At -100
    // the factor is 0 and every channel becomes 128.
    const double factor = double(MaxPercent + std::clamp(amount, -MaxPercent, MaxPercent)) / MaxPercent;
    constexpr int middle = 128;
    const ChannelTable table =
        makeTable([factor](int c) { return middle + static_cast<int>(std::lround((c - middle) * factor)); });
    applyTables(picture, target(), table, table, table);
}

void ImageSurface::ShiftColors(int /*mode*/, int red, int green, int blue)
{
    QImage &picture = editablePixels();
    applyTables(picture, target(), makeTable([red](int c) { return c + red; }),
                makeTable([green](int c) { return c + green; }), makeTable([blue](int c) { return c + blue; }));
}

void ImageSurface::SoftenImage(int level)
{
    QImage &picture = editablePixels();
    const int passes = std::min(level, MaxPasses);
    const QRect area = target();
    if (passes <= 0 || area.isEmpty())
        return;
    // Each pass reaches one pixel further, so the neighbours that feed the
    // selection's edge are worked on too; what reaches them from the edge of
    // the work area stays outside the selection.
    const QRect work = area.adjusted(-passes, -passes, passes, passes).intersected(picture.rect());
    // The smoothing runs on a copy, so the margin around the selection is changed only there.
    // Three passes on columns 10 to 19 work on 7 to 22, cut short where the picture ends.
    QImage region = picture.copy(work);
    for (int pass = 0; pass < passes; ++pass)
        smoothOnce(region);
    copyBack(picture, area, region, work.topLeft());
}

void ImageSurface::SharpenImage(int level)
{
    QImage &picture = editablePixels();
    const int steps = std::min(level, MaxPasses);
    const QRect area = target();
    if (steps <= 0 || area.isEmpty())
        return;
    // The pixels to the left and above are already sharpened when a pixel is reached, so
    // neighbours are read from this untouched copy.
    const QImage before = picture.copy();
    const int right = picture.width() - 1;
    const int bottom = picture.height() - 1;
    forEachPixel(picture, area, [&](QRgb pixel, int x, int y) {
        const QRgb neighbours[] = {pixelAt(before, std::max(x - 1, 0), y), pixelAt(before, std::min(x + 1, right), y),
                                   pixelAt(before, x, std::max(y - 1, 0)), pixelAt(before, x, std::min(y + 1, bottom))};
        // Adds a quarter of the difference from the four neighbours for each step. With 120 among
        // neighbours summing to 400, two steps give 120 + 2 * 80 / 4 = 160. Even areas stay as
        // they are, and at the picture's edge the pixel stands in for its missing neighbour.
        auto sharpen = [&](int (*channel)(QRgb)) {
            int sum = 0;
            for (const QRgb n : neighbours)
                sum += channel(n);
            const int own = channel(pixel);
            return clampChannel(own + steps * (4 * own - sum) / 4);
        };
        return qRgb(sharpen(qRed), sharpen(qGreen), sharpen(qBlue));
    });
}

void ImageSurface::MakeGrey(int /*bits*/, int /*method*/, int /*flag*/)
{
    QImage &picture = editablePixels();
    forEachPixel(picture, target(), [](QRgb pixel, int, int) {
        // The weights sum to 1000, so white stays 255 and greys are unchanged; pure red gives
        // 76745 / 1000 = 76.
        const int luma = (299 * qRed(pixel) + 587 * qGreen(pixel) + 114 * qBlue(pixel) + 500) / 1000;
        return qRgb(luma, luma, luma);
    });
}

void ImageSurface::FillSelection(QRgb colour)
{
    QImage &picture = editablePixels();
    const QRgb opaque = colour | Opaque;
    forEachPixel(picture, target(), [opaque](QRgb, int, int) { return opaque; });
}

void ImageSurface::BlurEffect(int length, int horizontal, int vertical)
{
    QImage &picture = editablePixels();
    const int size = std::min(length, MaxBlurLength);
    const QRect area = target();
    if (size <= 1 || (horizontal == 0 && vertical == 0) || area.isEmpty())
        return;
    // Only the selection's own pixels are mixed: a band drawn in a colour
    // stays that colour where nothing darker lies within reach.
    QImage region = picture.copy(area);
    // The copy ends at the selection, so boxBlur repeats the selection's own edge pixels instead
    // of reaching outside. When both directions are asked for, the second works on the result of
    // the first.
    if (horizontal != 0)
        boxBlur(region, size, Qt::Horizontal);
    if (vertical != 0)
        boxBlur(region, size, Qt::Vertical);
    copyBack(picture, area, region, area.topLeft());
}

void ImageSurface::MosaicEffect(int size)
{
    requireSize(size, size);
    QImage &picture = editablePixels();
    const QRect area = target();
    for (int top = area.top(); top <= area.bottom(); top += size) {
        for (int left = area.left(); left <= area.right(); left += size) {
            // Blocks at the right and bottom are cut to the area: 10 columns at size 4 make blocks
            // 4, 4 and 2 wide, each averaged over its own pixels.
            const QRect block = QRect(left, top, size, size).intersected(area);
            // A block of 4096 x 4096 white pixels sums to over 4 billion per channel, more than an
            // int holds.
            qint64 red = 0, green = 0, blue = 0;
            // Returning the pixel unchanged makes this a reading pass; the mean must be known
            // before the second pass overwrites the block.
            forEachPixel(picture, block, [&](QRgb p, int, int) {
                red += qRed(p);
                green += qGreen(p);
                blue += qBlue(p);
                return p;
            });
            const qint64 count = qint64(block.width()) * block.height();
            const QRgb mean = qRgb(int((red + count / 2) / count), int((green + count / 2) / count),
                                   int((blue + count / 2) / count));
            forEachPixel(picture, block, [mean](QRgb, int, int) { return mean; });
        }
    }
}

void ImageSurface::FancyEffect(int reach, int share)
{
    QImage &picture = editablePixels();
    // A reach below 4 gives a radius of 0, and the effect does nothing.
    const int radius = reach / 4;
    const QRect area = target();
    if (radius <= 0 || share <= 0 || area.isEmpty())
        return;
    const QImage before = picture.copy();
    // A reach of 12 gives radius 3 and span 7, so the remainders 0 to 6 become offsets of -3 to
    // +3.
    const quint32 span = 2 * radius + 1;
    forEachPixel(picture, area, [&](QRgb pixel, int x, int y) {
        const quint32 h = positionHash(x, y);
        if (static_cast<int>(h % ShareScale) >= share)
            return pixel;
        // The choice of pixel and the two offsets start from different bits of one hash, so they
        // hardly depend on each other. Clamping keeps the source inside the selection, and reading
        // from the copy keeps moved colours from being moved again.
        const int fromX = std::clamp(x + static_cast<int>((h >> 8) % span) - radius, area.left(), area.right());
        const int fromY = std::clamp(y + static_cast<int>((h >> 20) % span) - radius, area.top(), area.bottom());
        return pixelAt(before, fromX, fromY);
    });
}

void ImageSurface::BrickEffect(int brickLength, int relief, int orientation)
{
    requireSize(brickLength, brickLength);
    QImage &picture = editablePixels();
    const QRect area = target();
    const int percent = std::clamp(relief, 0, MaxPercent);
    // A brick length of 20 gives courses 10 pixels high and a shift of 10.
    const int courseHeight = std::max(MinCourseHeight, brickLength / BrickLengthInCourses);
    const int stagger = brickLength / 2;
    const QRgb joint = m_backColor | Opaque;
    // The wall starts at the selection's corner, so every band begins with a whole course.
    forEachPixel(picture, area, [&](QRgb pixel, int x, int y) {
        // Along runs in the direction of the bricks, across counts the courses; upright courses
        // swap the two. Every orientation other than 1 lays them across.
        const int along = orientation == UprightCourses ? y - area.top() : x - area.left();
        const int across = orientation == UprightCourses ? x - area.left() : y - area.top();
        const int course = across / courseHeight;
        const int inCourse = across % courseHeight;
        // Odd courses start half a brick in: at length 20 their joints fall at 9, 29 and so on,
        // those of even courses at 19, 39.
        const int inBrick = (along + ((course & 1) ? stagger : 0)) % brickLength;
        // The order of the tests settles the overlaps: joint wins over light, and light over
        // shade. In a course 10 high, row 9 is joint, row 0 lit and row 8 shaded.
        if (inCourse == courseHeight - 1 || inBrick == brickLength - 1)
            return joint;
        if (inCourse == 0 || inBrick == 0)
            return lighten(pixel, percent);
        if (inCourse == courseHeight - 2 || inBrick == brickLength - 2)
            return darken(pixel, percent);
        return pixel;
    });
}

// Goes further than the emptying before a load: the selection, blending and back colour also
// return to their defaults, so the next user inherits none of them.
void ImageSurface::Reset()
{
    m_image = QImage();
    m_pendingJpeg.reset();
    m_selection.reset();
    m_blend.reset();
    m_backColor = White;
    m_error = NoError;
}
