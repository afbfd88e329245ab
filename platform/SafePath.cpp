/*
 * Checks a relative path name by name before appending it to a root, purely as text and without
 * looking at the disk.
 */
#include "SafePath.h"

#include <QStringList>

namespace SafePath {

bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(0));
}

QString joinUnder(const QString &root, const QString &relative)
{
    if (root.isEmpty() || relative.isEmpty())
        return {};
    const QStringList names = relative.split(QLatin1Char('/'));
    // A leading, trailing or doubled "/" splits into an empty name, so "/a", "a/" and "a//b" all
    // give "".
    for (const QString &name : names)
        if (!isPlainName(name))
            return {};
    QString joined = root;
    if (!joined.endsWith(QLatin1Char('/')))
        joined += QLatin1Char('/');
    return joined + relative;
}

} // namespace SafePath
