/*
 * Tests keys against patterns and a page's grid against its minimum, and throws BadFileHeader for
 * a page or object that fails.
 */
#include "SiteValidation.h"

#include "AppError.h"
#include "PageObject.h"
#include "classPage.h"

#include <QRegularExpression>

namespace {

// The patterns carry their own anchors; match alone would accept a fitting part of the text.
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
    // "\z" matches only at the very end, where "$" would let "pg1" with a final line break
    // through.
    static const QRegularExpression pattern(QStringLiteral("\\A(?:home|(?:pg|lv)[0-9]+)\\z"));
    return matchesWhole(pattern, key);
}

bool IsValidObjectKey(const QString &key)
{
    // "8_01" passes; "9_01" and "0_1" do not.
    static const QRegularExpression pattern(QStringLiteral("\\A[0-8]_[0-9]{2,}\\z"));
    return matchesWhole(pattern, key);
}

void ValidateLoadedPage(const classPage &page)
{
    if (!IsValidPageKey(page.Key()) || page.Rows() < 1 || page.Cols() < 1)
        refuseFile();
}

void ValidateLoadedObject(const PageObject &object)
{
    if (!IsValidObjectKey(object.Key()))
        refuseFile();
}
