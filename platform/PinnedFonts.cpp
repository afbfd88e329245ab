#include "PinnedFonts.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace PinnedFonts {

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
    if (!file.isEmpty())
        setenv("FONTCONFIG_FILE", QFile::encodeName(file).constData(), 1);
}

} // namespace PinnedFonts
