#include "MeasuredFolder.h"

#include "FileRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

const QString MeasuredFolder::Origin = QStringLiteral("http://measured.lumbra.invalid/");

namespace {

// The first segment of a text's page address, which no file name of the
// folder is taken to start with.
const QString TextSegment = QStringLiteral("lumbra-text-");

} // namespace

MeasuredFolder::MeasuredFolder(const QString &folder)
    : m_folder(folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath())
{
}

QString MeasuredFolder::textBase(quint64 n)
{
    return Origin + TextSegment + QString::number(n) + QLatin1Char('/');
}

std::optional<MeasuredFolder::File> MeasuredFolder::file(const QString &address) const
{
    if (m_folder.isEmpty() || !address.startsWith(Origin))
        return std::nullopt;
    const QUrl url(address);
    QString path = url.path(QUrl::FullyDecoded);
    // A relative name resolves under the text's own segment; a name from
    // the root, under the folder itself.
    if (path.startsWith(QLatin1Char('/') + TextSegment))
        path = path.mid(path.indexOf(QLatin1Char('/'), 1));
    if (path.contains(QLatin1Char('\\')) || path.contains(QChar(0)))
        return std::nullopt;
    const QFileInfo info(m_folder + QDir::cleanPath(QLatin1Char('/') + path));
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(m_folder + QLatin1Char('/')))
        return std::nullopt;
    if (!FileExists(canonical) || QFileInfo(canonical).size() > LargestFile)
        return std::nullopt;
    QFile source(canonical);
    if (!source.open(QIODevice::ReadOnly))
        return std::nullopt;
    File served;
    served.bytes = source.read(LargestFile);
    served.mimeType = QMimeDatabase().mimeTypeForFile(canonical, QMimeDatabase::MatchExtension).name();
    return served;
}
