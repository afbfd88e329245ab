#include "SetupEngine.h"

#include "ArchiveInstaller.h"
#include "DesktopIntegration.h"
#include "InstallRecord.h"
#include "RegistryStore.h"
#include "SetupEnded.h"
#include "SetupHelpers.h"
#include "SetupLog.h"
#include "SetupTexts.h"
#include "SetupWizard.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace SetupHelpers;

namespace {

// The controls that Lumbra's Windows installation registers, with the
// progress shown before each.  There are no controls to register on Linux:
// the step keeps its progress and says so in the log.
struct Control
{
    const char *file;
    int percent;
};
constexpr Control Controls[] = {
    {"COMCTL32.OCX", 10}, {"ATX32.OCX", 30}, {"PPRO100.OCX", 50}, {"MSINET.OCX", 70}, {"3DABM7U.OCX", 90},
};

constexpr int IconsStartPercent = 50;
constexpr int IconsDesktopPercent = 90;

} // namespace

const QString SetupEngine::ProgramFileName = QStringLiteral("lumbra");
const QString SetupEngine::HelpFile = QStringLiteral("help/index.html");
const QString SetupEngine::DocumentExtension = QStringLiteral(".vkd");
const QString SetupEngine::DocumentClass = QStringLiteral("QxLumbra.Document");
QString SetupEngine::UninstallKeyOf(const QString &productName)
{
    return QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + productName;
}

const QString SetupEngine::UninstallKey = UninstallKeyOf(ProductName);

SetupEngine::SetupEngine(SetupWizard &wizard)
    : m_wizard(wizard)
{
}

SetupEngine::~SetupEngine() = default;

void SetupEngine::InstallProgram()
{
    m_wizard.ShowPage(SetupWizard::Page::Installing);
    m_wizard.setButtonsForInstalling();
    SetFolders();
    CopyFiles();
    CreateIcons();
    RegisterFiles();
    DeleteTempFolder();
}

void SetupEngine::SetFolders()
{
    WriteSetupLog(QStringLiteral("' -- SetFolders -- '"));
    m_wizard.WinSysDir = GetSystemDir();
    WriteSetupLog(QStringLiteral("WinSysDir: ") + m_wizard.WinSysDir);
    // The user's library folder may not exist yet; the system's always did.
    if (!QFileInfo(m_wizard.WinSysDir).isDir() && !CreatePath(m_wizard.WinSysDir))
        m_wizard.markFailed();
    m_wizard.DestDir = FixBackslash(m_wizard.path(), TrailingSeparator::Remove);
    if (!m_wizard.DestDir.isEmpty())
        m_wizard.DestDir = QDir::cleanPath(m_wizard.DestDir);
    WriteSetupLog(QStringLiteral("DestDir: ") + m_wizard.DestDir);
    // A private folder of our own for each run: never a fixed shared name
    // that another user could prepare, never a stale copy of an earlier run.
    m_tempDir = std::make_unique<QTemporaryDir>(GetTempDir() + QStringLiteral("/vkdSetup-XXXXXX"));
    if (!m_tempDir->isValid()) {
        WriteSetupLog(QStringLiteral("CreatePath: ") + m_tempDir->path(), {AppError::PathNotFound, m_tempDir->errorString()});
        Prompter::current().ask({Prompter::Icon::Warning,
                                 PathMessage(GetTempDir(), GetSetupText(SetupText::CannotCreateFolder)),
                                 Prompter::Buttons::Ok, {}});
        EndProgram();
    }
    m_wizard.TempDir = m_tempDir->path();
    WriteSetupLog(QStringLiteral("TempDir: ") + m_wizard.TempDir);
    m_record = std::make_unique<InstallRecord>(m_wizard.DestDir);
    if (!m_record->start()) {
        WriteSetupLog(QStringLiteral("InstallRecord: ") + m_record->filePath(),
                      {AppError::PathFileAccessError, AppError::standardDescription(AppError::PathFileAccessError)});
        m_wizard.markFailed();
    }
}

void SetupEngine::CopyFiles()
{
    ArchiveInstaller installer(m_wizard, *m_record);
    installer.CopyFiles();
}

QString SetupEngine::UninstallCommand() const
{
    return m_wizard.WinSysDir + QLatin1Char('/') + m_wizard.SetupProgramName + QStringLiteral(" /Uninst:")
         + m_wizard.DestDir;
}

