#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class InstallRecord;
class QTemporaryDir;
class SetupWizard;

// The installation that the wizard's Install button starts: folders, the
// archives, the menu entries, the uninstall entry and the ".vkd" type, the
// registration step and the clean-up, each step reporting and logging its own
// failures and the next one going on regardless.  It works on the wizard's
// state and display.
class SetupEngine
{
public:
    explicit SetupEngine(SetupWizard &wizard);
    ~SetupEngine();
    SetupEngine(const SetupEngine &) = delete;
    SetupEngine &operator=(const SetupEngine &) = delete;

    // The product's constants.
    static const QString ProgramFileName;  // "lumbra"
    static const QString HelpFile;         // "help/index.html"
    static const QString DocumentExtension; // ".vkd"
    static const QString DocumentClass;    // "QxLumbra.Document"
    // The uninstall entry's key of a product in the registry store
    // (LocalMachine root), and the key of this one.
    static QString UninstallKeyOf(const QString &productName);
    static const QString UninstallKey;

    void InstallProgram();
    void SetFolders();
    void CopyFiles();
    void CreateIcons();
    void WriteUninstallEntry(const QString &productName, const QString &uninstallCommand);
    void CreateAssociation(const QString &extension, const QString &documentClass, const QString &description,
                           const QString &programPath);
    void RegisterFiles();
    void DeleteTempFolder();

    // "<system folder>/<installer> /Uninst:<destination>", the text of the uninstall entry.
    QString UninstallCommand() const;
    InstallRecord *record() { return m_record.get(); }

private:
    SetupWizard &m_wizard;
    std::unique_ptr<QTemporaryDir> m_tempDir;
    std::unique_ptr<InstallRecord> m_record;
};
