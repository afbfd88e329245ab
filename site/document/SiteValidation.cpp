/*
 * Tests keys against patterns and loaded numbers against ranges; the key tests answer with a bool,
 * while the loading checks throw through RefuseLoadedFile.
 */
#include "SiteValidation.h"

#include "AppError.h"
#include "ByteReader.h"
#include "PageObject.h"

#include <QRegularExpression>

namespace {

bool matchesWhole(const QRegularExpression &pattern, const QString &text)
{
    // This accepts a match anywhere in the text, so each pattern must bring its own \A and \z.
    return pattern.match(text).hasMatch();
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

void ValidateLoadedObject(const PageObject &object)
{
    if (!IsValidObjectKey(object.Key()) || object.Index() < 0 || object.Hor() < 1 || object.Ver() < 1)
        RefuseLoadedFile();
}

void ValidateLoadedCount(const ByteReader &file, qint32 count, qint64 recordSize)
{
    // The product is 64-bit: 2000000000 records of 8 bytes ask for 16000000000 bytes, which 32
    // bits could not hold.
    if (count < 0 || !file.has(file.position(), count * recordSize))
        RefuseLoadedFile();
}

void RefuseLoadedFile()
{
    throw AppError(AppError::BadFileHeader);
}
