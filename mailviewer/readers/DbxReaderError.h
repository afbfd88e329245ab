#pragma once

#include "AppError.h"

// A damaged or foreign ".dbx" database.  Carries only its message, shown to the user as
// it is; the number marks it as a file-format failure for the error log.
class DbxReaderError : public AppError
{
public:
    explicit DbxReaderError(const QString &message);
};
