#include "MeasuringWork.h"

namespace {

thread_local qint64 workUsed = 0;
thread_local qint64 workAllowed = MeasuringWork::Least;

} // namespace

void MeasuringWork::start(qsizetype characters)
{
    workUsed = 0;
    workAllowed = Least + PerCharacter * qint64(characters);
}

bool MeasuringWork::charge(qint64 work)
{
    workUsed += work;
    return !spent();
}

bool MeasuringWork::affords(qint64 work)
{
    if (workUsed + work > workAllowed) {
        // What is not done leaves the layout short of what the text asks:
        // the measurement is spent, by what it asked.
        workUsed += work;
        return false;
    }
    workUsed += work;
    return true;
}

bool MeasuringWork::spent()
{
    return workUsed > workAllowed;
}

qint64 MeasuringWork::used()
{
    return workUsed;
}

qint64 MeasuringWork::allowed()
{
    return workAllowed;
}
