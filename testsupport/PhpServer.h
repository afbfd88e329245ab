#pragma once

#include "ProcessRunner.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

// PHP's built-in server on a free loopback port, serving a folder for the
// life of the object, with its sessions in a folder of its own.  Header
// only: tests of any library include it without linking more.
class PhpServer
{
public:
    explicit PhpServer(const QString &root)
    {
        const QString sessions = m_folder.filePath(QStringLiteral("sessions"));
        QDir().mkpath(sessions);
        m_php.setProcessChannelMode(QProcess::MergedChannels);
        m_php.start(ProcessRunner::tool(QStringLiteral("php")),
                    {QStringLiteral("-d"), QStringLiteral("session.save_path=") + sessions, QStringLiteral("-S"),
                     QStringLiteral("127.0.0.1:0"), QStringLiteral("-t"), root});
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
    // What the server said while starting, to show when it did not.
    const QString &log() const { return m_log; }

private:
    // Port 0 lets the system pick a free port; the server names it once it listens.
    void waitForAddress()
    {
        static const QRegularExpression started(
            QStringLiteral("Development Server \\(http://(127\\.0\\.0\\.1:\\d+)\\) started"));
        for (int wait = 0; wait < 100 && m_base.isEmpty(); ++wait) {
            m_php.waitForReadyRead(100);
            m_log += QString::fromUtf8(m_php.readAll());
            const QRegularExpressionMatch match = started.match(m_log);
            if (match.hasMatch())
                m_base = QStringLiteral("http://") + match.captured(1) + QStringLiteral("/");
        }
    }

    QTemporaryDir m_folder;
    QProcess m_php;
    QString m_base;
    QString m_log;
};
