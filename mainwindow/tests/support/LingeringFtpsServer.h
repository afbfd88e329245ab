#pragma once

#include "CertificateFingerprint.h"
#include "ProcessRunner.h"
#include "ProcessorTime.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// An FTPS server (pyftpdlib, explicit TLS for logins and data) on a free
// loopback port, serving a temporary folder for the life of the object, that
// behaves as some hosts do at the end of a file: it answers our TLS goodbye
// with its own and says "226", but keeps the data connection open until the
// client closes it.  The server's "/" is the folder; the login is user()
// with password(); the certificate is self-signed for 127.0.0.1.  It
// measures, for every file, how long the client kept the data connection
// open after the server had confirmed the file (closeDelaysMs()).
// Header only: Debian's python3 with python3-pyftpdlib and python3-openssl.
class LingeringFtpsServer
{
public:
    LingeringFtpsServer()
    {
        QDir().mkpath(localRoot());
        if (!makeCertificate() || !writeScript())
            return;
        start();
    }

    ~LingeringFtpsServer()
    {
        m_server.kill();
        m_server.waitForFinished(5000);
    }

    LingeringFtpsServer(const LingeringFtpsServer &) = delete;
    LingeringFtpsServer &operator=(const LingeringFtpsServer &) = delete;

    // Whether the Python modules it runs on are installed (tests without
    // them are skipped): Debian's packages' files, as a run of Python that
    // imports them would take as long as the server's start.
    static bool present()
    {
        return QFile::exists(python())
            && QFile::exists(QStringLiteral("/usr/lib/python3/dist-packages/pyftpdlib/__init__.py"))
            && QFile::exists(QStringLiteral("/usr/lib/python3/dist-packages/OpenSSL/__init__.py"));
    }

    // "127.0.0.1:<port>"; "" when the server did not come up (see log()).
    QString address() const { return m_port == 0 ? QString() : QStringLiteral("127.0.0.1:%1").arg(m_port); }
    static QString user() { return QStringLiteral("utente"); }
    static QString password() { return QStringLiteral("s3greta!"); }

    // The folder the server calls "/", on this machine's disk.
    QString localRoot() const { return m_folder.filePath(QStringLiteral("root")); }
    // A path below it on disk ("" gives the folder), and as the server names it.
    QString local(const QString &relative) const
    {
        return relative.isEmpty() ? localRoot() : localRoot() + QLatin1Char('/') + relative;
    }
    static QString remote(const QString &relative) { return QLatin1Char('/') + relative; }
    void makeFolder(const QString &relative) const { QDir().mkpath(local(relative)); }
    // The certificate's file, for a peer that checks it against a file.
    QString certificate() const { return m_folder.filePath(QStringLiteral("cert.pem")); }
    // Its SHA-256 fingerprint, as a user who trusts it keeps it.
    QByteArray certificateFingerprint() const { return CertificateFingerprint(certificate()); }

    // For each file received whole, in the order the client ended them: the
    // milliseconds from the server's reply that the file is whole ("226") to
    // the client's end of its data connection, by the server's own clock.
    QList<qint64> closeDelaysMs() const
    {
        QList<qint64> delays;
        QFile file(delaysFile());
        if (!file.open(QIODevice::ReadOnly))
            return delays;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.isEmpty())
                delays.append(line.toLongLong());
        return delays;
    }

    // What went wrong when the server did not come up.
    const QString &log() const { return m_log; }

