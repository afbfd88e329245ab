#pragma once

#include <QStringList>

// The installer's start: the head of the setup log, the refusal of an empty
// command line, the removal of the scratch folders that killed runs left, the
// uninstall when the command line asks for it, and the registration of the
// installer's own files; then the wizard is shown.
namespace SetupMain {

struct Start
{
    bool showWizard = false;
    int exitCode = 0;     // when the wizard is not shown
    QString commandLine;  // the wizard's source folder
};

// arguments: the program's arguments without its own name.
Start Main(const QStringList &arguments);
void RegisterSetupFiles();
// The message when the wizard cannot be shown (text 4 with the error).
void ShowFormFailed(const QString &formName, const QString &error);

} // namespace SetupMain
