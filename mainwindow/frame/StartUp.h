#pragma once

#include "PanelWidget.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class FrameWindow;
class QLockFile;
class SplashWindow;
class WizardWindow;

// What the screen offers the program's fixed layout.
struct ScreenMetrics
{
    double logicalDpiX = 96;
    double devicePixelRatio = 1;
};

// Lumbra's start-up: one copy at a time, a fresh error log, a screen and a
// system the program can run on, the splash, an empty scratch folder, the
// frame and the main form, and a project named on the command line.  After
// Main the program is driven by its windows.
//
// The screen: the windows are laid out in pixels at 96 dots per inch.  Where
// Qt scales the whole interface (a device pixel ratio other than 1), text and
// layout grow together and any screen will do; otherwise the logical dots per
// inch of the primary screen must be 96, or the text would not fit the
// controls (text 3).
//
// The system: Lumbra shows the sites it builds and its maker's page in the
// desktop's browser, through the desktop's opener ("xdg-open"), and reads its
// models, scripts and help from the program folder.  Without either it cannot
// work: the message names what is missing, then text 14.
class StartUp
{
public:
    enum class Outcome {
        Running, // the windows are shown; the program runs until the frame closes
        Refused, // another copy runs: the program ends, the other copy untouched
        Ended,   // a check or an error stopped the program (the user was told)
    };

    // The checks, replaceable by tests.
    struct Checks
    {
        std::function<ScreenMetrics()> screen;
        // What the program misses to work; "" when nothing.
        std::function<QString()> missingRequirement;
        // The lock that one running copy holds.
        QString lockFile;
    };
    static Checks DefaultChecks();

    // Texts of the start-up's messages.
    static constexpr int LargeFontsText = 3;
    static constexpr int LoadingFailedText = 9;
    static constexpr int BrowserMissingText = 14;
    static constexpr int SecondCopyText = 18;
    static constexpr int ProjectNotOpenedText = 2045;

    explicit StartUp(PanelMakers makers, Checks checks = DefaultChecks());
    ~StartUp();
    StartUp(const StartUp &) = delete;
    StartUp &operator=(const StartUp &) = delete;

    // The start-up sequence; commandLine is the path of a project to open
    // ("" for none), taken whole, quotes included.  A path that names no
    // file the program can read (none there, a folder, a file it may not
    // read) leaves the project box empty and is named in a message, text
    // 2045, once the window shows.
    [[nodiscard]] Outcome Main(const QString &commandLine);

    FrameWindow *frame() const { return m_frame.get(); }
    WizardWindow *mainForm() const { return m_mainForm; }

    // The program's arguments after its name, joined by blanks as a command
    // line is written.
    static QString CommandLine(const QStringList &arguments);
    // Major, minor and revision joined by ".".
    static QString ProgramVersion();
    // The program's name (its folders), title (its own windows and message
    // boxes) and version, and the folder where Qt's own dialogs remember the
    // user's choices (Lumbra's per-user folder), set before any window exists.
    static void NameProgram();
    static bool ScreenFontSmall(const ScreenMetrics &screen);
    // The primary screen's metrics.
    static ScreenMetrics PrimaryScreen();
    // What of the opener and the program data is missing; "" when nothing.
    static QString MissingRequirement();
    // Whether path names a regular file that can be opened for reading.
    static bool ProjectFileOpens(const QString &path);
    // The lock file in the user's runtime folder.
    static QString DefaultLockFile();

private:
    void run(const QString &commandLine);
    void SetXPStyle();

    PanelMakers m_makers;
    Checks m_checks;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<SplashWindow> m_splash;
    std::unique_ptr<FrameWindow> m_frame;
    WizardWindow *m_mainForm = nullptr;
};
