#include "WineRegistry.h"

#include "RegistryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace WineRegistry {

namespace {

// A user hive is a few megabytes at most; anything far larger is no hive.
constexpr qint64 MaxHiveBytes = 256LL * 1024 * 1024;

} // namespace

QString prefixFolder()
{
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (!prefix.isEmpty() && QDir::isAbsolutePath(prefix))
        return prefix;
    return QDir::homePath() + QStringLiteral("/.wine");
}

std::optional<RegistryTree> currentUser(const QString &prefix)
{
    const QString path = prefix + QStringLiteral("/user.reg");
    const QFileInfo info(path);
    // Only a regular file: a pipe or a device put there would block or never end.
    if (!info.isFile() || info.size() > MaxHiveBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return RegistryFile::parse(file.readAll());
}

} // namespace WineRegistry
