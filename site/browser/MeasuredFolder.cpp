#include "MeasuredFolder.h"

#include "FileRoutines.h"
#include "PictureProbe.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>

const QString MeasuredFolder::Origin = QStringLiteral("http://measured.lumbra.invalid/");

namespace {

// The first segment of a text's page address, which no file name of the
// folder is taken to start with.
const QString TextSegment = QStringLiteral("lumbra-text-");

QString mimeTypeOf(const QString &file)
{
    return QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).name();
}

// Whether the file is a picture of pixels a browser shows: one its first
// bytes make a JPEG, PNG, GIF, BMP or WebP picture, as a browser takes it
// whatever its name or the type it is served with, or one its name gives
// such a type.  (An icon is served as any file: the browsers lay it out at
// its largest picture, which its header does not tell; an SVG drawing is
// laid out as it draws.)
bool isPicture(const QString &file)
{
    static const QStringList pictureTypes{QStringLiteral("image/jpeg"), QStringLiteral("image/png"),
                                          QStringLiteral("image/apng"), QStringLiteral("image/gif"),
                                          QStringLiteral("image/bmp"),  QStringLiteral("image/webp")};
    if (pictureTypes.contains(mimeTypeOf(file)))
        return true;
    QFile opened(file);
    if (!opened.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = opened.read(16);
    return start.startsWith("\xFF\xD8\xFF") || start.startsWith("\x89PNG\r\n\x1A\n") || start.startsWith("GIF87a")
           || start.startsWith("GIF89a") || start.startsWith("BM")
           || (start.startsWith("RIFF") && start.mid(8, 6) == "WEBPVP");
}

void appendBigEndian(QByteArray &bytes, int value)
{
    bytes.append(char((value >> 8) & 0xFF));
    bytes.append(char(value & 0xFF));
}

// The most pixels a side of a JPEG may have.
constexpr int LongestJpegSide = 0xFFFF;

// The header of a grey JPEG of size stored, whose data end at once: laid
// out as any picture of that size, turned sideways by its Exif orientation
// where the picture's camera asked for it (so that image-orientation leaves
// it as stored too), and drawn grey.  A drawing of the size would not do:
// Chromium gives it no density of its own (an image-set() of "2x" leaves it
// at its size), and a drawing has no orientation to leave.
QByteArray emptyJpeg(QSize stored, bool turnedSideways)
{
    QByteArray jpeg("\xFF\xD8", 2);
    if (turnedSideways) {
        // "Exif\0\0", a big-endian TIFF header and one entry: the
        // orientation, 6 (turned a quarter clockwise).
        static const char exif[] = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 0x2A, 0, 0, 0, 8, 0, 1, 0x01, 0x12,
                                    0,   3,   0, 0, 0, 1, 0, 6,   0, 0,    0, 0, 0, 0};
        jpeg.append("\xFF\xE1", 2);
        appendBigEndian(jpeg, int(sizeof exif) + 2);
        jpeg.append(exif, sizeof exif);
    }
    // A quantization table of ones, the frame (8 bits, one component),
    // Huffman tables that hold one code each, and the scan's header.
    jpeg.append("\xFF\xDB\x00\x43\x00", 5);
    jpeg.append(QByteArray(64, '\x01'));
    jpeg.append("\xFF\xC0\x00\x0B\x08", 5);
    appendBigEndian(jpeg, stored.height());
    appendBigEndian(jpeg, stored.width());
    jpeg.append("\x01\x01\x11\x00", 4);
    for (const char table : {'\x00', '\x10'}) {
        jpeg.append("\xFF\xC4\x00\x14", 4);
        jpeg.append(table);
        jpeg.append('\x01');
        jpeg.append(QByteArray(15, '\x00'));
        jpeg.append('\x00');
    }
    jpeg.append("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    jpeg.append("\xFF\xD9", 2);
    return jpeg;
}

// A drawing of the size given with nothing in it: a picture too large for
// a JPEG's stand-in, laid out at the same size.
QByteArray emptyDrawing(QSize size)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\"/>")
        .arg(size.width())
        .arg(size.height())
        .toUtf8();
}

// The first byte and the last of a Range header's first range ("bytes=0-",
// "bytes=100-199", "bytes=-500") in a file of size bytes; the last is
// size - 1 when the range runs to the end.
std::optional<std::pair<qint64, qint64>> rangeOf(const QString &range, qint64 size)
{
    static const QRegularExpression first(QStringLiteral("^\\s*bytes\\s*=\\s*(\\d*)\\s*-\\s*(\\d*)"));
    const QRegularExpressionMatch match = first.match(range);
    if (!match.hasMatch() || (match.capturedLength(1) == 0 && match.capturedLength(2) == 0))
        return std::nullopt;
    if (match.capturedLength(1) == 0) {
        const qint64 suffix = match.captured(2).toLongLong();
        return std::pair{std::max<qint64>(0, size - suffix), size - 1};
    }
    const qint64 start = match.captured(1).toLongLong();
    const qint64 end = match.capturedLength(2) ? std::min(match.captured(2).toLongLong(), size - 1) : size - 1;
    return std::pair{start, end};
}

} // namespace

