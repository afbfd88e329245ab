#include "DesktopOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString launcher = QStringLiteral("xdg-open");

} // namespace

bool DesktopOpener::open(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    if (QDesktopServices::openUrl(url))
        return true;
    // Started without a shell, with the encoded URL as its only argument.
    const QString program = QStandardPaths::findExecutable(launcher);
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, {QString::fromLatin1(url.toEncoded())});
}
