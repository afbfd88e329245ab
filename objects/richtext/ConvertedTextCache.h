#pragma once

#include "RichTextHtml.h"

#include <QHash>
#include <QString>

class BuildContext;

// A text object's converted texts, one per output folder, so that a test
// build after an export still finds its pictures in the folder it builds
// into.  An entry counts only while every file it wrote is still there.
// Whoever changes the text empties the cache.
class ConvertedTextCache
{
public:
    // The text converted for the output folder of context, when it is there.
    [[nodiscard]] const ConvertedText *find(const BuildContext &context) const;
    void store(const BuildContext &context, ConvertedText text);
    void clear() { m_byFolder.clear(); }
    bool isEmpty() const { return m_byFolder.isEmpty(); }

private:
    static QString folderKey(const BuildContext &context);

    QHash<QString, ConvertedText> m_byFolder;
};
