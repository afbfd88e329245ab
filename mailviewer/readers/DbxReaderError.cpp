#include "DbxReaderError.h"

DbxReaderError::DbxReaderError(const QString &message)
    : AppError(AppError::BadFileHeader, message)
{
}
