#pragma once

#include <time.h>

// The processor time the calling thread has used, in seconds: what a test
// or a benchmark compares within one run, where the clock on the wall
// would count what other programs do.  Header only.
inline double threadProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}
