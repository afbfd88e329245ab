// Leaving the program as a user does, after a short use and after longer
// ones: the real program on the test's X screen, driven by the automation
// agent until Esci and Sì, then left alone: nothing more is sent to it, so
// that nothing but the program itself can move it to end.  Its process, and
// its window with it, must be gone after Sì: a quit that waits to be woken
// never ends, as nothing arrives.  How soon is no measure here.

#include "AgentClient.h"
#include "FtpServer.h"
#include "ProcessRunner.h"
#include "SilentWave.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Json = QJsonObject;

// Only a hang: how long after Sì the process may take to end.  A quit that
// waits to be woken never ends here, as nothing arrives; the program's own
// tidying up takes a few hundredths of a second on an idle machine and 1.2 s
// at most beside stress-ng --cpu 116 on six cores (load 119-122).
constexpr int QuitBoundMs = AgentClient::PatienceMs;
// A while without input: longer than Qt's idle threads wait before they end.
constexpr unsigned long IdleMs = 35000;
const QString ProgramTitle = QStringLiteral("Vantrel Lumbra");

QString str(const Json &json, const char *key)
{
    return json.value(QLatin1String(key)).toString();
}

// Whether the X screen shows a window of the program (the frame or one of
// its message boxes, which carry its title).  Asks the X server only: the
// program hears nothing of it.
bool windowShown()
{
    const ProcessRunner::Outcome search = ProcessRunner::run(
        ProcessRunner::tool(QStringLiteral("xdotool")),
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
         QLatin1Char('^') + ProgramTitle + QLatin1Char('$')});
    return !search.out.trimmed().isEmpty();
}

class Quit : public testing::Test
{
public:
    static inline QTemporaryDir *work = nullptr;
    static inline FtpServer *ftpServer = nullptr;

