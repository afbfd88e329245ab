#pragma once

#include "Opener.h"

// The program's opener: QDesktopServices, which hands the URL to the
// desktop's launcher.  Where the window system offers no such service (a
// headless session), the URL goes straight to "xdg-open" as its one argument.
class DesktopOpener : public Opener
{
public:
    [[nodiscard]] bool open(const QUrl &url) override;
};
