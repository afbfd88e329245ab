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

// The program's name for Qt, and the place of what Qt's own dialogs
// remember for it (the chooser's history): the installer's per-user folder,
// which the uninstall clears, not the file every Qt program shares.
void NameProgram();
// arguments: the program's arguments without its own name.
Start Main(const QStringList &arguments);
void RegisterSetupFiles();
// The message when the wizard cannot be shown (text 4 with the error).
void ShowFormFailed(const QString &formName, const QString &error);

} // namespace SetupMain
