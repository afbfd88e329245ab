/*
 * Hands the message to AppError under the BadFileHeader number.
 */
#include "MailDatabaseError.h"

MailDatabaseError::MailDatabaseError(const QString &message)
    : AppError(AppError::BadFileHeader, message)
{
}
