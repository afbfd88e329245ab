#pragma once

#include "FtpClient.h"
#include "ScriptedPrompter.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>

// What the FTP tests share: a prompter that acts before it answers, an act
// on the event a test checks, and a folder's files to compare with what
// reached the server.  Header only.

// Limits no test waits out: under them only Esc ends a wait on a server
// that stalls.
inline constexpr FtpLimits UnreachedLimits{120, 120, 120};
// Only a hang: how long a wait that Esc ends may take from Esc on.  Esc ends
// it within moments, however busy the machine (0.1 s at most beside
// stress-ng --cpu 116 on six cores, load 111-120); a wait that Esc did not
// end goes on to its limit (UnreachedLimits, twice as long).
constexpr int EscEndsWithinMs = 60000;
// The limits of a case that a server's fault ends: every wait the fault
// leaves alone ends on its event, and the one it runs into (a transfer that
// stands still, a reply that never comes) on its limit, which the question
// then names.  Only a hang for the others: ten times the client's slowest
// wait on a plain FTP server of the tests beside stress-ng --cpu 116 on six
// cores (load 111-120: a login 0.47 s, a reply 0.18 s, no byte moving
// 0.09 s; at load 74-99 0.40 s, 0.21 s and 0.12 s).
constexpr int FaultLimitSeconds = 5;
inline constexpr FtpLimits FaultLimits{FaultLimitSeconds, FaultLimitSeconds, FaultLimitSeconds};

// A scripted prompter that can act, as a user would, before it answers.
class ActingPrompter : public ScriptedPrompter
{
public:
    Answer ask(const Message &message) override
    {
        if (beforeAnswer)
            beforeAnswer(message);
        return ScriptedPrompter::ask(message);
    }
    std::function<void(const Message &)> beforeAnswer;
};

// Does what a user does once something has happened (Esc once the server
// stalls), on the program's thread while a call waits with its events
// running: a test acts on the event it checks, never after a fixed time.
class ActWhen
{
public:
    ActWhen(std::function<bool()> happened, std::function<void()> act)
    {
        m_watch.setInterval(20);
        QObject::connect(&m_watch, &QTimer::timeout, [this, happened = std::move(happened), act = std::move(act)] {
            if (!happened())
                return;
            m_watch.stop();
            m_acted = true;
            act();
        });
        m_watch.start();
    }
    bool acted() const { return m_acted; }

private:
    QTimer m_watch;
    bool m_acted = false;
};

// Every file below a folder, hidden ones included, by its "/"-separated
// path, with its bytes.
inline std::map<QString, QByteArray> fileTree(const QString &root)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files[QDir(root).relativeFilePath(path)] = file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>";
    }
    return files;
}
