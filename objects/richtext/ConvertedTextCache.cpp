/*
 * Keeps converted texts by output folder; a stale entry is passed over, not removed, until store
 * replaces it or clear empties the cache.
 */
#include "ConvertedTextCache.h"

#include "BuildContext.h"

#include <QDir>
#include <QFileInfo>

QString ConvertedTextCache::folderKey(const BuildContext &context)
{
    const QFileInfo folder(context.outputRoot());
    // Empty while the folder does not exist.
    const QString canonical = folder.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : canonical;
}

const ConvertedText *ConvertedTextCache::find(const BuildContext &context) const
{
    const auto entry = m_byFolder.constFind(folderKey(context));
    if (entry == m_byFolder.constEnd())
        return nullptr;
    for (const QString &file : entry->files) {
        if (!QFileInfo(context.outputPath(file)).isFile())
            return nullptr;
    }
    // Points into the hash: a later store or clear may leave it dangling.
    return &*entry;
}

void ConvertedTextCache::store(const BuildContext &context, ConvertedText text)
{
    m_byFolder.insert(folderKey(context), std::move(text));
}
