#pragma once

#include <QString>
#include <QtGlobal>

// What the viewer knows of the system it runs on, determined once, on first
// use, and the same for the rest of the run: the system's version and
// display name (for the about box and the reports), the computer's name and
// the physical memory.  On Linux the version numbers are the kernel's
// ("6.1.0-18-amd64" gives 6, 1 and 0) and the name is the distribution's
// ("Debian GNU/Linux 12 (bookworm)").
int OSMajorVersion();
int OSMinorVersion();
int OSBuildNumber();
QString ServicePack(); // empty: Linux has none
QString OSName();
QString MachineName(); // GetMachineName in upper case
quint64 TotalPhysMemory(); // bytes

// The computer's name as the system reports it now.
QString GetMachineName();

// Milliseconds since the system started.
quint64 TickCount();

// A stopwatch shared by every caller: StartTimer notes the tick count, and
// ElapsedTime gives the milliseconds since then ("Elapsed time: %1.2f s" is
// its value divided by 1000).  Before the first StartTimer it counts from
// the system's start.
void StartTimer();
double ElapsedTime();
