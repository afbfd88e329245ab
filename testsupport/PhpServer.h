#pragma once

#include "ProcessRunner.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// PHP's built-in server on a free loopback port, serving a folder for the
// life of the object, with PHP's default settings but for its sessions and
// its temporary folder, each a folder of its own.  A router script, when
// given, sees every request first, as PHP's server runs it; settings, each
// "name=value", are handed to PHP as "-d" options (sendmail_path, say).
// Header only: tests of any library include it without linking more.
class PhpServer
{
public:
    explicit PhpServer(const QString &root, const QString &router = QString(), const QStringList &settings = {})
    {
        const QString sessions = sessionFolder();
        QDir().mkpath(sessions);
        QDir().mkpath(temporaryFolder());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporaryFolder());
        m_php.setProcessEnvironment(environment);
        // Into a file: a pipe that nobody reads while a browser makes its
        // requests fills up with the request log, and the server stops.
        m_php.setProcessChannelMode(QProcess::MergedChannels);
        m_php.setStandardOutputFile(logFile());
        QStringList arguments{QStringLiteral("-d"), QStringLiteral("session.save_path=") + sessions};
        for (const QString &setting : settings)
            arguments << QStringLiteral("-d") << setting;
        arguments << QStringLiteral("-S") << QStringLiteral("127.0.0.1:0") << QStringLiteral("-t") << root;
        if (!router.isEmpty())
            arguments << router;
        m_php.start(ProcessRunner::tool(QStringLiteral("php")), arguments);
        waitForAddress();
    }

    ~PhpServer()
    {
        m_php.kill();
        m_php.waitForFinished(5000);
    }

    PhpServer(const PhpServer &) = delete;
    PhpServer &operator=(const PhpServer &) = delete;

    // "http://127.0.0.1:<port>/"; "" when the server did not come up.
    const QString &base() const { return m_base; }
    // What the server said: its start and a line for every request.
    QString log() const
    {
        QFile file(logFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Where PHP keeps its sessions, one "sess_<id>" file each.
    QString sessionFolder() const { return m_folder.filePath(QStringLiteral("sessions")); }
    // The scripts' temporary folder (sys_get_temp_dir()).
    QString temporaryFolder() const { return m_folder.filePath(QStringLiteral("tmp")); }
    // Forgets what the scripts kept there.
    void emptyTemporaryFolder() const
    {
        QDir(temporaryFolder()).removeRecursively();
        QDir().mkpath(temporaryFolder());
    }

private:
    // Port 0 lets the system pick a free port; the server names it once it listens.
    void waitForAddress()
    {
        static const QRegularExpression started(
            QStringLiteral("Development Server \\(http://(127\\.0\\.0\\.1:\\d+)\\) started"));
        // A minute only bounds a hang: a busy machine starts PHP late.
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && m_base.isEmpty() && m_php.state() != QProcess::NotRunning) {
            m_php.waitForFinished(100);
            const QRegularExpressionMatch match = started.match(log());
            if (match.hasMatch())
                m_base = QStringLiteral("http://") + match.captured(1) + QStringLiteral("/");
        }
    }

    QString logFile() const { return m_folder.filePath(QStringLiteral("server.log")); }

    QTemporaryDir m_folder;
    QProcess m_php;
    QString m_base;
};
