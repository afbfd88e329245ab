#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <functional>

// The test's side of the automation agent (testsupport/agent): starts the
// real program with the agent preloaded and talks to it, one JSON line a
// command.  A selector names a widget by "window" (name, title or class of
// its window), "name" (object name), "class", "text" (its whole visible
// text), "has" (part of it), "within" (the object name of a widget around
// it) and "index" (the n-th match).  Header only.
class AgentClient
{
public:
    using Json = QJsonObject;

    ~AgentClient() { stop(); }

    // Starts the program with the arguments in the given environment (the
    // per-user folders are the caller's) and waits for the agent to answer.
    bool start(const QString &program, const QString &agentLibrary, const QString &socket,
               const QStringList &arguments, QProcessEnvironment environment)
    {
        m_socketName = socket;
        environment.insert(QStringLiteral("LD_PRELOAD"), agentLibrary);
        environment.insert(QStringLiteral("LUMBRA_AGENT_SOCKET"), socket);
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, arguments);
        if (!m_process.waitForStarted(PatienceMs))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < PatienceMs) {
            m_socket.connectToServer(m_socketName);
            if (m_socket.waitForConnected(200))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(50);
        }
        return false;
    }

    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // Waits for the program to end by itself; its exit code, or -1.
    int waitForEnd(int ms)
    {
        if (running() && !m_process.waitForFinished(ms))
            return -1;
        m_socket.abort();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    // How the program stands, for a failure's message.
    QString state() const
    {
        if (running())
            return QStringLiteral("runs");
        if (m_process.exitStatus() == QProcess::CrashExit)
            return QStringLiteral("was ended by signal %1").arg(m_process.exitCode());
        return QStringLiteral("ended with code %1").arg(m_process.exitCode());
    }
    void stop()
    {
        m_socket.abort();
        if (running()) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QString output() { return QString::fromLocal8Bit(m_process.readAll()); }
    // What each thread of the running program is doing, as gdb reads it:
    // for the report of a program that does not end.  Empty without gdb.
    QString threadStacks() const
    {
        if (!running())
            return {};
        QProcess gdb;
        gdb.start(QStringLiteral("gdb"), {QStringLiteral("-p"), QString::number(m_process.processId()), QStringLiteral("-batch"),
                                          QStringLiteral("-ex"), QStringLiteral("thread apply all bt 30")});
        if (!gdb.waitForStarted(PatienceMs) || !gdb.waitForFinished(PatienceMs))
            return {};
        return QString::fromLocal8Bit(gdb.readAllStandardOutput());
    }

    // One command; a reply with "error" when the agent refused it or the
    // program is gone or busy past PatienceMs.  Each command carries a
    // number the agent echoes, so that the late answer to a command given up
    // on is never taken for the answer to the next.
    Json call(Json request)
    {
        if (m_socket.state() != QLocalSocket::ConnectedState)
            return {{QStringLiteral("error"), QStringLiteral("the program is not running")}};
        const int id = ++m_lastId;
        request[QStringLiteral("id")] = id;
        m_socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        m_socket.flush();
        const QDeadlineTimer deadline(PatienceMs);
        while (!deadline.hasExpired()) {
            while (m_socket.canReadLine()) {
                Json reply = QJsonDocument::fromJson(m_socket.readLine()).object();
                if (reply.value(QStringLiteral("id")).toInt() == id) {
                    reply.remove(QStringLiteral("id"));
                    return reply;
                }
            }
            if (!m_socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)))
                && m_socket.state() != QLocalSocket::ConnectedState)
                break;
        }
        return {{QStringLiteral("error"), QStringLiteral("no answer to ")
                                              + QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact))}};
    }
    Json call(const QString &command, Json request = {})
    {
        request[QStringLiteral("cmd")] = command;
        return call(request);
    }

    // How long a wait for the program runs at most: only a hang outlasts it.
    // Ten times the slowest wait of lumbra_road and lumbra_quit beside
    // stress-ng --cpu 116 on six cores (load 119-122): 18 s for the page's
    // panel after the editor of typed HTML closed (its first measure, the
    // browser's start included); an upload to its end took 3.4 s, a Test's
    // report 3.7 s, the program's start 5.8 s, its end after Sì 1.3 s.
    static constexpr int PatienceMs = 180000;

    // Polls a condition until it holds or the time is up.
    static bool waitFor(const std::function<bool()> &condition, int ms = PatienceMs)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (condition())
                return true;
            QThread::msleep(40);
        }
        return condition();
    }

private:
    QProcess m_process;
    QLocalSocket m_socket;
    QString m_socketName;
    int m_lastId = 0;
};
