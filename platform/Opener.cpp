#include "Opener.h"

#include "DesktopOpener.h"

namespace {

Opener *&installedOpener()
{
    static Opener *opener = nullptr;
    return opener;
}

} // namespace

Opener &Opener::current()
{
    if (installedOpener())
        return *installedOpener();
    static DesktopOpener desktop;
    return desktop;
}

void Opener::install(Opener *opener)
{
    installedOpener() = opener;
}

Opener *Opener::installed()
{
    return installedOpener();
}
