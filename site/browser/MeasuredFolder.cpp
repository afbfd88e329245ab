#include "MeasuredFolder.h"

#include "FileRoutines.h"
#include "PictureProbe.h"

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

// A picture of the size given that draws nothing: a large picture's
// stand-in, laid out at the same size.
QByteArray standIn(QSize size)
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

QString MeasuredFolder::fileOf(const QString &address) const
{
    if (m_folder.isEmpty() || !address.startsWith(Origin))
        return {};
    const QUrl url(address);
    QString path = url.path(QUrl::FullyDecoded);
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
    const QString file = fileOf(address);
    if (file.isEmpty())
        return std::nullopt;
    const qint64 size = QFileInfo(file).size();
    if (!range.isEmpty())
        return piece(file, size, range);
    return whole(file, size);
}

std::optional<MeasuredFolder::Served> MeasuredFolder::whole(const QString &file, qint64 size)
{
    if (size <= WholeFileBytes)
        return Served{200, mimeTypeOf(file), {}, file, 0, size, {}};
    QFile picture(file);
    const PictureHeader header = PictureProbe::judgeFile(picture);
    if (!header.accepted() || !header.uprightSize().isValid())
        return std::nullopt;
    return Served{200, QStringLiteral("image/svg+xml"), standIn(header.uprightSize()), {}, 0, 0, {}};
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
