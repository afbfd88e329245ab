#pragma once

#include "AppError.h"

#include <QString>

// One line in the error log "QxError.log": the label and, when error holds a
// number other than 0, ": ", the number, " (", the description and ").".
// append False starts the file afresh (start-up only).  A log that cannot be
// written drops the line; WriteLog never raises.
void WriteLog(const QString &label, const ErrorState &error = ErrorState::none(), bool append = true);
inline void WriteLog(const QString &label, const AppError &error, bool append = true)
{
    WriteLog(label, ErrorState::from(error), append);
}
