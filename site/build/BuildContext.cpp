/*
 * Keeps the state one site build shares and gives each source file its own web name. copyIntoSite
 * gets the name from webNameFor and leaves the copying to copyAs; copyAs and writeTextFile both
 * resolve their target through outputPath and record failures rather than stopping the build. The
 * current context is a plain global pointer without a lock, which Scope sets and restores, so
 * nested scopes must end in reverse order.
 */
#include "BuildContext.h"

#include "CurrentFolder.h"
#include "FileRoutines.h"
#include "PathRoutines.h"
#include "SafePath.h"

#include <QFileInfo>

namespace {

// Not owned: the context given to a Scope must outlive that Scope.
BuildContext *currentContext = nullptr;

} // namespace

BuildContext::BuildContext(const QString &outputRoot, Kind kind)
    : m_outputRoot(outputRoot)
    , m_kind(kind)
{
}

BuildContext *BuildContext::current()
{
    return currentContext;
}

BuildContext &BuildContext::currentOr(std::optional<BuildContext> &fallback)
{
    if (currentContext)
        return *currentContext;
    // The fallback lives in the caller's optional, so the reference is good only as long as that
    // is; emplace discards any context it held before.
    return fallback.emplace(CurrentFolder::path(), Kind::Test);
}

BuildContext::Scope::Scope(BuildContext &context)
    : m_previous(currentContext)
{
    currentContext = &context;
}

BuildContext::Scope::~Scope()
{
    currentContext = m_previous;
}

QString BuildContext::outputPath(const QString &relative) const
{
    return SafePath::joinUnder(m_outputRoot, relative);
}

QString BuildContext::sourceKey(const QString &sourcePath)
{
    // One file reached by two spellings of its path is still one file.
    const QFileInfo info(CurrentFolder::resolve(sourcePath));
    // The canonical path is empty for a file that does not exist; the absolute path then serves as
    // key. For one that exists, symbolic links are resolved, so a link and its target share one
    // web name.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString BuildContext::freeWebName(const QString &webName) const
{
    if (!m_takenWebNames.contains(webName))
        return webName;
    // The number goes before the last dot: with "logo.gif" and "logo_2.gif" taken, the result is
    // "logo_3.gif". A name without a dot gets it at its end.
    const int dot = webName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? webName : webName.left(dot);
    const QString ext = dot < 0 ? QString() : webName.mid(dot);
    for (int i = 2;; ++i) {
        const QString candidate = stem + QLatin1Char('_') + QString::number(i) + ext;
        if (!m_takenWebNames.contains(candidate))
            return candidate;
    }
}

QString BuildContext::webNameFor(const QString &sourcePath)
{
    const QString key = sourceKey(sourcePath);
    const auto known = m_webNameOfSource.constFind(key);
    if (known != m_webNameOfSource.constEnd())
        return *known;
    const QString name = freeWebName(GetWebFileName(sourcePath));
    // Both tables are filled together, before any copying, so the name stays taken by this source
    // even when its copy fails.
    m_webNameOfSource.insert(key, name);
    m_takenWebNames.insert(name);
    return name;
}

QString BuildContext::copyIntoSite(const QString &sourcePath, const QString &folder)
{
    const QString webName = webNameFor(sourcePath);
    const QString relative = folder.isEmpty() ? webName : folder + QLatin1Char('/') + webName;
    copyAs(sourcePath, relative);
    return relative;
}

bool BuildContext::copyAs(const QString &sourcePath, const QString &relative)
{
    const QString destination = outputPath(relative);
    if (destination.isEmpty()) {
        addFailure(sourcePath + QStringLiteral(" -> ") + relative);
        return false;
    }
    // FileCopyEx refuses anything but a regular file and logs the refusal.
    QString error;
    if (!FileCopyEx(CurrentFolder::resolve(sourcePath), destination, error)) {
        addFailure(sourcePath + QStringLiteral(": ") + error);
        return false;
    }
    return true;
}

bool BuildContext::writeTextFile(const QString &relative, const QString &text)
{
    const QString destination = outputPath(relative);
    if (destination.isEmpty()) {
        addFailure(relative);
        return false;
    }
    if (!WriteFileFromString(destination, text)) {
        addFailure(relative);
        return false;
    }
    return true;
}
