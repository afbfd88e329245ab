#include "StartUp.h"

#include "AppError.h"
#include "AppFolders.h"
#include "ErrorLog.h"
#include "FileRoutines.h"
#include "FramePictures.h"
#include "FrameWindow.h"
#include "PathRoutines.h"
#include "ProgramTitle.h"
#include "ProgramWindow.h"
#include "ProjectPanel.h"
#include "Prompter.h"
#include "QtUserSettings.h"
#include "RenderHost.h"
#include "Site.h"
#include "SplashWindow.h"
#include "UiTexts.h"
#include "WizardWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QScreen>
#include <QStandardPaths>
#include <cmath>

namespace {

constexpr int DesignDpi = 96;
const QString launcher = QStringLiteral("xdg-open");
// What the program reads from its folder, and what it cannot work without.
const QStringList programData{QStringLiteral("Models"), QStringLiteral("res"), QStringLiteral("help"),
                              QStringLiteral("Models.ini")};

// Thrown out of the sequence once the user has been told why it stops.
struct StartStopped
{
};

void stop(const QString &message, const QString &logLine)
{
    WriteLog(logLine);
    Prompter::current().inform(message, Prompter::Icon::Critical);
    throw StartStopped{};
}

QString logTimeAndDate()
{
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.time(), QLocale::LongFormat) + QStringLiteral(" - ")
           + locale.toString(now.date(), QLocale::ShortFormat);
}

} // namespace

StartUp::Checks StartUp::DefaultChecks()
{
    return {&StartUp::PrimaryScreen, &StartUp::MissingRequirement, DefaultLockFile()};
}

StartUp::StartUp(PanelMakers makers, Checks checks)
    : m_makers(std::move(makers))
    , m_checks(std::move(checks))
{
}

StartUp::~StartUp()
{
    // The main form lives inside the frame and goes with it.
    m_mainForm = nullptr;
    m_frame.reset();
}

QString StartUp::CommandLine(const QStringList &arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

QString StartUp::ProgramVersion()
{
    return QStringLiteral(LUMBRA_VERSION);
}

void StartUp::NameProgram()
{
    QApplication::setApplicationName(QStringLiteral("Lumbra"));
    // Not Qt's display name, which would be added to every other window's title.
    SetProgramTitle(FrameWindow::Title);
    QApplication::setApplicationVersion(ProgramVersion());
    // What Qt's choosers remember goes with Lumbra's own files, which the
    // uninstall removes, not into the file every Qt program shares.
    QtUserSettings::keepIn(AppFolders::userFolderLocation());
}

bool StartUp::ScreenFontSmall(const ScreenMetrics &screen)
{
    if (screen.devicePixelRatio != 1)
        return true;
    return std::lround(screen.logicalDpiX) == DesignDpi;
}

ScreenMetrics StartUp::PrimaryScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    return {screen->logicalDotsPerInchX(), screen->devicePixelRatio()};
}

QString StartUp::MissingRequirement()
{
    QStringList missing;
    if (QStandardPaths::findExecutable(launcher).isEmpty())
        missing << launcher;
    const QDir program(AppFolders::programFolder());
    for (const QString &name : programData) {
        if (!QFileInfo::exists(program.filePath(name)))
            missing << program.filePath(name);
    }
    return missing.join(QStringLiteral(", "));
}

QString StartUp::DefaultLockFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/Lumbra.lock");
}

void StartUp::SetXPStyle()
{
    // Qt draws every control in the desktop's style from the start: there is
    // nothing to switch on, only the line the log has always had.
    WriteLog(QStringLiteral("SetXPStyle"));
}

StartUp::Outcome StartUp::Main(const QString &commandLine)
{
    // Before anything is written: a second copy leaves the first one's log
    // and scratch folder alone.
    m_lock = std::make_unique<QLockFile>(m_checks.lockFile);
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0) && m_lock->error() == QLockFile::LockFailedError) {
        m_lock.reset();
        Prompter::current().warn(GetResText(SecondCopyText));
        return Outcome::Refused;
    }
    try {
        run(commandLine);
        return Outcome::Running;
    } catch (const StartStopped &) {
        return Outcome::Ended;
    } catch (const AppError &error) {
        Prompter::current().inform(GetResText(LoadingFailedText), Prompter::Icon::Critical);
        WriteLog(QStringLiteral("SubMain.Load"), error);
        return Outcome::Ended;
    } catch (const std::exception &error) {
        Prompter::current().inform(GetResText(LoadingFailedText), Prompter::Icon::Critical);
        WriteLog(QStringLiteral("SubMain.Load"), ErrorState::from(error));
        return Outcome::Ended;
    }
}

void StartUp::run(const QString &commandLine)
{
    WriteLog(QStringLiteral("Debug Log File: ") + logTimeAndDate(), ErrorState::none(), false);
    WriteLog(QStringLiteral("Lumbra Version: ") + ProgramVersion());
    if (!m_lock->isLocked())
        WriteLog(QStringLiteral("Instance lock: ") + m_checks.lockFile + QStringLiteral(" cannot be made"));
    if (!ScreenFontSmall(m_checks.screen()))
        stop(GetResText(LargeFontsText), QStringLiteral("ScreenFontSmall"));
    const QString missing = m_checks.missingRequirement();
    if (!missing.isEmpty())
        stop(FileMessage(missing, GetResText(BrowserMissingText)), QStringLiteral("IEPresent: ") + missing);
    SetXPStyle();
    Site::setRenderHostMaker([](Site &) { return std::make_shared<RenderHost>(); });

    QApplication::setWindowIcon(FramePictures::WindowIcon());
    m_splash = std::make_unique<SplashWindow>(ProgramVersion());
    m_splash->show();
    m_splash->repaint();
    QApplication::processEvents();

    EmptyFolder(AppFolders::scratchFolder(), false);

    m_frame = std::make_unique<FrameWindow>();
    m_frame->Load();
    SetMainWindow(m_frame.get());

    m_mainForm = new WizardWindow(*m_frame, m_makers);
    if (!m_mainForm->Form_Load())
        throw StartStopped{};

    const QString project = commandLine.isEmpty() ? QString() : GetLongPath(commandLine);
    const bool projectOpens = ProjectFileOpens(project);
    if (!commandLine.isEmpty()) {
        m_mainForm->Panels_GoNext();
        m_mainForm->projectPanel().setChoice(ProjectOpening::Choice::ExistingProject);
        m_mainForm->projectPanel().setProjectPath(projectOpens ? project : QString());
    }

    m_frame->show();
    m_mainForm->show();
    m_frame->repaint();
    m_splash.reset();
    // Over the window, where the user then chooses another file.
    if (!commandLine.isEmpty() && !projectOpens)
        Prompter::current().warn(FileMessage(commandLine, GetResText(ProjectNotOpenedText)));
}

bool StartUp::ProjectFileOpens(const QString &path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
}
