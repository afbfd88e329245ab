#include "DesktopOpener.h"

#include "PinnedFonts.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString launcher = QStringLiteral("xdg-open");

// The launchers still running.  A launcher may run as long as the program it
// started (a desktop without its own opener runs the browser in the
// foreground), and a running QProcess is killed when it is destroyed; so a
// launcher is let go only once it has ended, and those still running when
// the program ends are left to run on.
QList<QProcess *> &runningLaunchers()
{
    static auto *running = new QList<QProcess *>;
    return *running;
}

} // namespace

bool DesktopOpener::open(const QUrl &url, LateFailure lateFailure)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    const QString program = QStandardPaths::findExecutable(launcher);
    if (program.isEmpty())
        return QDesktopServices::openUrl(url);

    auto *process = new QProcess;
    process->setProgram(program);
    process->setArguments({QString::fromLatin1(url.toEncoded())});
    process->setProcessEnvironment(PinnedFonts::desktopEnvironment());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process,
                     [process, lateFailure](int exitCode, QProcess::ExitStatus status) {
                         runningLaunchers().removeOne(process);
                         process->deleteLater();
                         if ((status != QProcess::NormalExit || exitCode != 0) && lateFailure)
                             lateFailure();
                     });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    runningLaunchers().append(process);
    return true;
}

int DesktopOpener::RunningLaunchers()
{
    return int(runningLaunchers().size());
}

// The default opener lives here, with the desktop's, so that the interface
// knows nothing of it.
Opener &Opener::current()
{
    if (Opener *opener = installed())
        return *opener;
    static DesktopOpener desktop;
    return desktop;
}
