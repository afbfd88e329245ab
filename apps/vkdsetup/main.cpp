#include "PinnedFonts.h"
#include "QtTranslations.h"
#include "SetupHelpers.h"
#include "SetupMain.h"
#include "SetupWindow.h"
#include "SetupWizard.h"
#include "WindowHelpers.h"

#include <QApplication>

// The installer's version, where the installer of a later version looks for
// it before it replaces this file in the system folder.
extern "C" __attribute__((used)) const char vkdSetupFileVersion[] = "VS_FIXEDFILEINFO=" VKD_FILE_VERSION;

int main(int argc, char **argv)
{
    PinnedFonts::use();
    QApplication app(argc, argv);
    SetupMain::NameProgram();
    // The installer speaks Italian whatever the system's language: so do Qt's own
    // buttons, choosers and formats.
    QtTranslations::useItalian();

    const SetupMain::Start start = SetupMain::Main(QApplication::arguments().mid(1));
    if (!start.showWizard)
        return start.exitCode;

    SetupWizard wizard;
    SetupWindow window(wizard);
    wizard.Load(start.commandLine);
    QObject::connect(&wizard, &SetupWizard::finished, &app, [](int exitCode) { QApplication::exit(exitCode); });
    CenterForm(window);
    window.show();
    if (!window.isVisible()) {
        SetupMain::ShowFormFailed(QStringLiteral("SetupWindow"), QStringLiteral("the window cannot be shown"));
        return 1;
    }
    return QApplication::exec();
}
