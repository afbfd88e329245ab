#include "PinnedFonts.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <optional>

namespace PinnedFonts {

namespace {

// FONTCONFIG_FILE as the user started us with it (absent: none).
std::optional<QByteArray> &usersConfigFile()
{
    static std::optional<QByteArray> file;
    return file;
}

bool &pinned()
{
    static bool set = false;
    return set;
}

} // namespace

QString configFile()
{
    // No QCoreApplication exists yet, so the executable's folder comes from /proc.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    const QString file = QFileInfo(exe.canonicalFilePath()).absolutePath() + QStringLiteral("/fonts/fonts.conf");
    return QFileInfo::exists(file) ? file : QString();
}

void use()
{
    const QString file = configFile();
    if (file.isEmpty())
        return;
    // Started by a program of ours that pinned them already: the user's own
    // configuration is not that.
    if (!pinned() && qEnvironmentVariableIsSet("FONTCONFIG_FILE") && qgetenv("FONTCONFIG_FILE") != QFile::encodeName(file))
        usersConfigFile() = qgetenv("FONTCONFIG_FILE");
    pinned() = true;
    setenv("FONTCONFIG_FILE", QFile::encodeName(file).constData(), 1);
}

QStringList offeredFamilies()
{
    // Helvetica, "MS Sans Serif" and the free faces' own names are further
    // names of these faces: pinned and carried for the texts that use them,
    // not offered a second time.
    return {QStringLiteral("Arial"), QStringLiteral("Courier New"), QStringLiteral("Tahoma"),
            QStringLiteral("Times New Roman"), QStringLiteral("Verdana")};
}

QProcessEnvironment desktopEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!pinned())
        return environment;
    if (usersConfigFile())
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), QString::fromLocal8Bit(*usersConfigFile()));
    else
        environment.remove(QStringLiteral("FONTCONFIG_FILE"));
    return environment;
}

} // namespace PinnedFonts
