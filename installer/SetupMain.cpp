/*
 * Prepares a run and decides what becomes of it. Main starts the log, refuses an empty command
 * line, clears stale scratch folders and offers the arguments to the uninstaller before it lets
 * the wizard open. The Start it returns carries the decision, an exit code and the command line.
 */
#include "SetupMain.h"

#include "PromptedSetupQuestions.h"
#include "QtUserSettings.h"
#include "Prompter.h"
#include "ScratchFolder.h"
#include "SetupHelpers.h"
#include "SetupLog.h"
#include "SetupTexts.h"
#include "Uninstaller.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>

namespace SetupMain {

void NameProgram()
{
    QApplication::setApplicationName(QStringLiteral("vkdSetup"));
    QApplication::setApplicationDisplayName(QStringLiteral("vkdSetup"));
    QtUserSettings::keepIn(SetupLog::userFolder());
}

Start Main(const QStringList &arguments)
{
    const QString commandLine = arguments.join(QLatin1Char(' '));
    const QDateTime now = QDateTime::currentDateTime();
    // The time and date as the system's regional settings write them.
    const QLocale locale = QLocale::system();
    // Has to be the first log call: it picks the log's place and empties it, so lines written
    // earlier would be lost.
    WriteSetupLog(QStringLiteral("Setup Log File: ") + locale.toString(now.time(), QLocale::ShortFormat) + QStringLiteral(" - ")
                      + locale.toString(now.date(), QLocale::ShortFormat),
                  ErrorState::none(), LogMode::StartAnew);
    WriteSetupLog(QStringLiteral("Command: ") + commandLine);
    // Arguments made only of blanks count as none; the run then ends with exit code 1.
    if (commandLine.trimmed().isEmpty()) {
        Prompter::current().ask(
            {Prompter::Icon::Critical, GetSetupText(SetupText::NoSourceFolder), Prompter::Buttons::Ok, {}});
        return {false, 1, commandLine};
    }
    // What runs that were killed left in the temporary folder goes now.
    for (const QString &stale : ScratchFolder::RemoveStale(SetupHelpers::GetTempDir()))
        WriteSetupLog(QStringLiteral("RemoveStale: ") + stale);
    PromptedSetupQuestions questions;
    // Tests whether there is a value, not what it is: an exit code of 0 still means the
    // uninstaller handled the run. Only an empty result leads on to the installation.
    if (const std::optional<int> uninstalled = Uninstaller::UninstallFiles(arguments, questions))
        return {false, *uninstalled, commandLine};
    RegisterSetupFiles();
    WriteSetupLog(QStringLiteral("' -- SetWinXPControls -- '"));
    WriteSetupLog(QStringLiteral("' -- ShowForm -- '"));
    return {true, 0, commandLine};
}

void RegisterSetupFiles()
{
    WriteSetupLog(QStringLiteral("' -- RegisterSetupFiles -- '"));
    // The installer rests on Qt's libraries, which the system's package
    // manager keeps: there is nothing of its own to register.
    WriteSetupLog(QStringLiteral("RegisterSetupFiles: nothing to register on Linux."));
}

void ShowFormFailed(const QString &formName, const QString &error)
{
    // Logged before the message is shown, so the failure is on file while the box waits.
    WriteSetupLog(QStringLiteral("ShowForm:") + formName, {AppError::InvalidCall, error});
    // The error text is filled in last, so a "%1" inside it is not taken for a placeholder.
    Prompter::current().ask({Prompter::Icon::Critical,
                             GetSetupText(SetupText::RegistrationErrors) + QStringLiteral("\rError: %1 (%2).")
                                                                              .arg(int(AppError::InvalidCall))
                                                                              .arg(error),
                             Prompter::Buttons::Ok, {}});
}

} // namespace SetupMain