    static void SetUpTestSuite()
    {
        work = new QTemporaryDir;
        if (FtpServer::present())
            ftpServer = new FtpServer;
        QFile sound(work->filePath(QStringLiteral("campanella.wav")));
        if (sound.open(QIODevice::WriteOnly))
            sound.write(SilentWave(8000));
    }
    static void TearDownTestSuite()
    {
        delete ftpServer;
        ftpServer = nullptr;
        delete work;
        work = nullptr;
    }
    static QString projectPath() { return work->filePath(QStringLiteral("Uscita.vkd")); }

protected:
    void SetUp() override
    {
        if (ProcessRunner::tool(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
        if (!QFile::exists(projectPath()))
            makeProject();
    }

    // ------------------------------------------------------------- program
    void start(const QStringList &arguments = {})
    {
        ASSERT_TRUE(m_app.start(QStringLiteral(LUMBRA_PROGRAM), QStringLiteral(LUMBRA_AGENT_LIBRARY),
                                work->filePath(QStringLiteral("agent.sock")), arguments,
                                QProcessEnvironment::systemEnvironment()))
            << m_app.output().toStdString();
        ASSERT_TRUE(AgentClient::waitFor([this] { return exists({{"name", "frmMain"}}); }))
            << "the main window did not show";
    }
    Json call(const QString &command, Json request = {})
    {
        const Json reply = m_app.call(command, request);
        if (reply.contains(QStringLiteral("error")))
            ADD_FAILURE() << command.toStdString() << ": " << str(reply, "error").toStdString();
        return reply;
    }
    bool exists(const Json &selector)
    {
        return !m_app.call(QStringLiteral("find"), selector).value(QStringLiteral("found")).toArray().isEmpty();
    }
    void waitWidget(const Json &selector)
    {
        EXPECT_TRUE(AgentClient::waitFor([&] { return exists(selector); }))
            << "no widget " << QJsonDocument(selector).toJson(QJsonDocument::Compact).toStdString();
    }
    void click(const Json &selector)
    {
        waitWidget(selector);
        call(QStringLiteral("click"), selector);
    }
    void click(const char *name) { click(Json{{"name", name}}); }
    void type(const char *name, const QString &text)
    {
        waitWidget({{"name", name}});
        call(QStringLiteral("type"), Json{{"name", name}, {"value", text}, {"replace", true}});
    }
    void waitTitle(const QString &title)
    {
        EXPECT_TRUE(AgentClient::waitFor([&] { return exists({{"name", "lblTitle"}, {"text", title}}); }))
            << "the title is not \"" << title.toStdString() << "\"";
    }
    // The message box shown now (its class); "" when none shows.
    QString messageBox()
    {
        QString shown;
        AgentClient::waitFor([&] {
            for (const QJsonValue &window : m_app.call(QStringLiteral("windows")).value("windows").toArray())
                if (window.toObject().value(QStringLiteral("messageBox")).toBool())
                    shown = str(window.toObject(), "class");
            return !shown.isEmpty();
        });
        return shown;
    }
    // What the program shows, as its agent lists it: for a failure's message.
    std::string shownWindows()
    {
        return QJsonDocument(m_app.call(QStringLiteral("windows"))).toJson(QJsonDocument::Compact).toStdString();
    }
    void answer(const QString &button)
    {
        const QString box = messageBox();
        ASSERT_FALSE(box.isEmpty()) << "no message box; the program " << m_app.state().toStdString()
                                    << "; it wrote: " << m_app.output().toStdString();
        call(QStringLiteral("click"), Json{{"window", box}, {"class", "QPushButton"}, {"text", button}});
    }

    // A project on disk: a new one, saved as a user saves it, then left.
    void makeProject()
    {
        start();
        click("qxbNext");
        waitTitle(QStringLiteral("Scelta del progetto"));
        click("qxbNext");
        waitTitle(QStringLiteral("Impostazioni generali"));
        click("qxbSave");
        type("fileNameEdit", projectPath() + QLatin1Char('\n'));
        ASSERT_TRUE(AgentClient::waitFor([] { return QFile::exists(projectPath()); }))
            << "the project was not saved; shown: " << shownWindows();
        quitAndLeaveAlone();
        ASSERT_FALSE(m_app.running());
    }

    // The saved project opened, as from the file manager: the program starts
    // on it and the user goes on with Avanti.
    void openProject()
    {
        const QString copy = work->filePath(QStringLiteral("caso.vkd"));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(projectPath(), copy));
        start({copy});
        waitTitle(QStringLiteral("Scelta del progetto"));
        click("qxbNext");
        waitTitle(QStringLiteral("Impostazioni generali"));
    }

    // Esci, then Sì to the question that follows (to leave, or to save
    // first); then nothing more: the process must end by itself, its window
    // with it, within the bound.
    void quitAndLeaveAlone()
    {
        click("qxbExit");
        answer(QStringLiteral("Sì"));
        QElapsedTimer sinceYes;
        sinceYes.start();
        const int status = m_app.waitForEnd(QuitBoundMs);
        if (m_app.running()) {
            const bool shown = windowShown();
            const std::string windows = shownWindows();
            const QString stacks = m_app.threadStacks();
            m_app.waitForEnd(AgentClient::PatienceMs);
            ADD_FAILURE() << (shown ? "the window stays on the screen " : "the process lives on without its window ")
                          << QuitBoundMs << " ms after Sì; the process ended after " << sinceYes.elapsed() << " ms; shown: " << windows
                          << "\nits threads:\n" << stacks.toStdString();
            return;
        }
        EXPECT_EQ(status, 0) << "the program " << m_app.state().toStdString() << "; it wrote: " << m_app.output().toStdString();
    }

    AgentClient m_app;
};

class QuitAfter;

// The uses before leaving: none, an FTP session, a sound in the video
// editor's player, a while without input.
struct Use
{
    const char *name;
    std::function<void(QuitAfter &)> run;
};

void PrintTo(const Use &use, std::ostream *out)
{
    *out << use.name;
}

class QuitAfter : public Quit, public testing::WithParamInterface<Use>
{
public:
    void ftpSession()
    {
        if (ftpServer == nullptr)
            GTEST_SKIP() << "vsftpd is not installed";
        ASSERT_FALSE(ftpServer->address().isEmpty()) << ftpServer->log().toStdString();
        click("qxbSection4");
        waitTitle(QStringLiteral("Esportazione"));
        click("optExportType0");
        click("qxbNext");
        type("txtFTPAddress", ftpServer->address());
        type("txtUserName", FtpServer::user());
        type("txtPassword", FtpServer::password());
        click("qxbNext");
        // The test server speaks plain FTP, and the program asks first.
        answer(QStringLiteral("OK"));
        waitWidget({{"name", "lsvFTP"}});
        ASSERT_TRUE(AgentClient::waitFor([this] {
            return !m_app.call(QStringLiteral("read"), {{"name", "lsvFTP"}}).value("items").toArray().isEmpty();
        })) << "no listing";
    }
    void soundPreview()
    {
        click("qxbSection2");
        waitTitle(QStringLiteral("Inserimento degli oggetti"));
        // The palette's video object dropped into the grid's first cell,
        // which a double click then opens.
        call(QStringLiteral("drag"), Json{{"name", "picPgStr"}, {"from", QJsonArray{490, 107}}, {"to", QJsonArray{96, 77}}});
        call(QStringLiteral("click"), Json{{"name", "picPgStr"}, {"x", 96}, {"y", 77}, {"double", true}});
        waitTitle(QStringLiteral("Oggetto Video/Suono"));
        click("cmdObjVideo");
        type("fileNameEdit", work->filePath(QStringLiteral("campanella.wav")) + QLatin1Char('\n'));
        ASSERT_TRUE(AgentClient::waitFor([this] {
            return !str(call(QStringLiteral("read"), {{"name", "txtObjVideo"}}), "text").isEmpty();
        }));
        click("qxbPopUpPanel0");
        waitTitle(QStringLiteral("Inserimento degli oggetti"));
    }
};

TEST_P(QuitAfter, TheWindowGoesAndTheProcessEndsRightAfterSi)
{
    openProject();
    ASSERT_FALSE(HasFatalFailure());
    GetParam().run(*this);
    if (IsSkipped())
        return;
    ASSERT_FALSE(HasFatalFailure());
    quitAndLeaveAlone();
}

INSTANTIATE_TEST_SUITE_P(
    Uses, QuitAfter,
    testing::Values(Use{"JustOpened", [](QuitAfter &) {}}, Use{"AnFtpSession", &QuitAfter::ftpSession},
                    Use{"ASoundInThePlayer", &QuitAfter::soundPreview},
                    // The idle time is the use itself, not a wait for the program.
                    Use{"AWhileIdle", [](QuitAfter &) { QThread::msleep(IdleMs); }}),
    [](const testing::TestParamInfo<Use> &info) { return std::string(info.param.name); });

} // namespace
