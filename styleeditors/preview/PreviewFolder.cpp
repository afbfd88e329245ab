/*
 * Keeps a temporary folder for the process and puts pages and copies of files into it. New content
 * goes through QSaveFile, which writes beside the target and replaces it on commit, so a
 * half-written file is not seen under the final name. path() is empty when the folder could not be
 * made, and the other methods test that before they touch the disk.
 */
#include "PreviewFolder.h"

#include "Cp1252.h"
#include "ErrorLog.h"
#include "FileRoutines.h"
#include "SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

constexpr qint64 CopyBlock = 64 * 1024;

QString canonical(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

} // namespace

QString PreviewFolder::PageName()
{
    return QStringLiteral("~qxwep.htm");
}

PreviewFolder &PreviewFolder::process()
{
    // Made at the first call and destroyed at program exit, when QTemporaryDir removes the folder
    // with its content.
    static PreviewFolder folder;
    return folder;
}

PreviewFolder::PreviewFolder()
    : m_dir(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lumbra-preview-XXXXXX")))
{
    if (!m_dir->isValid()) {
        WriteLog(QStringLiteral("PreviewFolder: ") + m_dir->errorString());
        return;
    }
    // The temporary folder is made for the user alone; say so in case the
    // system's default says otherwise.
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

PreviewFolder::~PreviewFolder() = default;

QString PreviewFolder::path() const
{
    return m_dir->isValid() ? m_dir->path() : QString();
}

PreviewFolder::Written PreviewFolder::write(const QString &name, const QString &text) const
{
    Written written;
    if (path().isEmpty()) {
        written.error = QStringLiteral("la cartella delle anteprime non esiste");
    } else if (!SafePath::isPlainName(name)) {
        written.error = QStringLiteral("nome di file non valido");
    } else {
        // Set before the write is tried, so a failed write can carry a path as well: callers have
        // to ask ok(), not look at the path.
        written.path = QDir(path()).filePath(name);
        QSaveFile file(written.path);
        if (!file.open(QIODevice::WriteOnly) || file.write(Cp1252::encode(text)) < 0 || !file.commit())
            written.error = file.errorString();
    }
    if (!written.ok())
        WriteLog(QStringLiteral("PreviewFolder.write: ") + name + QStringLiteral(" (") + written.error
                 + QStringLiteral(")."));
    return written;
}

QString PreviewFolder::copyIn(const QString &source, const QString &name) const
{
    if (path().isEmpty() || !SafePath::isPlainName(name))
        return {};
    if (!FileExists(source)) {
        // The earlier copy goes as well, or a page would go on showing a file that is no longer
        // there.
        QFile::remove(QDir(path()).filePath(name));
        return {};
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        WriteLog(QStringLiteral("PreviewFolder.copyIn: ") + source);
        QFile::remove(QDir(path()).filePath(name));
        return {};
    }
    return copyIn(in, name);
}

QString PreviewFolder::copyIn(QIODevice &content, const QString &name) const
{
    if (path().isEmpty() || !SafePath::isPlainName(name))
        return {};
    const QString target = QDir(path()).filePath(name);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        WriteLog(QStringLiteral("PreviewFolder.copyIn: ") + name);
        QFile::remove(target);
        return {};
    }
    while (!content.atEnd()) {
        const QByteArray block = content.read(CopyBlock);
        // An empty block before the end means the read failed. cancelWriting() makes the commit
        // below fail, so read and write errors share one way out. A file of 150000 bytes goes in
        // blocks of 65536, 65536 and 18928; an empty one skips the loop and is committed empty.
        if (block.isEmpty() || out.write(block) != block.size()) {
            out.cancelWriting();
            break;
        }
    }
    if (!out.commit()) {
        WriteLog(QStringLiteral("PreviewFolder.copyIn: ") + name + QStringLiteral(" (") + out.errorString()
                 + QStringLiteral(")."));
        QFile::remove(target);
        return {};
    }
    return target;
}

// False for the folder itself and for a file that does not exist yet.
bool PreviewFolder::holds(const QString &path) const
{
    const QString folder = canonical(this->path());
    const QString inside = canonical(path);
    return !folder.isEmpty() && !inside.isEmpty() && inside.startsWith(folder + QLatin1Char('/'));
}
