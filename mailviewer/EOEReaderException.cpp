/*
 * An AppError whose code is BadFileHeader, carrying the given message.
 */
#include "EOEReaderException.h"

EOEReaderException::EOEReaderException(const QString &message)
    : AppError(AppError::BadFileHeader, message)
{
}
