#pragma once

#include "AppError.h"

// A file of no kind the readers know.  Carries only its message, shown to the user as
// it is; the number marks it as a file-format failure for the error log.
class MailDatabaseError : public AppError
{
public:
    explicit MailDatabaseError(const QString &message);
};
