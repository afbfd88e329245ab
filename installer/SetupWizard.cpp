/*
 * Keeps the state of the installer's pages and decides where each click leads. Load sets the
 * folders and the first page; then the window calls Next, Back, Cancel and Browse and reads the
 * state again at each changed signal. Next on the destination page settles earlier installations,
 * creates the folder and runs the engine within that same call, while the engine reports back
 * through the progress methods. Every way out goes through end, which stores the exit code and
 * emits finished.
 */
#include "SetupWizard.h"

#include "AppFolders.h"
#include "CommonDialogs.h"
#include "Prompter.h"
#include "SetupEnded.h"
#include "SetupEngine.h"
#include "SetupHelpers.h"
#include "SetupLog.h"
#include "SetupTexts.h"
#include "InstallRecord.h"
#include "Uninstaller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>

using namespace SetupHelpers;

namespace {

const QString LicenceFileName = QStringLiteral("LumbraLic.txt");
const QString ProgramFileName = QStringLiteral("lumbra");
const QString ShellCaption = QStringLiteral("Esegui ");
constexpr int FullPercent = 100;

// A source folder handed over in quotes (as a launcher may) loses them.
QString withoutQuotes(const QString &text)
{
    // A single quote character both starts and ends with a quote; the length test leaves it alone.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2).trimmed();
    return text;
}

// The record of an installation of ours in folder, as the uninstall would
// accept it; nothing otherwise.
std::optional<InstallRecord::Contents> installationIn(const QString &folder)
{
    // The record is read only after IsOurs has accepted the folder; an empty name counts as no
    // installation.
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !Uninstaller::IsOurs(folder))
        return std::nullopt;
    return InstallRecord::read(folder);
}

} // namespace

