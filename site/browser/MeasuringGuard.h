#pragma once

#include <QString>

#include <sys/types.h>

// What the measuring process leaves behind goes with it, however it ends,
// and it goes with the program that started it, however that ends.  Neither
// can be left to the process itself: a SIGKILL runs none of its code, and
// while it waits on a browser it reads nothing from the program.  Nor to
// the system alone: PR_SET_PDEATHSIG ends a browser's first process with
// the measuring process, but not the processes that browser started, and
// set on the measuring process it would fire when the thread of the
// program that started it ends, not the program.
//
// So the measuring process forks a guard first of all, a small process that
// a terminal's Ctrl-C does not end (it ends the program and the measuring
// process), which holds:
// - the far end of a channel only the measuring process holds open: it
//   reads there the process groups of the browsers as they start and end,
//   and the folders made for them, and the end of the channel is the end
//   of the measuring process, whatever ended it;
// - the socket the measuring process shares with the program: once the
//   program's side closes (it ended, or ended the process), the guard ends
//   the measuring process, wherever its code is;
// - a pidfd of the measuring process, so that it never signals a process
//   that took its id later.
// At the measuring process's end the guard ends every browser's group that
// it was told of and did not hear the end of, removes the folders, and ends
// too.  Only the browsers' crash handlers live outside their groups, each in
// a session of its own (Chromium's two chrome_crashpad_handler, Firefox's
// crashhelper): they do nothing but for a crash, and each ends as soon as
// its browser does.
//
// In a process without a guard (a test that measures in its own process)
// the calls below do nothing.
namespace MeasuringGuard {

// Forks the guard: once, first thing in the measuring process's main, while
// it runs one thread.  program: the socket shared with the program that
// started the process.
void start(int program);

// A browser's process group started, or ended (told before its first
// process is reaped, so that the guard never holds an id used again).
void groupStarted(pid_t group);
void groupEnded(pid_t group);

// A folder to remove at the end, with all it holds.
void folderMade(const QString &folder);

} // namespace MeasuringGuard
