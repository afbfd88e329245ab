#include "RegistryStore.h"

#include "RegistryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <optional>

namespace {

// Another program holds the lock only for one read and one write.
constexpr int LockWaitMs = 5000;
const QFileDevice::Permissions PrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions PrivateFolder = PrivateFile | QFileDevice::ExeOwner;

QString configHome()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

// The tree a file holds: empty when there is no file, nothing when there is
// one that cannot be read (it must not then be overwritten).
std::optional<RegistryTree> load(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return RegistryTree();
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return RegistryFile::parse(file.readAll());
}

} // namespace

RegistryStore::RegistryStore(RegistryRoot root)
    : m_filePath(folder() + QLatin1Char('/') + rootName(root) + QStringLiteral(".reg"))
    , m_title(QStringLiteral("Registry of the Lumbra suite: %1").arg(rootName(root)))
{
}

RegistryStore::RegistryStore(const QString &filePath)
    : m_filePath(filePath)
    , m_title(QStringLiteral("Registry of the Lumbra suite"))
{
}

QString RegistryStore::rootName(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryRoot::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegistryRoot::ClassesRoot:
        break;
    }
    return QStringLiteral("HKEY_CLASSES_ROOT");
}

QString RegistryStore::folder()
{
    return configHome() + QStringLiteral("/Lumbra/registry");
}

RegistryTree RegistryStore::read() const
{
    return load(m_filePath).value_or(RegistryTree());
}

bool RegistryStore::edit(const std::function<void(RegistryTree &)> &change)
{
    const QString folderPath = QFileInfo(m_filePath).absolutePath();
    if (!QDir(folderPath).exists()) {
        if (!QDir().mkpath(folderPath))
            return false;
        QFile::setPermissions(folderPath, PrivateFolder);
    }

    QLockFile lock(m_filePath + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs))
        return false;
    std::optional<RegistryTree> tree = load(m_filePath);
    if (!tree)
        return false;
    const RegistryTree before = *tree;
    change(*tree);
    if (*tree == before && QFile::exists(m_filePath))
        return true;

    const bool isNew = !QFile::exists(m_filePath);
    QSaveFile file(m_filePath);
    // Unbuffered, so that a short write (a full disk) shows in write()'s
    // count: QSaveFile's own flush lets it pass and would commit a cut file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray text = RegistryFile::serialize(*tree, m_title);
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    if (isNew)
        QFile::setPermissions(m_filePath, PrivateFile);
    return true;
}
