/*
 * Tags the message with AppError's BadFileHeader number.
 */
#include "MbxReaderError.h"

MbxReaderError::MbxReaderError(const QString &message)
    : AppError(AppError::BadFileHeader, message)
{
}
