/*
 * Hands the message to AppError, with BadFileHeader as the code.
 */
#include "EMBXReaderException.h"

EMBXReaderException::EMBXReaderException(const QString &message)
    : AppError(AppError::BadFileHeader, message)
{
}
