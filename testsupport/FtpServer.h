#pragma once

#include "CertificateFingerprint.h"
#include "ProcessRunner.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QSslSocket>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <unistd.h>

// vsftpd on a free loopback port, serving a temporary folder for the life of
// the object.  Everything it needs (configuration, password list, empty
// folder for its privilege separation, certificate) lives in that folder: the
// machine's users, PAM and /etc stay untouched.
//
// The login is the anonymous account with a password checked against a list
// of one ("secure e-mail list"), so a wrong password is refused like any
// password login.  Run as root, vsftpd locks each session into the folder
// (the server's "/") and writes as the "ftp" user that the vsftpd package
// creates; the folder itself stays read-only, as vsftpd refuses a writable
// root, and the writable folder is remoteRoot().  Run as another user,
// vsftpd runs as that user without the lock, and remoteRoot() is the
// writable folder's absolute path.  Tests build every remote path from
// remoteRoot(), so they pass both ways.
//
// With Security::Tls the server speaks explicit FTPS only (logins and data),
// with a self-signed certificate for 127.0.0.1 (certificate() is its file,
// to trust it), and as vsftpd does by default (as most FTPS hosts do) it
// refuses a data connection that does not resume the control connection's
// TLS session.  Security::ImplicitTls is the same with TLS from the first
// byte of every connection ("ftps://" addresses).
// Header only: a test executable that includes it links Qt6::Network (the
// wait for the server's greeting), nothing more.
class FtpServer
{
public:
    // Only a hang: how long a test waits for the server to finish, in its
    // own time, what a connection left behind (a partial file removed, a
    // late command).
    static constexpr int SettleMs = 60000;
    // Only a hang: how long the server may take to start and greet.
    static constexpr int StartMs = 60000;

    enum class Security { Plain, Tls, ImplicitTls };

    explicit FtpServer(Security security = Security::Plain)
    {
        QDir().mkpath(localRoot());
        QFile::setPermissions(m_folder.filePath(QStringLiteral("root")), QFile::ReadOwner | QFile::WriteOwner
                                  | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                  | QFile::ExeOther);
        makeWritable(localRoot());
        QDir().mkpath(m_folder.filePath(QStringLiteral("empty")));
        writeFile(QStringLiteral("passwords"), password().toUtf8() + "\n");
        if (security != Security::Plain && !makeCertificate())
            return;
        for (int attempt = 0; attempt < 3 && m_port == 0; ++attempt)
            start(security, freePort());
    }

    ~FtpServer()
    {
        m_vsftpd.kill();
        m_vsftpd.waitForFinished(5000);
    }

    // Whether vsftpd is installed (tests without it are skipped).
    static bool present() { return !ProcessRunner::tool(QStringLiteral("vsftpd")).isEmpty(); }

    FtpServer(const FtpServer &) = delete;
    FtpServer &operator=(const FtpServer &) = delete;

    // "127.0.0.1:<port>"; "" when the server did not come up (see log()).
    QString address() const
    {
        return m_port == 0 ? QString() : QStringLiteral("127.0.0.1:%1").arg(m_port);
    }
    quint16 port() const { return m_port; }
    static QString user() { return QStringLiteral("anonymous"); }
    static QString password() { return QStringLiteral("s3greta!"); }

    // The writable folder as the server names it, without trailing "/".
    QString remoteRoot() const { return asRoot() ? QStringLiteral("/www") : localRoot(); }
    // The same folder on this machine's disk.
    QString localRoot() const { return m_folder.filePath(QStringLiteral("root/www")); }
    // A path below the writable folder on disk ("" gives the folder).
    QString local(const QString &relative) const
    {
        return relative.isEmpty() ? localRoot() : localRoot() + QLatin1Char('/') + relative;
    }
    // A path below the writable folder as the server names it.
    QString remote(const QString &relative) const
    {
        return relative.isEmpty() ? remoteRoot() : remoteRoot() + QLatin1Char('/') + relative;
    }

    // Puts a file or folder on the server's disk that the server may change.
    void put(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = local(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                        | QFile::ReadOther | QFile::WriteOther);
        makeWritableUpTo(QFileInfo(path).absolutePath());
    }
    void makeFolder(const QString &relative) const
    {
        QDir().mkpath(local(relative));
        makeWritableUpTo(local(relative));
    }

    // The self-signed certificate the server shows (Security::Tls).
    QString certificate() const { return m_folder.filePath(QStringLiteral("cert.pem")); }
    // Its SHA-256 fingerprint, as a user who trusts it keeps it.
    QByteArray certificateFingerprint() const { return CertificateFingerprint(certificate()); }

    // Security::Tls: the server starts again on its port with a new
    // self-signed certificate (as a host whose certificate was swapped).
    bool renewCertificate()
    {
        const quint16 port = m_port;
        // vsftpd reads its certificate once, when it starts: the new one is
        // made first, so that the port stands free only for a moment.
        if (port == 0 || !makeCertificate())
            return false;
        m_vsftpd.kill();
        m_vsftpd.waitForFinished(5000);
        m_port = 0;
        // In that moment a connection of another program on this machine may
        // have taken the port as its own end; the server starts once it is
        // free again.
        const QDeadlineTimer deadline(StartMs);
        while (m_port == 0 && !deadline.hasExpired()) {
            start(Security::Tls, port);
            if (m_port == 0)
                QThread::msleep(100);
        }
        return m_port == port;
    }

