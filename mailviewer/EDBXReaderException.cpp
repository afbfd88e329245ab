/*
 * Passes its message to AppError under the BadFileHeader code.
 */
#include "EDBXReaderException.h"

EDBXReaderException::EDBXReaderException(const QString &message)
    : AppError(AppError::BadFileHeader, message)
{
}