private:
    // Debian's own interpreter, the one its python3-* packages install into.
    static QString python() { return QStringLiteral("/usr/bin/python3"); }

    // The server: pyftpdlib's own, but for the data connection of a file
    // received whole, which a thread of its own keeps open (a duplicate of
    // its socket) until the client ends its side; the thread then writes down
    // how long that took from the reply, which pyftpdlib sends as the
    // connection is closed on its side.  (pyftpdlib 1.5 also takes
    // a data connection that speaks before the transfer's command for one
    // the client has left, and closes it: libcurl's TLS handshake does speak
    // first, so the handshake is let through.)
    static QByteArray script()
    {
        return R"(import os, select, socket, sys, threading, time
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

certificate, key, home, user, password, delays = sys.argv[1:7]
written = threading.Lock()

def hold(connection, replied):
    while True:
        select.select([connection], [], [])
        try:
            if not connection.recv(65536):
                break
        except BlockingIOError:
            pass
        except OSError:
            break
    held = round((time.monotonic() - replied) * 1000)
    connection.close()
    with written, open(delays, "a") as out:
        out.write("%d\n" % held)

class HoldingDTPHandler(TLS_DTPHandler):
    def readable(self):
        return self._ssl_accepting or super().readable()

    def close(self):
        if self.receive and self.transfer_finished and not getattr(self, "held", False):
            self.held = True
            copy = socket.socket(fileno=os.dup(self.socket.fileno()))
            threading.Thread(target=hold, args=(copy, time.monotonic()), daemon=True).start()
        super().close()

authorizer = DummyAuthorizer()
authorizer.add_user(user, password, home, perm="elradfmwMT")
handler = TLS_FTPHandler
handler.certfile = certificate
handler.keyfile = key
handler.authorizer = authorizer
handler.dtp_handler = HoldingDTPHandler
handler.tls_control_required = True
handler.tls_data_required = True
server = FTPServer(("127.0.0.1", 0), handler)
print(server.address[1], flush=True)
server.serve_forever()
)";
    }

    QString scriptFile() const { return m_folder.filePath(QStringLiteral("server.py")); }
    QString keyFile() const { return m_folder.filePath(QStringLiteral("key.pem")); }
    QString logFile() const { return m_folder.filePath(QStringLiteral("server.log")); }
    QString delaysFile() const { return m_folder.filePath(QStringLiteral("delays.txt")); }

    bool writeScript()
    {
        QFile file(scriptFile());
        if (file.open(QIODevice::WriteOnly) && file.write(script()) == script().size())
            return true;
        m_log = QStringLiteral("the server's script cannot be written");
        return false;
    }

    bool makeCertificate()
    {
        const ProcessRunner::Outcome made = ProcessRunner::run(
            ProcessRunner::tool(QStringLiteral("openssl")),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), keyFile(), QStringLiteral("-out"), certificate(), QStringLiteral("-days"),
             QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=IP:127.0.0.1")});
        if (!made.succeeded())
            m_log = QStringLiteral("openssl: ") + QString::fromUtf8(made.err);
        return made.succeeded();
    }

    // Up once it has told the port it listens on (it listens before it
    // tells).  Its start is Python's and its imports' (pyOpenSSL and
    // cryptography most): about 0.5 s of processor time and nothing it waits
    // for, so on a busy machine it takes as long by the clock as its share of
    // the processor makes it (ten seconds beside 48 busy processes on its two
    // cores).  So it is judged by the processor time it used: a server that
    // used StartProcessorMs without telling its port is stuck, and so is one
    // that used none for StillMs (it waits for something that never comes).
    void start()
    {
        // Its log goes to a file: a pipe nobody reads would stop it once full.
        m_server.setStandardErrorFile(logFile());
        m_server.start(python(),
                       {scriptFile(), certificate(), keyFile(), localRoot(), user(), password(), delaysFile()});
        if (m_server.waitForStarted(StillMs))
            waitForPort();
        const QByteArray line = m_server.canReadLine() ? m_server.readLine().trimmed() : QByteArray();
        m_port = line.toUShort();
        if (m_port != 0)
            return;
        QFile errors(logFile());
        m_log = QStringLiteral("pyftpdlib did not start: ")
            + (errors.open(QIODevice::ReadOnly) ? QString::fromUtf8(errors.readAll()) : QString());
        m_server.kill();
        m_server.waitForFinished(5000);
    }

    void waitForPort()
    {
        qint64 used = 0;
        QDeadlineTimer still(StillMs);
        while (!m_server.canReadLine() && m_server.state() == QProcess::Running) {
            m_server.waitForReadyRead(LookMs);
            const qint64 now = ProcessorMsOf(m_server.processId());
            if (now > used) {
                used = now;
                still.setRemainingTime(StillMs);
            }
            if (used > StartProcessorMs || still.hasExpired())
                return;
        }
    }

    // Only a hang: the processor time the server may use to start and tell
    // its port, ten times the most its start used on a machine running other
    // tests beside.
    static constexpr qint64 StartProcessorMs = 5000;
    // Only a hang: how long a server that uses no processor time at all
    // (a tick is 10 ms, which a starved process still gets every few
    // seconds) may go on so before it tells its port.
    static constexpr int StillMs = 60000;
    // How often the wait looks at the server's processor time.
    static constexpr int LookMs = 100;

    QTemporaryDir m_folder;
    QProcess m_server;
    quint16 m_port = 0;
    QString m_log;
};
