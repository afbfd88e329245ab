#pragma once

#include "AppError.h"

// A damaged or foreign ".mbx" database.  Carries only its message, shown to the user as
// it is; the number marks it as a file-format failure for the error log.
class MbxReaderError : public AppError
{
public:
    explicit MbxReaderError(const QString &message);
};
