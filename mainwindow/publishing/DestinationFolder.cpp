#include "DestinationFolder.h"

#include "AppFolders.h"
#include "PathRoutines.h"

#include <QDir>
#include <QFileInfo>

namespace DestinationFolder {

namespace {

// The absolute path with links resolved as far as the folders exist; the
// part that does not exist yet is taken as written.
QString resolved(const QString &path)
{
    QString existing = QDir::cleanPath(path);
    QString missing;
    while (!QFileInfo::exists(existing)) {
        const qsizetype cut = existing.lastIndexOf(QLatin1Char('/'));
        if (cut <= 0)
            return QDir::cleanPath(path);
        missing = existing.mid(cut) + missing;
        existing = existing.left(cut);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + missing);
}

// Whether inner is outer or lies inside it.
bool isWithin(const QString &inner, const QString &outer)
{
    if (inner == outer || outer == QLatin1String("/"))
        return true;
    return inner.startsWith(outer + QLatin1Char('/'));
}

} // namespace

QString FromBox(const QString &text)
{
    return SetTrailingSep(text, true);
}

bool IsRefused(const QString &folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return true;
    const QString target = resolved(folder);
    const QString program = resolved(AppFolders::programFolder());
    const QString data = resolved(AppFolders::userFolder());
    const QString home = resolved(QDir::homePath());
    // Nothing is written into the program's folders...
    if (isWithin(target, program) || isWithin(target, data))
        return true;
    // ... nor around them, nor loose into the home folder.
    return isWithin(program, target) || isWithin(data, target) || isWithin(home, target);
}

bool HoldsFiles(const QString &folder)
{
    const QDir dir(folder);
    return dir.exists() && !dir.entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
}

} // namespace DestinationFolder
