/*
 * Keeps the installed pointer in a function-local static, ready even during static initialisation.
 */
#include "Opener.h"

namespace {

Opener *&installedOpener()
{
    static Opener *opener = nullptr;
    return opener;
}

} // namespace

void Opener::install(Opener *opener)
{
    installedOpener() = opener;
}

Opener *Opener::installed()
{
    return installedOpener();
}
