#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Runs the installed Chromium headless on a local page and hands back the DOM
// the page ends with, so that a test can let the page's own script write
// what the browser measured or ran into the document.  Header only: tests of
// any library include it without linking more.
namespace HeadlessChromium {

inline const QString &executable()
{
    static const QString path = QStringLiteral("/usr/bin/chromium");
    return path;
}

inline bool present()
{
    return QFile::exists(executable());
}

// The serialized DOM of the page at pagePath after its scripts ran; "" and
// error set when Chromium does not start or finish.
inline QString dumpDom(const QString &pagePath, QString *error)
{
    QTemporaryDir profile;
    QProcess chromium;
    chromium.setProcessChannelMode(QProcess::SeparateChannels);
    chromium.start(executable(),
                   {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                    QStringLiteral("--disable-quic"), QStringLiteral("--no-first-run"),
                    QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
                    QStringLiteral("--disable-sync"), QStringLiteral("--force-device-scale-factor=1"),
                    QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--dump-dom"),
                    QStringLiteral("file://") + pagePath});
    if (!chromium.waitForStarted(20000)) {
        *error = QStringLiteral("chromium did not start");
        return {};
    }
    if (!chromium.waitForFinished(90000)) {
        chromium.kill();
        chromium.waitForFinished(5000);
        *error = QStringLiteral("chromium did not finish in time");
        return {};
    }
    return QString::fromUtf8(chromium.readAllStandardOutput());
}

} // namespace HeadlessChromium
