#include "MeasuringGuard.h"
#include "MeasuringNamespace.h"
#include "MeasuringService.h"
#include "PinnedFonts.h"

#include <QGuiApplication>

#include <cstdlib>
#include <unistd.h>

// Lumbra's measuring process (MeasuringProcess starts it): measures the
// texts handed to it on its standard input, in the pinned fonts, without a
// screen, and writes their sizes to its standard output.
int main(int argc, char **argv)
{
    // First, while the process runs one thread: the browsers it starts live
    // in its namespace.
    MeasuringNamespace::enter();
    // Then, still alone, its guard, in the namespace, with what the process
    // leaves behind: it ends with the program that started the process,
    // and its browsers with it (MeasuringGuard).
    MeasuringGuard::start(STDIN_FILENO);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Before the application exists: fontconfig reads its configuration once.
    PinnedFonts::use();
    const QGuiApplication app(argc, argv);
    MeasuringService service;
    // Ended at once, its requests served: it holds nothing to write back,
    // and a sanitizer's look through what it holds would outlast the
    // program that started it.
    std::_Exit(service.serve(STDIN_FILENO, STDOUT_FILENO));
}