    // How many sessions logged in so far (the server's own log).
    int logins() const
    {
        QFile log(m_folder.filePath(QStringLiteral("vsftpd.log")));
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count("OK LOGIN")) : 0;
    }

    // What went wrong when the server did not come up.
    const QString &log() const { return m_log; }

private:
    static bool asRoot() { return geteuid() == 0; }

    static void makeWritable(const QString &folder)
    {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeOther);
    }
    void makeWritableUpTo(const QString &folder) const
    {
        for (QString f = folder; f.startsWith(localRoot()) && f != localRoot(); f = QFileInfo(f).absolutePath())
            makeWritable(f);
    }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(m_folder.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    bool makeCertificate()
    {
        const ProcessRunner::Outcome made = ProcessRunner::run(
            ProcessRunner::tool(QStringLiteral("openssl")),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), m_folder.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
             certificate(), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
             QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=IP:127.0.0.1")});
        if (!made.succeeded())
            m_log = QStringLiteral("openssl: ") + QString::fromUtf8(made.err);
        return made.succeeded();
    }

    // This server's greeting: its folder is like no other's.
    QString banner() const { return QStringLiteral("Lumbra test server ") + QFileInfo(m_folder.path()).fileName(); }

    static quint16 freePort()
    {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
    }

    QByteArray configuration(Security security, quint16 port) const
    {
        QByteArray text;
        QTextStream out(&text);
        out << "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=" << port << "\n"
            << "background=NO\nseccomp_sandbox=NO\n"
            << "anonymous_enable=YES\nlocal_enable=NO\nwrite_enable=YES\n"
            << "anon_upload_enable=YES\nanon_mkdir_write_enable=YES\nanon_other_write_enable=YES\n"
            << "anon_world_readable_only=NO\nanon_umask=022\n"
            << "anon_root=" << m_folder.filePath(QStringLiteral("root")) << "\n"
            << "secure_email_list_enable=YES\nemail_password_file=" << m_folder.filePath(QStringLiteral("passwords"))
            << "\n"
            << "secure_chroot_dir=" << m_folder.filePath(QStringLiteral("empty")) << "\n"
            << "xferlog_enable=YES\nxferlog_std_format=NO\nsyslog_enable=NO\n"
            << "vsftpd_log_file=" << m_folder.filePath(QStringLiteral("vsftpd.log")) << "\n"
            << "delay_failed_login=0\npasv_enable=YES\nport_enable=YES\nconnect_from_port_20=NO\n"
            << "hide_ids=YES\nuse_localtime=NO\n"
            << "ftpd_banner=" << banner() << "\n";
        if (!asRoot())
            out << "run_as_launching_user=YES\n";
        if (security == Security::ImplicitTls)
            out << "implicit_ssl=YES\n";
        if (security != Security::Plain)
            out << "ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\nforce_anon_data_ssl=YES\n"
                << "ssl_sslv2=NO\nssl_sslv3=NO\nssl_tlsv1=YES\n"
                << "rsa_cert_file=" << certificate() << "\n"
                << "rsa_private_key_file=" << m_folder.filePath(QStringLiteral("key.pem")) << "\n";
        out.flush();
        return text;
    }

    void start(Security security, quint16 port)
    {
        if (port == 0)
            return;
        const QString config = QStringLiteral("vsftpd.conf");
        writeFile(config, configuration(security, port));
        m_vsftpd.setProcessChannelMode(QProcess::MergedChannels);
        m_vsftpd.start(ProcessRunner::tool(QStringLiteral("vsftpd")), {m_folder.filePath(config)});
        if (!m_vsftpd.waitForStarted(StartMs)) {
            m_log = QStringLiteral("vsftpd did not start (is it installed?)");
            return;
        }
        // Up once it greets a client by its own banner: another server that
        // took the port first would greet otherwise.
        const QDeadlineTimer deadline(StartMs);
        while (!deadline.hasExpired()) {
            QSslSocket probe;
            probe.setPeerVerifyMode(QSslSocket::VerifyNone);
            if (security == Security::ImplicitTls)
                probe.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
            else
                probe.connectToHost(QHostAddress::LocalHost, port);
            if (probe.waitForConnected(200)
                && (security != Security::ImplicitTls || probe.waitForEncrypted(2000))
                && probe.waitForReadyRead(2000) && probe.readAll().startsWith("220 " + banner().toUtf8())) {
                m_port = port;
                return;
            }
            if (m_vsftpd.state() == QProcess::NotRunning)
                break;
            m_vsftpd.waitForFinished(100);
        }
        m_log = QString::fromUtf8(m_vsftpd.readAll());
        if (m_vsftpd.state() == QProcess::NotRunning)
            m_log += QStringLiteral("vsftpd ended with exit code %1").arg(m_vsftpd.exitCode());
        m_vsftpd.kill();
        m_vsftpd.waitForFinished(5000);
    }

    QTemporaryDir m_folder;
    QProcess m_vsftpd;
    quint16 m_port = 0;
    QString m_log;
};
