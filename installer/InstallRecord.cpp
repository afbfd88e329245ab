#include "InstallRecord.h"

#include "SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray Header = "vkdSetup uninstall record 1";
const QString FolderKind = QStringLiteral("folder");
const QString FileKind = QStringLiteral("file");
const QString ProgramFolderKind = QStringLiteral("program-folder");
const QString ProgramFileKind = QStringLiteral("program-file");
constexpr qint64 LongestRecord = 16 * 1024 * 1024;

} // namespace

const QString InstallRecord::FileName = QStringLiteral("vkdUninst.dat");
const QStringList InstallRecord::ProgramFolders = {QStringLiteral("temp")};
const QStringList InstallRecord::ProgramFiles = {QStringLiteral("Qxpkcr.dat"), QStringLiteral("Qxlbcfg.dat"),
                                                 QStringLiteral("QxError.log")};

InstallRecord::InstallRecord(const QString &installFolder)
    : m_folder(QDir::cleanPath(installFolder))
{
}

QString InstallRecord::filePath() const
{
    return m_folder + QLatin1Char('/') + FileName;
}

bool InstallRecord::start()
{
    const QFileInfo info(filePath());
    if (info.isSymLink())
        return false;
    if (read(m_folder))
        return true;
    QFile file(filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(Header + '\n');
    for (const QString &name : ProgramFolders)
        file.write((ProgramFolderKind + QLatin1Char(' ') + name + QLatin1Char('\n')).toUtf8());
    for (const QString &name : ProgramFiles)
        file.write((ProgramFileKind + QLatin1Char(' ') + name + QLatin1Char('\n')).toUtf8());
    return file.error() == QFileDevice::NoError;
}

void InstallRecord::addFolder(const QString &path)
{
    addLine(FolderKind, path);
}

void InstallRecord::addFile(const QString &path)
{
    addLine(FileKind, path);
}

void InstallRecord::addLine(const QString &kind, const QString &path)
{
    const QString cleaned = QDir::cleanPath(path);
    if (!cleaned.startsWith(m_folder + QLatin1Char('/')))
        return;
    const QString relative = cleaned.mid(m_folder.size() + 1);
    // A name with a line break cannot stand on a line of its own: such a
    // file is left out of the record rather than recorded wrongly.
    if (relative.contains(QLatin1Char('\n')) || relative.contains(QLatin1Char('\r')))
        return;
    QFile file(filePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write((kind + QLatin1Char(' ') + relative + QLatin1Char('\n')).toUtf8());
}

std::optional<InstallRecord::Contents> InstallRecord::read(const QString &installFolder)
{
    const QString folder = QDir::cleanPath(installFolder);
    const QString path = folder + QLatin1Char('/') + FileName;
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() > LongestRecord)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.readLine().trimmed() != Header)
        return std::nullopt;
    Contents contents;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank < 0)
            continue;
        const QString kind = line.left(blank);
        const QString relative = line.mid(blank + 1);
        if (SafePath::joinUnder(folder, relative).isEmpty() || relative == FileName)
            continue;
        if (kind == FolderKind)
            contents.folders.append(relative);
        else if (kind == FileKind)
            contents.files.append(relative);
        else if (kind == ProgramFolderKind)
            contents.programFolders.append(relative);
        else if (kind == ProgramFileKind)
            contents.programFiles.append(relative);
    }
    return contents;
}
