/*
 * Takes server paths apart and puts them together as text alone; names() checks every part, and
 * parent() builds on it, while child() and folderPath() only join.
 */
#include "RemotePath.h"

#include "SafePath.h"

namespace RemotePath {

namespace {

const QLatin1Char Separator('/');

} // namespace

bool isValidName(const QString &name)
{
    return SafePath::isPlainName(name) && !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n'));
}

std::optional<QStringList> names(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    QString inner = path;
    if (isAbsolute(inner))
        inner.remove(0, 1);
    if (inner.endsWith(Separator))
        inner.chop(1);
    // Splitting an empty string would give one empty name instead of none, so the root has to
    // return here.
    if (inner.isEmpty())
        return QStringList();
    const QStringList parts = inner.split(Separator);
    for (const QString &part : parts)
        if (!isValidName(part))
            return std::nullopt;
    return parts;
}

QString folderPath(const QString &folder)
{
    return folder.endsWith(Separator) ? folder : folder + Separator;
}

QString child(const QString &folder, const QString &name)
{
    return folderPath(folder) + name;
}

QString parent(const QString &folder)
{
    std::optional<QStringList> parts = names(folder);
    // A path that names() refuses ends at the root too, just as the root itself does.
    if (!parts || parts->isEmpty())
        return QString(Separator);
    parts->removeLast();
    return Separator + parts->join(Separator);
}

} // namespace RemotePath
