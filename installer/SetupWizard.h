#pragma once

#include "PromptedSetupQuestions.h"
#include "SetupProgress.h"
#include "SetupState.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class SetupEngine;

// The rules of the installer's wizard window, without widgets: the pages
// (welcome, licence, destination, installing, finished), what each shows,
// the captions and states of its three buttons, the page flow of Next, Back
// and Cancel, the progress display and the installer's state.  The window
// shows what this model holds and calls it; tests drive it directly.  The
// wizard owns the installer's engine and shows its progress; the engine's
// questions go to the person through message boxes.
class SetupWizard : public QObject, public SetupProgress
{
    Q_OBJECT

    // Made before the views of the engine's state below.
    PromptedSetupQuestions m_questions;
    std::unique_ptr<SetupEngine> m_engine;

public:
    enum class Page { None = -1, Welcome = 0, Licence = 1, Destination = 2, Installing = 3, Finished = 4 };

    SetupWizard();
    ~SetupWizard() override;

    // The window's start: its texts, the source folder from the command
    // line (trimmed, quotes around it removed), the welcome page.  The
    // destination is the folder of the installation the uninstall entry
    // names, when there is one; otherwise a folder of its own beside the
    // installer in the user's library folder, apart from Lumbra's per-user data.
    void Load(const QString &commandLine);
    static QString DefaultDestination();

    void ShowPage(Page page);
    // What the engine shows while it installs.
    void showInstalling() override;
    void ShowProgress(const QString &statusText, int percent) override;
    // A progress report of the archive being unpacked: the current entry's
    // percentage, the archive's and the entry's names, counted in the
    // engine's progress record.
    void Progress(int percent, const QString &archiveName, const QString &entryName) override;
    // The overall percentage of Progress: (count + percent / 100) / entries,
    // rounded half to even and held to 0..100; an archive with no counted
    // entries shows 100.
    static int OverallPercent(qint32 count, int entryPercent, qint32 entryCount);

    // The buttons.  Next on the destination page installs; Next on the
    // finished page starts Lumbra when asked and ends the program.
    void Next();
    void Back();
    void Cancel();
    void Browse();
    // Whether the window may close by its title bar now (it asks as Cancel
    // does); never while files are being written.
    bool CloseRequested();

    // The program ends with 0 after a complete installation, with 1 after
    // one that failed, was ended half-way or was cancelled.
    static constexpr int Succeeded = 0, Failed = 1;

    // The destination box and the "start Lumbra" box.
    void setPath(const QString &path);
    void setShellChecked(bool checked);

    // What the window shows.
    Page CurrentPage() const { return m_page; }
    QString windowCaption() const;
    QString headerTitle() const;
    QString headerSubtitle() const;
    QString pageTitle() const; // welcome and finished pages
    QString pageText() const;
    QString licenceText() const { return m_licence; }
    QString path() const { return m_path; }
    QString statusText() const { return m_status; }
    int percent() const { return m_percent; }
    QString fileCaption() const { return m_fileCaption; }
    QString shellCaption() const;
    bool shellChecked() const { return m_shellChecked; }
    // The finished page offers to start Lumbra only after a complete installation.
    bool shellAvailable() const { return m_page == Page::Finished && !installFailed(); }
    QString nextCaption() const { return m_nextCaption; }
    bool nextEnabled() const { return m_nextEnabled; }
    bool prevEnabled() const { return m_prevEnabled; }
    bool exitEnabled() const { return m_exitEnabled; }
    bool showsSidePicture() const { return m_page == Page::Welcome || m_page == Page::Finished; }
    bool installing() const { return m_installing; }
    bool installFailed() const;
    bool ended() const { return m_ended; }
    int exitCode() const { return m_exitCode; }

    // The installer's state, views of the engine's (its folders carry no trailing "/").
    QString &WinSysDir;
    QString &SourceDir;
    QString &DestDir;
    QString &TempDir;
    qint32 &EntryCount;
    SetupState::ProgressRecord &ProgressState;
    // The installer's file name, which the uninstall command names in the system folder.
    QString &SetupProgramName;

    void setFileCaption(const QString &caption) override;
    // While files are being written no button can be pressed.
    void setButtonsForInstalling();
    // Something went wrong during the installation: the finished page says so.
    void markFailed();
    // Lets pending window events run (the window installs QCoreApplication's).
    void setEventPump(std::function<void()> pump) { m_pump = std::move(pump); }
    void pumpEvents();

    SetupEngine &engine() { return *m_engine; }

signals:
    // Something the window shows has changed.
    void changed();
    // The program ends now.
    void finished(int exitCode);

private:
    void NextOnDestination();
    // Settles the installations already on the machine before one goes into
    // folder: another folder's is removed first, an unfinished one in folder
    // is completed or removed, a finished one there is uninstalled first, all
    // as the user answers.  False keeps the user on the destination page.
    bool SettleExistingInstallations(const QString &folder);
    bool removeInstallation(const QString &folder);
    void StartProgram();
    void end(int exitCode);
    struct ButtonStates
    {
        bool prev = true;
        bool next = true;
        bool exit = true;
    };
    void setButtons(const ButtonStates &states);

    std::function<void()> m_pump;
    Page m_page = Page::None;
    QString m_licence;
    QString m_path;
    QString m_status;
    int m_percent = 0;
    QString m_fileCaption;
    bool m_shellChecked = false;
    QString m_nextCaption;
    bool m_nextEnabled = true;
    bool m_prevEnabled = true;
    bool m_exitEnabled = true;
    bool m_installing = false;
    bool m_ended = false;
    int m_exitCode = 0;
};
