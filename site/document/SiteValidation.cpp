#include "SiteValidation.h"

#include "AppError.h"
#include "ByteReader.h"
#include "PageObject.h"
#include "Page.h"
#include "Pages.h"

#include <QHash>

#include <QRegularExpression>

namespace {

bool matchesWhole(const QRegularExpression &pattern, const QString &text)
{
    return pattern.match(text).hasMatch();
}

void refuseFile()
{
    throw AppError(AppError::BadFileHeader);
}

} // namespace

bool IsValidPageKey(const QString &key)
{
    static const QRegularExpression pattern(QStringLiteral("\\A(?:home|(?:pg|lv)[0-9]+)\\z"));
    return matchesWhole(pattern, key);
}

bool IsValidObjectKey(const QString &key)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[0-8]_[0-9]{2,}\\z"));
    return matchesWhole(pattern, key);
}

void ValidateLoadedPage(const Page &page)
{
    if (!IsValidPageKey(page.Key()) || page.Rows() < 1 || page.Cols() < 1)
        refuseFile();
}

void ValidateLoadedObject(const PageObject &object)
{
    if (!IsValidObjectKey(object.Key()) || object.Index() < 0 || object.Hor() < 1 || object.Ver() < 1)
        refuseFile();
}

void ValidateLoadedCount(const ByteReader &file, qint32 count, qint64 recordSize)
{
    if (count < 0 || !file.has(file.position(), count * recordSize))
        refuseFile();
}

void ValidateLoadedTree(const Pages &pages)
{
    QHash<QString, QString> parentOf;
    for (const Page &page : pages) {
        if (page.Key() == Page::HomeKey)
            refuseFile();
        parentOf.insert(page.Key(), page.Parent());
    }
    // A sound chain reaches the top within as many steps as there are pages.
    for (const Page &page : pages) {
        QString current = page.Parent();
        for (qsizetype steps = 0; !current.isEmpty() && current != Page::TopLevelKey; ++steps) {
            const auto parent = parentOf.constFind(current);
            if (parent == parentOf.constEnd())
                break;
            if (steps >= parentOf.size())
                refuseFile();
            current = *parent;
        }
    }
}
