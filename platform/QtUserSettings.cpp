#include "QtUserSettings.h"

#include <QSettings>

namespace QtUserSettings {

namespace {

// The organisation under which Qt's dialogs keep their settings.
const QString QtOrganisation = QStringLiteral("QtProject");

} // namespace

void keepIn(const QString &folder)
{
    // Qt's dialogs open their settings by organisation in the native format
    // of the user scope, whatever the application's default format.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}

QString dialogsFileName()
{
    return QtOrganisation + QStringLiteral(".conf");
}

} // namespace QtUserSettings