void SetupEngine::CreateIcons()
{
    using DesktopIntegration::Shortcut;
    WriteSetupLog(QStringLiteral("' -- CreateIcons -- '"));
    m_wizard.ShowProgress(GetSetupText(SetupText::CreatingIcons), IconsStartPercent);
    const QString dest = m_wizard.DestDir;
    const QString program = dest + QLatin1Char('/') + ProgramFileName;
    const QString programs = GetWinIconsPath(IconsFolder::Programs);
    if (!programs.isEmpty()) {
        const QString group = DesktopIntegration::groupFolder(programs);
        if (CreatePath(group)) {
            WriteSetupLog(QStringLiteral("StartMenuPath: ") + programs);
            const struct
            {
                QString file;
                Shortcut shortcut;
            } entries[] = {
                {DesktopIntegration::UninstallEntry,
                 {QStringLiteral("Disinstalla Lumbra"), m_wizard.WinSysDir + QLatin1Char('/') + m_wizard.SetupProgramName,
                  {QStringLiteral("/Uninst:") + dest}, dest, Shortcut::Kind::Program}},
                {DesktopIntegration::HelpEntry,
                 {QStringLiteral("Guida di Lumbra"), dest + QLatin1Char('/') + HelpFile, {}, dest, Shortcut::Kind::Document}},
                {DesktopIntegration::ProgramEntry,
                 {QStringLiteral("Lumbra"), program, {}, dest, Shortcut::Kind::DocumentProgram}},
            };
            QStringList written;
            for (const auto &entry : entries)
                if (DesktopIntegration::CreateShortcut(group + QLatin1Char('/') + entry.file, entry.shortcut))
                    written.append(entry.file);
            if (!written.isEmpty() && !DesktopIntegration::WriteMenuGroup(dest, written))
                WriteSetupLog(QStringLiteral("CreateIcons: ") + DesktopIntegration::menuFilePath());
        }
    }
    m_wizard.ShowProgress(GetSetupText(SetupText::CreatingIcons), IconsDesktopPercent);
    const QString desktop = GetWinIconsPath(IconsFolder::Desktop);
    if (!desktop.isEmpty())
        DesktopIntegration::CreateShortcut(desktop + QLatin1Char('/') + DesktopIntegration::ProgramEntry,
                                           {QStringLiteral("Lumbra"), program, {}, dest, Shortcut::Kind::DocumentProgram});
    WriteUninstallEntry(ProductName, UninstallCommand());
    CreateAssociation(DocumentExtension, DocumentClass, ProductName, program);
}

void SetupEngine::WriteUninstallEntry(const QString &productName, const QString &uninstallCommand)
{
    const QString key = UninstallKeyOf(productName);
    RegistryStore store(RegistryRoot::LocalMachine);
    const bool written = store.edit([&](RegistryTree &tree) {
        tree.writeString(key, QStringLiteral("DisplayName"), productName);
        tree.writeString(key, QStringLiteral("UninstallString"), uninstallCommand);
        // Where the installation lies: the uninstall checks it is ours.
        tree.writeString(key, QStringLiteral("InstallLocation"), m_wizard.DestDir);
    });
    if (!written)
        WriteSetupLog(QStringLiteral("WriteUninstallEntry: ") + store.filePath());
}

void SetupEngine::CreateAssociation(const QString &extension, const QString &documentClass,
                                    const QString &description, const QString &programPath)
{
    if (!QFileInfo(programPath).isFile())
        return;
    WriteSetupLog(QStringLiteral("CreateAssociation: ") + extension + QStringLiteral(" ") + documentClass + QStringLiteral(" = ")
                  + DesktopIntegration::DocumentType);
    const bool typeWritten = DesktopIntegration::WriteDocumentType(extension, description);
    const bool defaultSet = typeWritten
        && DesktopIntegration::SetDefaultApplication(DesktopIntegration::DocumentType,
                                                     DesktopIntegration::desktopId(DesktopIntegration::ProgramEntry));
    if (!defaultSet) {
        const AppError error(AppError::PathFileAccessError);
        Prompter::current().ask({Prompter::Icon::Critical,
                                 QStringLiteral("Errore nella creazione delle associazioni. Errore %1 (%2).")
                                     .arg(error.number())
                                     .arg(error.description()),
                                 Prompter::Buttons::Ok, {}});
        m_wizard.markFailed();
    }
}

void SetupEngine::RegisterFiles()
{
    WriteSetupLog(QStringLiteral("' -- RegisterFiles -- '"));
    for (const Control &control : Controls) {
        m_wizard.ShowProgress(GetSetupText(SetupText::RegisteringControls), control.percent);
        WriteSetupLog(QStringLiteral("RegisterFile: ") + QString::fromLatin1(control.file)
                      + QStringLiteral(" (nothing to register on Linux)"));
    }
}

void SetupEngine::DeleteTempFolder()
{
    if (m_tempDir)
        m_tempDir->remove();
    m_tempDir.reset();
}
