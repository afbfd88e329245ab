#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <sys/types.h>

// A browser driven over the DevTools protocol on a pipe: the program is
// started in a process group of its own, reads commands on its descriptor
// 3 and writes replies and events on its descriptor 4, each message a JSON
// object ended by a NUL.  Stopping it ends the whole group, whatever the
// browser started.
class DevToolsPipe
{
public:
    DevToolsPipe() = default;
    ~DevToolsPipe();
    DevToolsPipe(const DevToolsPipe &) = delete;
    DevToolsPipe &operator=(const DevToolsPipe &) = delete;

    // Starts program with arguments and the environment of this process.
    // False when it cannot be started.
    [[nodiscard]] bool start(const QString &program, const QStringList &arguments);
    // Ends every process of the group and reaps the browser.
    void stop();
    [[nodiscard]] bool started() const { return m_pid != 0; }
    // The process group: the browser's id.
    [[nodiscard]] pid_t group() const { return m_pid; }
    // Whether the browser itself has ended (reaped, or a zombie) or is
    // ending (its first thread has).
    [[nodiscard]] bool ended();

    // Asked, each time nothing came for a while (a few hundredths of a
    // second), whether to wait on.
    using KeepWaiting = std::function<bool()>;

    // What a wait found.
    enum class Wait { Message, Ended, GivenUp };

    // Sends a command; its id, or 0 when the browser is gone.
    int send(const QString &method, const QJsonObject &params = {}, const QString &session = {});
    // The reply to command id, the events before it handed to onEvent.
    Wait reply(int id, QJsonObject &reply, const KeepWaiting &keepWaiting,
               const std::function<void(const QJsonObject &)> &onEvent);
    // The next message (reply or event).
    Wait next(QJsonObject &message, const KeepWaiting &keepWaiting);
    // Hands onMessage every message that came meanwhile, without waiting;
    // false when the browser has closed its end.
    bool drain(const std::function<void(const QJsonObject &)> &onMessage);

private:
    bool writeAll(const QByteArray &bytes);
    // Reads what the browser wrote, waiting up to waitMs: the bytes read,
    // or -1 at its end.
    qsizetype readSome(int waitMs);
    // The first whole message received, taken out.
    bool takeMessage(QJsonObject &message);

    pid_t m_pid = 0;
    int m_commands = -1;
    int m_messages = -1;
    int m_lastId = 0;
    QByteArray m_received;
    // When the caller of a wait was last asked whether to wait on.
    QElapsedTimer m_asked;
};
