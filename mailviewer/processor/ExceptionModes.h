#pragma once

#include <QFlags>

// How the processor-information classes would report their own failures.
// Kept with the objects and handed from a CPU to its parts; nothing reads it.
enum class ExceptionMode { emDefault = 0x1, emExceptionStack = 0x2, emJournal = 0x4 };
Q_DECLARE_FLAGS(ExceptionModes, ExceptionMode)
Q_DECLARE_OPERATORS_FOR_FLAGS(ExceptionModes)
