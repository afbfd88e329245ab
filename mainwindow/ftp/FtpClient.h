#pragma once

#include "FtpAddress.h"
#include "FtpListing.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// How a session protects the password and the files.
struct FtpSecurity
{
    enum class Tls { WhenOffered, Required };
    Tls tls = Tls::WhenOffered;
    // A file of trusted certificates; "" trusts the system's authorities.
    QString certificateAuthorities;
    // Asked when a server offers no TLS (and TLS is not required): true lets
    // the login go on in the clear.  None refuses.
    std::function<bool()> plainLoginConsent;
};

// The program's FTP client, on libcurl: one object per session that logs in
// to a server, lists, creates, removes and renames remote folders and files,
// and uploads local files in blocks of 1024 bytes.  One connection serves
// every call of a session (curl reconnects by itself if the server dropped
// it).  It shows no window and uses no numbered text: everything it has to
// say goes out through two events, with fixed English texts.
//
// Security: TLS (explicit FTPS, or "ftps://" addresses from the first byte)
// is used when the server offers it, with the certificate checked against
// the system's authorities (or the ones given).  A server without TLS gets
// the password in the clear only when the security allows it and the
// plain-login consent agrees; a certificate that fails the check never falls
// back to plain FTP.  The password is never trimmed, logged or put into a
// status text, and curl's trace is never switched on.
//
// Every remote path is absolute from the server's root, or relative to the
// current folder (the login folder until SetNewDirectory).  A path holding a
// name with CR, LF or NUL, or a "." or ".." name, is refused before anything
// reaches the server.
class FtpClient
{
public:
    // The status kinds and their texts ("Suceeded" as the program always spelt it).
    enum FtpStatus : int {
        Connected = 0,
        ConnectionFailed = 1,
        OperationStarted = 2,
        OperationFailed = 3,
        OperationSucceeded = 4,
        Ready = 5,
    };
    // The text of a status kind; "" for any other number.
    static QString StatusText(int kind);

    // StatusChanged(newStatus, optionalInfo) and ProgressChanged(bytes, totalBytes).
    using StatusChangedHandler = std::function<void(const QString &newStatus, const QString &optionalInfo)>;
    using ProgressChangedHandler = std::function<void(qint64 bytes, qint64 totalBytes)>;

    enum class TransferMode { Passive, Active };
    using Security = FtpSecurity;
    using Tls = FtpSecurity::Tls;

    // The English information texts of the failures.
    static const char *const UnableToConnect;
    static const char *const InvalidAddress;
    static const char *const NoTlsOffered;
    static const char *const UntrustedCertificate;
    static const char *const EnumerateFailed;
    static const char *const CreateDirectoryFailed;
    static const char *const RemoveDirectoryFailed;
    static const char *const RenameFailed;
    static const char *const DeleteFailed;
    static const char *const CreateRemoteFileFailed;
    static const char *const WriteRemoteFileFailed;
    static const char *const ReadLocalFileFailed;
    static const char *const UploadInterrupted;
    static const char *const SetDirectoryFailed;
    static const char *const CurrentDirectoryFailed;
    static const char *const InvalidRemoteName;

    // The size of the blocks an upload sends.
    static constexpr qint64 BlockSize = 1024;

    explicit FtpClient(Security security = {});
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    void setStatusChangedHandler(StatusChangedHandler handler) { m_statusChanged = std::move(handler); }
    void setProgressChangedHandler(ProgressChangedHandler handler) { m_progressChanged = std::move(handler); }

    // Logs in (a probe of the server).  serverName is a checked FtpAddress;
    // proxy "" uses the system's settings (the environment's proxies).
    [[nodiscard]] bool CreateConnection(const QString &serverName, const QString &userName, const QString &password,
                                        const QString &proxy, TransferMode mode);
    // Closes the connection and raises "Ready".
    void Disconnect();
    // Whether the session is logged in (between CreateConnection and Disconnect).
    bool isConnected() const { return m_address.has_value(); }

    // The entries of a folder (the folder itself is listed, never a pattern),
    // by MLSD when the server knows it, else by LIST.  Nothing on failure.
    [[nodiscard]] std::optional<std::vector<RemoteEntry>> EnumFiles(const QString &folder);
    [[nodiscard]] bool CreateDirectory(const QString &newDir);
    [[nodiscard]] bool RemoveDirectory(const QString &dir);
    [[nodiscard]] bool RenameFile(const QString &curName, const QString &newName);
    [[nodiscard]] bool DeleteFile(const QString &remoteFile);
    // Sends a local regular file in blocks of 1024 bytes, raising
    // ProgressChanged after each and letting the program's events run, then
    // checks that every byte went out.  Setting Abort (from an event) stops
    // it after the current block: the remote file is deleted and the upload
    // fails with UploadInterrupted.  A failure once the server has opened
    // the file deletes it too, so no truncated file is left behind.
    [[nodiscard]] bool UploadFile(const QString &localName, const QString &serverName);
    [[nodiscard]] bool SetNewDirectory(const QString &newDir);
    // The server's current folder without its trailing "/" (the root gives
    // ""); "" when the server cannot tell.
    QString GetCurrentDirectory();
    // The server's last reply, all of its lines; "" before the first.
    QString GetLastResponse() const { return m_lastResponse; }

    // Set by the caller to stop a running UploadFile; UploadFile clears it when
    // it starts.
    bool Abort() const { return m_abort; }
    void setAbort(bool abort) { m_abort = abort; }

private:
    struct Curl;
    enum class FileMethod { EnterFolder, FullPath };

    void raiseStatus(int kind, const QString &info = QString());
    // Starts a request on the session's connection with the session's
    // options; the caller adds its own and performs.
    void prepare(const QByteArray &url, FileMethod method);
    // Performs the prepared request; true on success.
    bool perform();
    long responseCode() const;
    QString failureDetail() const;
    // One command (or a pair, as RNFR and RNTO) on the connection.
    bool sendCommands(const std::vector<QByteArray> &commands);
    // The names of an absolute path, or of one relative to the current folder.
    std::optional<QStringList> absoluteNames(const QString &path) const;
    // Logs in once with the given TLS use; the curl error.
    int probe(bool useTls);
    bool listFolder(const QStringList &names, bool machineFormat, QByteArray &listing);
    std::optional<qint64> sendFile(const QString &localName, const QStringList &remoteNames, bool &serverOpenedFile);

    // curl's callbacks.
    static size_t onHeader(char *data, size_t size, size_t count, void *client);
    void addResponseLine(const QByteArray &line);

    Security m_security;
    std::unique_ptr<Curl> m_curl;
    StatusChangedHandler m_statusChanged;
    ProgressChangedHandler m_progressChanged;
    std::optional<FtpAddress> m_address;
    QByteArray m_user;
    QByteArray m_password; // also kept out of the status texts
    QByteArray m_proxy;
    TransferMode m_mode = TransferMode::Passive;
    bool m_useTls = true;
    bool m_machineListing = false; // the server offers MLSD
    QString m_currentFolder = QStringLiteral("/");
    QString m_lastResponse;
    QByteArray m_pendingResponse;
    bool m_abort = false;
};