MeasuredFolder::MeasuredFolder(const QString &folder)
    : m_folder(folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath())
{
}

QString MeasuredFolder::textBase(quint64 n)
{
    return Origin + TextSegment + QString::number(n) + QLatin1Char('/');
}

bool MeasuredFolder::underTextBase(const QString &address)
{
    return address.startsWith(Origin + TextSegment);
}

QString MeasuredFolder::fileNamed(const QString &folder, const QString &typed)
{
    // As a browser reads the name of an address of its own site: without
    // the blanks and controls around it, or the tabs and line ends in it,
    // and with "\" for "/".
    QString name;
    for (const QChar c : typed) {
        if (c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            name += c == QLatin1Char('\\') ? QLatin1Char('/') : c;
    }
    const auto blankOrControl = [](QChar c) { return c.unicode() <= 0x20; };
    while (!name.isEmpty() && blankOrControl(name.back()))
        name.chop(1);
    qsizetype first = 0;
    while (first < name.size() && blankOrControl(name[first]))
        ++first;
    return MeasuredFolder(folder).fileOf(QUrl(textBase(0)).resolved(QUrl(name.mid(first))));
}

QString MeasuredFolder::fileOf(const QUrl &address) const
{
    if (m_folder.isEmpty() || !address.isValid() || !address.toString(QUrl::FullyEncoded).startsWith(Origin))
        return {};
    QString path = address.path(QUrl::FullyDecoded);
    // A relative name resolves under the text's own segment; a name from
    // the root, under the folder itself.
    if (path.startsWith(QLatin1Char('/') + TextSegment))
        path = path.mid(path.indexOf(QLatin1Char('/'), 1));
    if (path.contains(QLatin1Char('\\')) || path.contains(QChar(0)))
        return {};
    const QString canonical = QFileInfo(m_folder + QDir::cleanPath(QLatin1Char('/') + path)).canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(m_folder + QLatin1Char('/')) || !FileExists(canonical))
        return {};
    return canonical;
}

std::optional<MeasuredFolder::Served> MeasuredFolder::serve(const QString &address, const QString &range)
{
    const QString file = fileOf(QUrl(address));
    if (file.isEmpty())
        return std::nullopt;
    const qint64 size = QFileInfo(file).size();
    if (!range.isEmpty())
        return piece(file, size, range);
    return whole(file, size);
}

std::optional<MeasuredFolder::Served> MeasuredFolder::whole(const QString &file, qint64 size)
{
    if (isPicture(file))
        return standIn(file);
    if (size <= WholeFileBytes)
        return Served{200, mimeTypeOf(file), {}, file, 0, size, {}};
    return std::nullopt;
}

std::optional<MeasuredFolder::Served> MeasuredFolder::standIn(const QString &file)
{
    // A picture in a format the browsers do not show (a PBM named ".png")
    // is refused as they find it.
    static const QByteArrayList shownFormats{"jpeg", "jpg", "png", "gif", "bmp", "webp"};
    QFile picture(file);
    const PictureHeader header = PictureProbe::judgeFile(picture);
    if (!header.accepted() || header.size.isEmpty() || !shownFormats.contains(header.format))
        return std::nullopt;
    const QSize upright = header.uprightSize();
    if (header.size.width() > LongestJpegSide || header.size.height() > LongestJpegSide)
        return Served{200, QStringLiteral("image/svg+xml"), emptyDrawing(upright), {}, 0, 0, {}};
    const bool sideways = header.turn.testFlag(QImageIOHandler::TransformationRotate90);
    return Served{200, QStringLiteral("image/jpeg"), emptyJpeg(header.size, sideways), {}, 0, 0, {}};
}

std::optional<MeasuredFolder::Served> MeasuredFolder::piece(const QString &file, qint64 size, const QString &range)
{
    const std::optional<std::pair<qint64, qint64>> wanted = rangeOf(range, size);
    if (!wanted)
        return whole(file, size);
    const auto [start, end] = *wanted;
    if (start >= size || start > end)
        return Served{416, mimeTypeOf(file), {}, {}, 0, 0, QStringLiteral("bytes */%1").arg(size)};
    qint64 &served = m_rangeBytes[file];
    const qint64 length = std::min({end - start + 1, RangePieceBytes, RangeBytesPerFile - served});
    if (length <= 0)
        return std::nullopt;
    served += length;
    return Served{206,
                  mimeTypeOf(file),
                  {},
                  file,
                  start,
                  length,
                  QStringLiteral("bytes %1-%2/%3").arg(start).arg(start + length - 1).arg(size)};
}
