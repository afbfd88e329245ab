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
// client closes it, sending a byte now and then so that the connection
// never falls quiet.  The server's "/" is the folder; the login is user()
// with password(); the certificate is self-signed for 127.0.0.1.  It
// notes, for every file, who ended the data connection after the server
// had confirmed the file (fileEnds()): the client, or the server itself
// when the client had not after LingerGuardMs; a server that had to end
// one ends the later ones itself at once.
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

    // How the data connection of a file received whole ended, as the
    // server saw it.
    struct FileEnd
    {
        // The client had closed its side before the server began its reply
        // that the file is whole ("226"): it waited for nothing.
        bool closedBeforeReply = false;
        // The client closed it (else the server's linger guard did).
        bool closedByClient = false;
        // From the reply to the end, by the server's clock: only shown.
        qint64 afterReplyMs = 0;
    };

    // One for each file received whole, in the order they ended.
    QList<FileEnd> fileEnds() const
    {
        QList<FileEnd> ends;
        QFile file(endsFile());
        if (!file.open(QIODevice::ReadOnly))
            return ends;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 3)
                ends.append({fields[0] == "before", fields[1] == "client", fields[2].toLongLong()});
        }
        return ends;
    }

    // Only a hang of the client: how long the server holds a file's data
    // connection open after its reply, sending on it, before it ends it
    // itself: above ten times the client's slowest close after the reply
    // beside stress-ng --cpu 48 on six cores (0.4 s at load 70-85; the
    // median was 1.3 s at load 82-152).
    static constexpr int LingerGuardMs = 30000;

    // What went wrong when the server did not come up.
    const QString &log() const { return m_log; }

private:
    // Debian's own interpreter, the one its python3-* packages install into.
    static QString python() { return QStringLiteral("/usr/bin/python3"); }

    // The server: pyftpdlib's own, but for the data connection of a file
    // received whole, which a thread of its own keeps open (a duplicate of
    // its socket) after the reply, which pyftpdlib sends as the connection
    // is closed on its side, until the client ends its side or the linger
    // guard passes; it sends a byte every 50 ms meanwhile, so that a client
    // that waits for a quiet moment (or for the server's end) before it
    // closes waits for the guard.  The thread then writes down who ended
    // the connection, and whether the client had before the reply.
    // (pyftpdlib 1.5 also takes
    // a data connection that speaks before the transfer's command for one
    // the client has left, and closes it: libcurl's TLS handshake does speak
    // first, so the handshake is let through.)
    static QByteArray script()
    {
        return R"(import os, select, socket, sys, threading, time
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

certificate, key, home, user, password, ends = sys.argv[1:7]
linger = int(sys.argv[7]) / 1000
written = threading.Lock()
lingering = threading.Event()
lingering.set()

def client_closed(connection):
    try:
        return connection.recv(65536, socket.MSG_PEEK | socket.MSG_DONTWAIT) == b""
    except BlockingIOError:
        return False
    except OSError:
        return True

def client_ended(connection):
    try:
        return not connection.recv(65536)
    except BlockingIOError:
        return False
    except OSError:
        return True

def hold(connection, replied, closed_before):
    replied.wait()
    start = time.monotonic()
    by_client = closed_before
    while not by_client and lingering.is_set() and time.monotonic() - start < linger:
        if select.select([connection], [], [], 0.05)[0]:
            by_client = client_ended(connection)
            continue
        try:
            connection.send(b"\0")
        except BlockingIOError:
            pass
        except OSError:
            by_client = True
    if not by_client:
        lingering.clear()
    held = round((time.monotonic() - start) * 1000)
    connection.close()
    with written, open(ends, "a") as out:
        out.write("%s %s %d\n" % ("before" if closed_before else "after", "client" if by_client else "server", held))

class HoldingDTPHandler(TLS_DTPHandler):
    def readable(self):
        return self._ssl_accepting or super().readable()

    def close(self):
        replied = None
        if self.receive and self.transfer_finished and not getattr(self, "held", False):
            self.held = True
            copy = socket.socket(fileno=os.dup(self.socket.fileno()))
            replied = threading.Event()
            threading.Thread(target=hold, args=(copy, replied, client_closed(copy)), daemon=True).start()
        super().close()
        if replied is not None:
            replied.set()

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
    QString endsFile() const { return m_folder.filePath(QStringLiteral("ends.txt")); }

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
                       {scriptFile(), certificate(), keyFile(), localRoot(), user(), password(), endsFile(),
                        QString::number(LingerGuardMs)});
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
