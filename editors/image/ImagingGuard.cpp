/*
 * Calls the work, turns two kinds of exception into a logged number, and picks the message for
 * such a number.
 */
#include "ImagingGuard.h"

#include "AppError.h"
#include "ErrorLog.h"
#include "UiTexts.h"

#include <new>

namespace ImagingGuard {

std::optional<int> Run(const QString &label, const std::function<void()> &work)
{
    try {
        work();
        // An exception of any other type is not caught here and reaches the caller.
        return std::nullopt;
    } catch (const AppError &error) {
        WriteLog(label, error);
        return error.number();
    } catch (const std::bad_alloc &) {
        WriteLog(label, AppError(AppError::OutOfMemory));
        return int(AppError::OutOfMemory);
    }
}

QString FailureText(int error)
{
    return GetResText(error == AppError::OutOfMemory ? OutOfMemoryText : NotProcessedText);
}

} // namespace ImagingGuard
