/*
 * Files the error under BadFileHeader and keeps its Cause beside the message.
 */
#include "DbxReaderError.h"

DbxReaderError::DbxReaderError(const QString &message, Cause cause)
    : AppError(AppError::BadFileHeader, message)
    , m_cause(cause)
{
}
