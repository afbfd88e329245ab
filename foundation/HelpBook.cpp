/*
 * Builds page paths from topic numbers as text, without looking at the disk, and tests links by
 * the real paths on disk.
 */
#include "HelpBook.h"

#include "AppFolders.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString helpFolderName = QStringLiteral("help");
const QString pageExtension = QStringLiteral(".html");

} // namespace

HelpBook::HelpBook()
    : HelpBook(AppFolders::programFolder() + QLatin1Char('/') + helpFolderName)
{
}

HelpBook::HelpBook(const QString &folder)
    : m_folder(QDir::cleanPath(folder))
{
}

QString HelpBook::topicPath(int topic) const
{
    return m_folder + QLatin1Char('/') + QString::number(topic) + pageExtension;
}

QString HelpBook::indexPath() const
{
    return m_folder + QStringLiteral("/index") + pageExtension;
}

bool HelpBook::contains(const QUrl &url) const
{
    if (!url.isLocalFile())
        return false;
    const QString root = QFileInfo(m_folder).canonicalFilePath();
    const QFileInfo file(url.toLocalFile());
    const QString path = file.canonicalFilePath();
    // canonicalFilePath is empty for a missing path, so a missing folder contains nothing. The
    // added slash keeps "/app/help2/a.html" from matching "/app/help".
    return !root.isEmpty() && file.isFile() && path.startsWith(root + QLatin1Char('/'));
}
