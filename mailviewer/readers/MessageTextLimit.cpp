/*
 * Compares a text's size with the 256 MB limit and throws past it: 268435456 bytes still pass, one
 * more is refused.
 */
#include "MessageTextLimit.h"

#include "AppError.h"

namespace MessageTextLimit {

void Check(qint64 size)
{
    if (size > LargestText)
        throw AppError(AppError::BadFileHeader,
                       QStringLiteral("The message is larger than %1 MB, more than any mail message can be: the "
                                      "file is damaged.")
                           .arg(LargestText / (1024 * 1024)));
}

} // namespace MessageTextLimit
