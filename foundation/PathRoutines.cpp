#include "PathRoutines.h"

#include "CurrentFolder.h"
#include "StringRoutines.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

namespace {

// A project made elsewhere may hold "\" paths, so both count as separators.
qsizetype lastSeparator(const QString &path)
{
    return qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

// The stem of a file name: all before its last ".", or the whole name.
QString fileStem(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// Characters that are fine in file names but not in the built site's
// names: each character of the first text becomes the one at the same
// place of the second.
const QString &webUnsafeCharacters()
{
    static const QString from = QStringLiteral(u" £$%&()=^'ìéè+çò@°à#<>,;.§ù[]{}");
    return from;
}
const QString &webSafeCounterparts()
{
    static const QString to = QStringLiteral(u"__________iee_co__a_______u____");
    return to;
}

// Characters a Linux name may hold that would break an HTML attribute or
// a URL; none of them could appear in a name made on Windows.
bool breaksAttributeOrUrl(QChar c)
{
    return c == u'"' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'|'
        || c.category() == QChar::Other_Control;
}

QString mapToWebSafe(QString stem)
{
    const QString &from = webUnsafeCharacters();
    const QString &to = webSafeCounterparts();
    for (qsizetype i = 0; i < from.size(); ++i)
        stem = ReplaceText(stem, from.at(i), to.at(i));
    return stem;
}

QString replaceBreakingCharacters(QString name)
{
    for (QChar &c : name)
        if (breaksAttributeOrUrl(c))
            c = u'_';
    return name;
}

} // namespace

QString GetFileName(const QString &path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString GetFolder(const QString &path)
{
    const QString trimmed = TrimSpaces(path);
    if (trimmed.isEmpty())
        return {};
    const qsizetype sep = lastSeparator(trimmed);
    return sep < 0 ? QStringLiteral(".") : TrimSpaces(trimmed.left(sep));
}

QString GetFileExt(const QString &path)
{
    const QString trimmed = TrimSpaces(path);
    const qsizetype dot = trimmed.lastIndexOf(u'.');
    return dot < 0 ? QString() : trimmed.mid(dot + 1).toLower();
}

QString SetTrailingSep(const QString &path, bool strip, const QString &separator)
{
    const QString trimmed = TrimSpaces(path);
    if (trimmed.isEmpty())
        return strip ? QString() : separator;
    if (strip)
        return trimmed.endsWith(separator) ? trimmed.chopped(separator.size()) : trimmed;
    return trimmed.endsWith(separator) ? trimmed : trimmed + separator;
}

QString ResolveDotDot(const QString &path, const QString &separator)
{
    const qsizetype sepSize = separator.size();
    QString p = SetTrailingSep(path, false, separator);
    for (;;) {
        if (p.startsWith(QStringLiteral("..")))
            return p;
        const qsizetype dots = p.indexOf(QStringLiteral(".."));
        if (dots < 0)
            return SetTrailingSep(p, true, separator);
        const bool enclosed = dots >= sepSize && QStringView(p).mid(dots - sepSize, sepSize) == separator
                           && QStringView(p).mid(dots + 2, sepSize) == separator;
        if (!enclosed)
            return {};
        // The separator in front of the folder name that ".." climbs out of.
        const qsizetype searchFrom = dots - sepSize - 1;
        const qsizetype previous = searchFrom < 0 ? -1 : p.lastIndexOf(separator, searchFrom);
        if (previous < 0)
            return {};
        p = p.left(previous + sepSize) + p.mid(dots + 2 + sepSize);
    }
}

QString ShortenPath(const QString &path)
{
    if (!path.startsWith(u'/') || path.size() <= 40 || path.count(u'/') < 3)
        return path;
    const QString firstFolder = path.section(u'/', 1, 1);
    return QStringLiteral("/") + firstFolder + QStringLiteral("/../") + GetFileName(path);
}

QString ShownPath(const QString &path)
{
    constexpr qsizetype LongestShownPath = 260;
    constexpr qsizetype ShownEnd = 60;
    if (path.size() <= LongestShownPath)
        return path;
    return path.left(LongestShownPath - ShownEnd - 1) + QChar(0x2026) + path.right(ShownEnd);
}

QString GetLongPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString absolute = CurrentFolder::resolve(path);
    return QFileInfo::exists(absolute) ? absolute : QString();
}

QString GetWebFileName(const QString &path)
{
    const QString name = GetFileName(path).toLower();
    const bool hasExtension = name.contains(u'.');
    QString stem = mapToWebSafe(fileStem(name));
    if (stem.size() > 25)
        stem = stem.left(12) + u'_' + stem.right(12);
    const QString webName = hasExtension ? stem + u'.' + GetFileExt(name) : stem;
    return replaceBreakingCharacters(webName);
}

QString GetSystemDir()
{
    return SetTrailingSep(QLibraryInfo::path(QLibraryInfo::LibrariesPath), true);
}

QString GetTempDir()
{
    return SetTrailingSep(QDir::tempPath(), true);
}
