#include "PointerFile.h"

#include "FileRoutines.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

namespace PointerFile {

namespace {

// A pointer file larger than this is not a pointer.
constexpr qint64 MaxBytes = 1024 * 1024;
// The header of an icon or cursor file: reserved (0), type (1 icon, 2
// cursor), count, then the first entry, whose bytes 4 to 7 hold a cursor's
// hot spot.
constexpr int HeaderBytes = 6 + 16;
constexpr quint16 CursorType = 2;

quint16 word(const QByteArray &bytes, int at)
{
    return quint16(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
}

} // namespace

std::optional<QCursor> Load(const QString &path)
{
    if (path.isEmpty() || !FileExists(path))
        return std::nullopt;
    QFile file(path);
    if (file.size() > MaxBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return FromBytes(file.readAll());
}

std::optional<QCursor> FromBytes(const QByteArray &bytes)
{
    if (bytes.size() > MaxBytes || bytes.size() < HeaderBytes || word(bytes, 0) != 0)
        return std::nullopt;
    const bool cursor = word(bytes, 2) == CursorType;
    QByteArray content = bytes;
    QBuffer buffer(&content);
    QImageReader reader(&buffer, cursor ? "cur" : "ico");
    const QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    QPoint hotSpot = cursor ? QPoint(word(bytes, 10), word(bytes, 12)) : picture.rect().center();
    if (!picture.rect().contains(hotSpot))
        hotSpot = QPoint(0, 0);
    return QCursor(QPixmap::fromImage(picture), hotSpot.x(), hotSpot.y());
}

} // namespace PointerFile
