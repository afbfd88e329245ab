#pragma once

#include "Opener.h"

// The program's opener: the desktop's launcher "xdg-open", started without a
// shell with the encoded URL as its one argument.  The launcher is watched
// until it ends, so that a launcher that finds no program for the target, or
// whose program fails, is seen (its exit status) and reported as a late
// failure.  Without "xdg-open", QDesktopServices is asked, and its answer is
// the result.
class DesktopOpener : public Opener
{
public:
    [[nodiscard]] bool open(const QUrl &url, LateFailure lateFailure = {}) override;

    // The launchers started that have not ended yet (their end is seen by
    // the event loop).
    static int RunningLaunchers();
};
