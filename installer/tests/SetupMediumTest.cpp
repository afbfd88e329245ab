#include "ProcessRunner.h"
#include "TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The medium the build makes carries the program's data whole (the built
// medium itself is installed by SetupFlowTest): data the installer could not
// put where the program reads it stops the medium's making, with a message
// that names it, and leaves no archives that would install without it.
TEST(SetupMedium, DataNoArchiveCarriesStopsTheMedium)
{
    const struct
    {
        const char *file;
        const char *message;
    } cases[] = {
        {"scripts/start.js", "No archive of the setup medium carries data/scripts"},
        {"res/icons/home.gif", "it cannot carry the folder data/res/icons"},
    };
    for (const auto &c : cases) {
        TestFolder folder;
        folder.write(QStringLiteral("data/Plugin.ini"), "[Plugin]\r\n");
        folder.write(QStringLiteral("data/res/engine.js"), "var x;");
        folder.write(QStringLiteral("data/") + QLatin1String(c.file), "x");
        const QString setup = folder.write(QStringLiteral("vkdsetup"), "#!/bin/sh\n");
        const QString medium = folder.file(QStringLiteral("setup"));
        const ProcessRunner::Outcome outcome = ProcessRunner::run(
            QStringLiteral(VKDSETUP_CMAKE),
            {QStringLiteral("-DSETUP_DIR=") + medium, QStringLiteral("-DDATA_DIR=") + folder.file(QStringLiteral("data")),
             QStringLiteral("-DSETUP_FILE=") + setup, QStringLiteral("-DLAUNCHER_FILE=") + setup,
             QStringLiteral("-DLICENCE_FILE=") + setup, QStringLiteral("-P"),
             QStringLiteral(LUMBRA_SOURCE_DIR "/installer/MakeArchives.cmake")});
        ASSERT_TRUE(outcome.finished) << c.file;
        EXPECT_NE(outcome.exitCode, 0) << c.file;
        EXPECT_TRUE(QString::fromUtf8(outcome.err).simplified().contains(QLatin1String(c.message)))
            << outcome.err.toStdString();
        EXPECT_TRUE(QDir(medium).entryList({QStringLiteral("*.001")}, QDir::Files).isEmpty()) << c.file;
    }
}

} // namespace