// Members are built in the order of their declaration, and those below read the engine's state, so
// m_engine must be declared before them. The engine receives this wizard while it is still being
// built.
SetupWizard::SetupWizard()
    : m_engine(std::make_unique<SetupEngine>(*this, m_questions))
    , WinSysDir(m_engine->state().WinSysDir)
    , SourceDir(m_engine->state().SourceDir)
    , DestDir(m_engine->state().DestDir)
    , TempDir(m_engine->state().TempDir)
    , EntryCount(m_engine->state().EntryCount)
    , ProgressState(m_engine->state().ProgressState)
    , SetupProgramName(m_engine->state().SetupProgramName)
    , m_pump([] { QCoreApplication::processEvents(); })
{
    SetupProgramName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// Defined here because deleting the engine needs its complete type.
SetupWizard::~SetupWizard() = default;

QString SetupWizard::DefaultDestination()
{
    // An installation keeps its folder.
    const QString registered = Uninstaller::RegisteredFolder();
    // A registration whose folder no longer holds an installation of ours is passed over.
    if (installationIn(registered))
        return registered;
    // The user's own: no rights beyond his are needed.
    return GetSystemDir() + QStringLiteral("/Lumbra");
}

void SetupWizard::Load(const QString &commandLine)
{
    m_path = DefaultDestination();
    // Outer blanks go first, or the quotes would not be at the ends: a blank followed by
    // "/media/My Disk" in quotes becomes /media/My Disk.
    SourceDir = withoutQuotes(commandLine.trimmed());
    WriteSetupLog(QStringLiteral("SourceDir: ") + SourceDir);
    ShowPage(Page::Welcome);
}

QString SetupWizard::windowCaption() const
{
    return GetSetupText(SetupText::WindowCaption) + ProductName;
}

QString SetupWizard::headerTitle() const
{
    switch (m_page) {
    case Page::Licence: return GetSetupText(SetupText::LicenceTitle);
    case Page::Destination: return GetSetupText(SetupText::DestinationTitle);
    case Page::Installing: return GetSetupText(SetupText::InstallingTitle);
    case Page::Welcome: return GetSetupText(SetupText::WelcomeTitle);
    case Page::Finished: return GetSetupText(SetupText::FinishTitle);
    case Page::None: break;
    }
    return {};
}

QString SetupWizard::headerSubtitle() const
{
    switch (m_page) {
    case Page::Licence: return GetSetupText(SetupText::LicenceSubtitle);
    case Page::Destination: return GetSetupText(SetupText::DestinationSubtitle);
    case Page::Installing: return GetSetupText(SetupText::InstallingSubtitle);
    case Page::Welcome: return GetSetupText(SetupText::WelcomeTextStart);
    case Page::Finished: return GetSetupText(SetupText::FinishText);
    case Page::None: break;
    }
    return {};
}

QString SetupWizard::pageTitle() const
{
    if (m_page == Page::Welcome)
        return GetSetupText(SetupText::WelcomeTitle) + ProductName;
    // Must be tested before the plain finished page below, whose title would announce a success.
    if (m_page == Page::Finished && installFailed())
        return GetSetupText(SetupText::NotCompletedTitleStart) + ProductName
             + GetSetupText(SetupText::NotCompletedTitleEnd);
    if (m_page == Page::Finished)
        return GetSetupText(SetupText::FinishTitle) + ProductName;
    return {};
}

QString SetupWizard::pageText() const
{
    switch (m_page) {
    case Page::Welcome:
        return GetSetupText(SetupText::WelcomeTextStart) + ProductName + GetSetupText(SetupText::WelcomeTextEnd);
    case Page::Licence: return GetSetupText(SetupText::LicenceText);
    case Page::Destination: return GetSetupText(SetupText::DestinationText);
    case Page::Installing: return GetSetupText(SetupText::InstallingText) + ProductName;
    case Page::Finished:
        // A failed installation must not be reported as a success.
        if (installFailed())
            return GetSetupText(SetupText::SetupNotCompleted) + CR + CR + GetSetupText(SetupText::RunSetupAgain);
        return GetSetupText(SetupText::FinishText);
    case Page::None: break;
    }
    return {};
}

QString SetupWizard::shellCaption() const
{
    return ShellCaption + ProductName;
}

void SetupWizard::setButtons(const ButtonStates &states)
{
    m_prevEnabled = states.prev;
    m_nextEnabled = states.next;
    m_exitEnabled = states.exit;
}

void SetupWizard::ShowPage(Page page)
{
    // Sets the usual buttons, from which the pages below depart. Next keeps its state: once
    // showInstalling has turned it off, only the finished page turns it on again.
    setButtons({.prev = true, .next = m_nextEnabled, .exit = true});
    m_nextCaption = GetSetupText(SetupText::NextCaption);
    switch (page) {
    case Page::Welcome: m_prevEnabled = false; break;
    case Page::Licence:
        m_licence = ReadStringFromFile(AppFolders::programFolder() + QLatin1Char('/') + LicenceFileName);
        m_nextCaption = GetSetupText(SetupText::AcceptCaption);
        break;
    case Page::Destination: m_nextCaption = GetSetupText(SetupText::InstallCaption); break;
    case Page::Installing: break;
    case Page::Finished:
        setButtons({.prev = false, .next = true, .exit = false});
        m_nextCaption = GetSetupText(SetupText::FinishCaption);
        break;
    case Page::None: break;
    }
    // The page must be set before ShowProgress, which already emits changed and makes the window
    // read it.
    m_page = page;
    if (page == Page::Installing)
        ShowProgress(QString(), 0);
    emit changed();
}

void SetupWizard::ShowProgress(const QString &statusText, int percent)
{
    if (!statusText.isEmpty())
        m_status = statusText;
    // Keeps the percentage within 0 to 100, which the progress bar relies on.
    m_percent = std::clamp(percent, 0, FullPercent);
    emit changed();
}

// Counts the finished entries plus the finished part of the current one. With 2 of 4 entries done
// and the third at 50 percent, (2 + 0.5) / 4 gives 62.5, which nearbyint rounds to the even 62 in
// the default mode.
int SetupWizard::OverallPercent(qint32 count, int entryPercent, qint32 entryCount)
{
    // Without entries there is nothing left to unpack, and the division below would be by zero.
    if (entryCount <= 0)
        return FullPercent;
    const double overall = (count + std::clamp(entryPercent, 0, FullPercent) / double(FullPercent)) / entryCount
                         * FullPercent;
    return std::clamp(int(std::nearbyint(overall)), 0, FullPercent);
}

void SetupWizard::Progress(int percent, const QString &archiveName, const QString &entryName)
{
    if (archiveName != ProgressState.ZipFile) {
        ProgressState.ZipFile = archiveName;
        // The first entry raises this to 0, as no entry is finished while the first is being
        // unpacked.
        ProgressState.Count = -1;
        // The first entry of the new archive counts even when the last one
        // of the archive before had the same name.
        ProgressState.FileName.clear();
    }
    // One entry sends several reports; only a new name means that the entry before it is finished.
    if (entryName != ProgressState.FileName) {
        ProgressState.FileName = entryName;
        ++ProgressState.Count;
    }
    ShowProgress(QString(), OverallPercent(ProgressState.Count, percent, EntryCount));
    setFileCaption(entryName);
    // The engine works inside the click on Next, so without this the window would not repaint. It
    // also lets new clicks in, which is why Next, Cancel and CloseRequested look at m_installing.
    pumpEvents();
}

void SetupWizard::showInstalling()
{
    // The page comes first, because ShowPage turns Back and Cancel on; the buttons are held after
    // that.
    ShowPage(Page::Installing);
    setButtonsForInstalling();
}

void SetupWizard::setFileCaption(const QString &caption)
{
    m_fileCaption = caption;
    emit changed();
}

void SetupWizard::setButtonsForInstalling()
{
    setButtons({.prev = false, .next = false, .exit = false});
    emit changed();
}

bool SetupWizard::installFailed() const
{
    return m_engine->state().failed;
}

void SetupWizard::markFailed()
{
    m_engine->state().failed = true;
}

void SetupWizard::pumpEvents()
{
    if (m_pump)
        m_pump();
}

void SetupWizard::setPath(const QString &path)
{
    // Emits no changed signal: the path comes from the box that already shows it.
    m_path = path;
}

void SetupWizard::setShellChecked(bool checked)
{
    m_shellChecked = checked;
}

void SetupWizard::Next()
{
    // A click can still arrive from the events handled during an installation, or after the end;
    // it must not start a second run.
    if (m_installing || m_ended)
        return;
    switch (m_page) {
    case Page::Welcome: ShowPage(Page::Licence); break;
    case Page::Licence: ShowPage(Page::Destination); break;
    case Page::Destination: NextOnDestination(); break;
    case Page::Installing: break;
    case Page::Finished:
        // Started before end, so that a failure is reported while the wizard is still open. It
        // does not alter the exit code.
        if (shellAvailable() && m_shellChecked)
            StartProgram();
        end(installFailed() ? Failed : Succeeded);
        break;
    case Page::None: break;
    }
}

void SetupWizard::NextOnDestination()
{
    // The path is brought to one spelling, because it is compared with the registered folder as
    // text: /opt/./Lumbra becomes /opt/Lumbra. A blank path gives an empty folder and skips the
    // search for installations.
    const QString typed = FixBackslash(m_path, TrailingSeparator::Remove);
    const QString folder = typed.trimmed().isEmpty() ? QString() : QDir::cleanPath(typed);
    if (!folder.isEmpty() && !SettleExistingInstallations(folder))
        return;
    // Must be asked before CreatePath, after which the folders are no longer missing; the engine
    // gets the list.
    const QStringList missing = MissingFolders(folder);
    if (!CreatePath(m_path, m_questions))
        return;
    // A system-wide folder only when the user can write it.
    if (!QFileInfo(folder).isWritable()) {
        Prompter::current().ask({Prompter::Icon::Warning,
                                 PathMessage(folder, GetSetupText(SetupText::CannotCreateFolder)),
                                 Prompter::Buttons::Ok, {}});
        return;
    }
    // Held through the roll-back too, so that neither a click nor a close request can interfere
    // with it.
    m_installing = true;
    try {
        m_engine->InstallProgram(m_path, missing);
    } catch (const SetupEnded &ending) {
        // Ended half-way (Abort): what this run wrote goes again.
        m_engine->RollBack();
        m_installing = false;
        end(ending.exitCode);
        return;
    }
    // Also reached when the engine came to its end but marked the run as failed; the finished page
    // then shows the other texts. The flag falls before ShowPage, whose changed signal lets the
    // window restore the cursor.
    m_installing = false;
    ShowPage(Page::Finished);
}

bool SetupWizard::removeInstallation(const QString &folder)
{
    WriteSetupLog(QStringLiteral("RemoveInstallation: ") + folder);
    // The user's data stays, and only an empty list of leftovers counts as removed. Otherwise the
    // leftovers are shown and the caller stops.
    const QStringList left = Uninstaller::RemoveInstallation(folder, Uninstaller::UserData::Keep);
    if (left.isEmpty())
        return true;
    Prompter::current().ask({Prompter::Icon::Warning, Uninstaller::LeftFilesMessage(left), Prompter::Buttons::Ok, {}});
    return false;
}

// True lets the installation into folder go on; false keeps the user on the destination page. An
// installation registered elsewhere is settled first, then whatever is in folder itself.
bool SetupWizard::SettleExistingInstallations(const QString &folder)
{
    // One installation at a time: the menu, the uninstall entry and the
    // ".vkd" files belong to it.
    const QString registered = Uninstaller::RegisteredFolder();
    // A registration that no longer leads to an installation of ours raises no question.
    if (!registered.isEmpty() && registered != folder && installationIn(registered)) {
        const Prompter::Answer answer =
            Prompter::current().ask({Prompter::Icon::Question,
                                     PathMessage(registered, GetSetupText(SetupText::InstalledElsewhere)),
                                     Prompter::Buttons::YesNo, {}});
        if (answer != Prompter::Answer::Yes || !removeInstallation(registered))
            return false;
    }
    const std::optional<InstallRecord::Contents> record = installationIn(folder);
    const bool programThere = FileExists(folder + QLatin1Char('/') + ProgramFileName);
    // Comes before the test for the program file, which a broken-off installation may lack. Yes
    // installs over it, No removes it, Cancel leaves it.
    if (record && !record->complete) {
        const Prompter::Answer answer =
            Prompter::current().ask({Prompter::Icon::Question,
                                     PathMessage(folder, GetSetupText(SetupText::IncompleteInstallation)),
                                     Prompter::Buttons::YesNoCancel, {}});
        if (answer == Prompter::Answer::Yes)
            return true;
        if (answer == Prompter::Answer::No && removeInstallation(folder))
            Prompter::current().ask(
                {Prompter::Icon::Information, GetSetupText(SetupText::UninstallDone), Prompter::Buttons::Ok, {}});
        // Even after a removal the user stays on the page and presses Next again to install.
        return false;
    }
    // Without the program file the folder counts as free, even if a complete record is there.
    if (!programThere)
        return true;
    if (!record) {
        // Not ours to remove: another folder must be chosen.
        Prompter::current().ask(
            {Prompter::Icon::Warning, GetSetupText(SetupText::AlreadyInstalled), Prompter::Buttons::Ok, {}});
        return false;
    }
    const Prompter::Answer answer = Prompter::current().ask(
        {Prompter::Icon::Warning,
         GetSetupText(SetupText::AlreadyInstalled) + CR + CR + GetSetupText(SetupText::UninstallNow),
         Prompter::Buttons::YesNo, {}});
    // The removal runs only after a Yes, and the installation goes on only if nothing was left.
    return answer == Prompter::Answer::Yes && removeInstallation(folder);
}

void SetupWizard::StartProgram()
{
    const QString program = DestDir + QLatin1Char('/') + ProgramFileName;
    // Detached, so that the program runs on after the installer has ended.
    if (QProcess::startDetached(program, {}, DestDir))
        return;
    WriteSetupLog(QStringLiteral("StartProgram: ") + program,
                  {AppError::FileNotFound, AppError::standardDescription(AppError::FileNotFound)});
    Prompter::current().ask(
        {Prompter::Icon::Warning, PathMessage(program, GetSetupText(SetupText::FileNotFound)), Prompter::Buttons::Ok, {}});
}

void SetupWizard::Back()
{
    if (m_page == Page::Licence)
        ShowPage(Page::Welcome);
    else if (m_page == Page::Destination)
        ShowPage(Page::Licence);
}

void SetupWizard::Cancel()
{
    // CloseRequested also leads here, so the disabled button alone would not hold off a cancel.
    if (!m_exitEnabled || m_installing)
        return;
    const Prompter::Answer answer = Prompter::current().ask(
        {Prompter::Icon::Question, GetSetupText(SetupText::ConfirmCancel), Prompter::Buttons::OkCancel, {}});
    // Nothing was installed: a script that runs the installer must not
    // take a cancel for an installation.
    if (answer == Prompter::Answer::Ok)
        end(Failed);
}

// Tells the window whether it may close: true once the wizard has ended, during this call or
// before.
bool SetupWizard::CloseRequested()
{
    if (m_ended)
        return true;
    // m_installing is set before the installing page appears, so both are tested.
    if (m_installing || m_page == Page::Installing)
        return false;
    if (m_page == Page::Finished) {
        // Closing the last page counts as finishing with the same exit code, but does not start
        // the program.
        end(installFailed() ? Failed : Succeeded);
        return true;
    }
    Cancel();
    // Cancel asks the user; only an OK has set m_ended by now.
    return m_ended;
}

void SetupWizard::Browse()
{
    const QString chosen = BrowseForFolder(GetSetupText(SetupText::ChooseDestination));
    // An empty result leaves the path as it was.
    if (!chosen.isEmpty()) {
        m_path = chosen;
        emit changed();
    }
}

void SetupWizard::end(int exitCode)
{
    // Both are set before the signal, because the window asks ended() when it closes.
    m_ended = true;
    m_exitCode = exitCode;
    emit finished(exitCode);
}
