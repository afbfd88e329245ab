#pragma once

#include "ProcessRunner.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>

// tinyproxy on a free loopback port for the life of the object: an HTTP
// proxy such as a company's network puts between its users and the
// Internet, which FTP passes through by tunnels (CONNECT), one for each
// control and data connection.  It takes clients from 127.0.0.1 alone and
// tunnels to any port (no ConnectPort line), so a server's passive ports
// pass as its control port does.  Its configuration and log live in a
// temporary folder.  Header only.
class HttpProxy
{
public:
    HttpProxy()
    {
        for (int attempt = 0; attempt < 3 && m_port == 0; ++attempt)
            start(freePort());
    }

    ~HttpProxy()
    {
        m_tinyproxy.kill();
        m_tinyproxy.waitForFinished(5000);
    }

    HttpProxy(const HttpProxy &) = delete;
    HttpProxy &operator=(const HttpProxy &) = delete;

    // Whether tinyproxy is installed (tests without it are skipped).
    static bool present() { return !ProcessRunner::tool(QStringLiteral("tinyproxy")).isEmpty(); }

    // "http://127.0.0.1:<port>", as a proxy setting names it; "" when the
    // proxy did not come up (see log()).
    QString address() const { return m_port == 0 ? QString() : QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    // How many tunnels clients asked for so far.
    int tunnels() const { return int(log().count(QStringLiteral("): CONNECT "))); }

    // The proxy's own log.
    QString log() const
    {
        QFile file(logFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : m_failure;
    }

private:
    QString logFile() const { return m_folder.filePath(QStringLiteral("tinyproxy.log")); }

    static quint16 freePort()
    {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
    }

    QByteArray configuration(quint16 port) const
    {
        QByteArray text;
        QTextStream out(&text);
        out << "Port " << port << "\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 60\nMaxClients 50\n"
            << "LogLevel Info\nLogFile \"" << logFile() << "\"\n"
            << "PidFile \"" << m_folder.filePath(QStringLiteral("tinyproxy.pid")) << "\"\n";
        out.flush();
        return text;
    }

    void start(quint16 port)
    {
        if (port == 0)
            return;
        const QString config = m_folder.filePath(QStringLiteral("tinyproxy.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly) || file.write(configuration(port)) < 0)
            return;
        file.close();
        QFile::remove(logFile());
        m_tinyproxy.setProcessChannelMode(QProcess::MergedChannels);
        // -d: in the foreground, as this object's child.
        m_tinyproxy.start(ProcessRunner::tool(QStringLiteral("tinyproxy")),
                          {QStringLiteral("-d"), QStringLiteral("-c"), config});
        if (!m_tinyproxy.waitForStarted(StartMs)) {
            m_failure = QStringLiteral("tinyproxy did not start (is it installed?)");
            return;
        }
        // Up once its log says it listens; a port another program took first
        // ends it instead.
        const QDeadlineTimer deadline(StartMs);
        while (!deadline.hasExpired() && m_tinyproxy.state() == QProcess::Running) {
            if (log().contains(QStringLiteral("Starting main loop"))) {
                m_port = port;
                return;
            }
            m_tinyproxy.waitForFinished(50);
        }
        m_failure = QString::fromUtf8(m_tinyproxy.readAll());
        m_tinyproxy.kill();
        m_tinyproxy.waitForFinished(5000);
    }

    // Only a hang: how long tinyproxy may take to start and listen.
    static constexpr int StartMs = 60000;

    QTemporaryDir m_folder;
    QProcess m_tinyproxy;
    quint16 m_port = 0;
    QString m_failure;
};
