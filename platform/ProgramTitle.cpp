/*
 * Holds one process-wide title in a function-local static; while it is empty, readers get the
 * application's name instead.
 */
#include "ProgramTitle.h"

#include <QCoreApplication>

namespace {

QString &programTitle()
{
    static QString title;
    return title;
}

} // namespace

void SetProgramTitle(const QString &title)
{
    programTitle() = title;
}

QString ProgramTitle()
{
    return programTitle().isEmpty() ? QCoreApplication::applicationName() : programTitle();
}
