/*
 * Sets up what a site build reads and reports to, so that its output can be compared byte for
 * byte. ProgramFolderFixture writes a small program folder and has AppFolders point to it for its
 * lifetime; useModel then puts a site on the model written there. StatusRecorder keeps the
 * progress messages in the order they come.
 */
#pragma once

#include "AppFolders.h"
#include "BuildTestSite.h"
#include "TestEnvironment.h"
#include "Site.h"

#include <QFile>
#include <QList>
#include <QString>

#include <utility>

// Points the program folder at folder while it lives.
class ProgramFolderScope
{
public:
    explicit ProgramFolderScope(const QString &folder) { AppFolders::setProgramFolder(folder); }
    ~ProgramFolderScope() { AppFolders::setProgramFolder(QString()); }
    ProgramFolderScope(const ProgramFolderScope &) = delete;
    ProgramFolderScope &operator=(const ProgramFolderScope &) = delete;
};

// The main window's side of BuildStatus, as a recorder.
struct StatusRecorder
{
    QList<std::pair<QString, qint16>> calls;

    void attach(Site &site)
    {
        // The handler holds this recorder's address, so the recorder must stay in place for as
        // long as the site may report.
        site.setBuildStatusHandler([this](const QString &message, qint16 percent) { calls.append({message, percent}); });
    }
};

// A program folder of its own for byte-exact builds: one vertical model
// "Prove\Semplice" with the colour variant "#112233", the custom model's
// template and the shared program files.
class ProgramFolderFixture
{
public:
    static constexpr char Template[] = "<html><head><title>[QX_TITLE]</title></head>\r\n"
                                       "<body>[QX_MENU]|[QX_CONTENT]|[QX_NOTE]|[QX_EMAIL]</body></html>";
    static constexpr char CustomTemplate[] =
        "<html><head></head><body [QX_BODY_BG]><table [QX_TOP_WIDTH] [QX_BODY_SHADOW]>"
        "<tr><td [QX_TOP_BG] [QX_TOP_HEIGHT]>[QX_TOP_CONTENT]</td></tr>"
        "<tr><td [QX_MENU_BG]>[QX_MENU]</td><td [QX_MAIN_BG] [QX_MAIN_WIDTH]>[QX_CONTENT]</td></tr>"
        "<tr><td [QX_BOTTOM_BG] [QX_BOTTOM_HEIGHT]><span [QX_BOTTOM_FONT]>[QX_NOTE]</span></td></tr></table></body></html>";

    ProgramFolderFixture()
    {
        const QString model = QStringLiteral("Models/Vertical/Prove/Semplice/");
        program.write(model + "index.html", Template);
        program.write(model + "Settings.ini", "[Model]\r\nContentWidth=600\r\nMenuSpan=0\r\nMenuHWidth=756\r\n"
                                              "[Footer]\r\nFntName=Verdana\r\nFntSize=9\r\nFntCol=#336699\r\n");
        // This name and the next differ only in case, and so do their contents, which show which
        // one was taken. They are two files only where the file system tells case apart.
        program.write(model + "#112233/QxPrev.jpg", "preview");
        program.write(model + "#112233/qxprev.jpg", "not the preview");
        program.write(model + "#112233/top.gif", "GIF89a top");
        // A second colour with a file of the same name but other bytes, so that a build taking the
        // wrong colour's folder shows.
        program.write(model + "#445566/top.gif", "GIF89a other");
        program.write("Models/Vertical/Modello personalizzato/index.html", CustomTemplate);
        program.write("Models/Horizontal/Modello personalizzato/index.html", CustomTemplate);
        program.write("res/engine.js", "// engine");
        program.write("res/ar_menu.gif", "GIF89a arrow");
        program.write("res/ar_menu0.gif", "GIF89a level arrow");
        program.write("res/qx_email.gif", "GIF89a mail");
        program.write("res/mnuline.gif", "GIF89a line");
        for (const char *script : {"login.php", "lock.php", "qx_store.php"})
            program.write(QStringLiteral("res/") + script, realProgramFile(QStringLiteral("res/") + script));
    }

    // A site on the fixture's model, with a render host for its pages.
    static void useModel(Site &site)
    {
        site.setMenuType(0);
        // The backslash separates the folders here, while the constructor writes the same model
        // under Prove/Semplice with slashes.
        site.setModelPath(QStringLiteral("Prove\\Semplice"));
        site.setModelColor(QStringLiteral("#112233"));
    }

    // An empty array when the file cannot be opened, which the constructor would write as an empty
    // script.
    static QByteArray realProgramFile(const QString &name)
    {
        QFile file(QStringLiteral(LUMBRA_SOURCE_DIR "/data/") + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestFolder program;
    // Declared after program because it needs that folder's path when it is built. Being destroyed
    // first, it also lets go of the path before the folder object ends.
    ProgramFolderScope scope{program.path()};
};
