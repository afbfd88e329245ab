#pragma once

#include "BuildContext.h"
#include "QStringPrinter.h"

#include <QString>

#include <ostream>

// Readable failure messages for the values the objects' tests compare.

inline void PrintTo(const BuildContext::Warning &warning, std::ostream *out)
{
    *out << "{kind " << static_cast<int>(warning.kind) << ", file \"" << warning.file.toStdString() << "\", reason \""
         << warning.reason.toStdString() << "\", object \"" << warning.object.toStdString() << "\"}";
}
