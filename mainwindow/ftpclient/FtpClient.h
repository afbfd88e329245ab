#pragma once

#include "CertificateCheck.h"
#include "FtpAddress.h"
#include "FtpListing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CurlWorker;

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
    // The certificate (its SHA-256) the user trusts for a server
    // ("host:port"); empty for none.
    std::function<QByteArray(const QString &server)> trustedCertificate;
    // Asked when a server's certificate could not be verified: true trusts
    // that certificate for the server (the callee keeps it) and the login
    // goes on with it.  None refuses.
    std::function<bool(const FtpCertificate &certificate)> certificateConsent;
};

// How long a session waits for a server before it gives up, in seconds.
struct FtpLimits
{
    int connect = 30; // reaching the server and logging in
    int reply = 30;   // the server's reply to a command
    int stall = 30;   // a transfer or a listing without a byte moving
};

// Why a call failed, for the program to say in its own words (the status
// texts are the client's fixed English ones).
struct FtpFailure
{
    enum class Reason {
        None,
        Refused,         // the server refused the command; reply says why
        TlsRefused,      // the server refused the TLS of a connection (522, 533-536); reply says why
        NoSpace,         // the server's disk or quota is full (452, 552)
        NoReply,         // no reply within seconds (or no connection within them)
        Stalled,         // a transfer stood still for seconds, or was never confirmed
        ConnectionLost,  // the connection broke off
        Unreachable,     // the server cannot be reached
        LocalFile,       // the local file cannot be read
        InvalidName,     // a name that cannot be given to the server
        Interrupted,     // the user stopped it
        NoTls,           // the server offers no TLS, and plain FTP is not allowed
        UntrustedCertificate,
        InvalidAddress,
        Other,           // anything else; the status text tells it in English
    };
    FtpFailure() = default;
    FtpFailure(Reason why, int limitSeconds = 0, QString serverReply = {})
        : reason(why)
        , seconds(limitSeconds)
        , reply(std::move(serverReply))
    {
    }

    Reason reason = Reason::None;
    int seconds = 0; // the limit that ran out (NoReply, Stalled)
    QString reply;   // the server's reply (Refused, NoSpace)

    // Whether the server refused to create or write the file itself, which
    // the folder's write permission explains; other refusals (a data
    // connection's TLS, a broken transfer) have other causes.
    [[nodiscard]] bool refusesWriting() const;

    bool operator==(const FtpFailure &) const = default;
};

// The program's FTP client, on libcurl: one object per session that logs in
// to a server, lists, creates, removes and renames remote folders and files,
// and uploads local files.  One connection serves every call of a session (a
// failed command keeps it; curl reconnects by itself if the server dropped
// it).  It shows no window and uses no numbered text: everything it has to
// say goes out through two events, with fixed English texts.
//
// Every call runs the network on a thread of its own and waits with the
// program's events running, so the window stays drawn and answers.  No wait
// is without an end: the limits bound the login, each reply and each
// transfer or listing that stops moving, and a timeout names its step.
// Setting Abort from an event stops the call under way within a moment,
// whatever the server does: the connection it used is left to close by
// itself, and a file it was sending is deleted from the server.
//
// Every failure is also told as an FtpFailure (lastFailure()), set before
// its status is raised.
//
// Security: TLS (explicit FTPS, or "ftps://" addresses from the first byte)
// is used when the server offers it, with the certificate checked against
// the system's authorities (or the ones given).  A certificate that fails
// the check is described (why, and its SHA-256) and may be trusted for its
// server through the security's consent; a different certificate later
// fails again.  A server without TLS gets the password in the clear only
// when the security allows it and the plain-login consent agrees; a
// certificate that fails the check never falls back to plain FTP.  The
// password is never trimmed, logged or put into a status text, and curl's
// trace reaches nothing but the names of the commands.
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
    using Limits = FtpLimits;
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
    static const char *const OperationInterrupted;
    static const char *const SetDirectoryFailed;
    static const char *const CurrentDirectoryFailed;
    static const char *const InvalidRemoteName;

    // Progress is reported at most this often while a file goes out, and
    // once more at its end.
    static constexpr int ProgressIntervalMs = 100;

    explicit FtpClient(Security security = {}, Limits limits = {});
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
    // Whether a call is waiting for the server.
    bool isBusy() const { return m_busy; }

    // The entries of a folder (the folder itself is listed, never a pattern),
    // by MLSD when the server knows it, else by LIST.  Nothing on failure.
    [[nodiscard]] std::optional<std::vector<RemoteEntry>> EnumFiles(const QString &folder);
    [[nodiscard]] bool CreateDirectory(const QString &newDir);
    [[nodiscard]] bool RemoveDirectory(const QString &dir);
    [[nodiscard]] bool RenameFile(const QString &curName, const QString &newName);
    [[nodiscard]] bool DeleteFile(const QString &remoteFile);
    // Sends a local regular file in large blocks, raising ProgressChanged at
    // most every ProgressIntervalMs and once at its end, then checks that
    // every byte went out.  Abort stops it: the remote file is deleted and
    // the upload fails with UploadInterrupted.  A failure once the file was
    // asked for (STOR) deletes it too, so no truncated file is left behind:
    // on a connection of its own, once the one it went out on has closed.
    [[nodiscard]] bool UploadFile(const QString &localName, const QString &serverName);
    // Waits, with the program's events running, at most timeoutMs for the
    // deletions of the files this session left unfinished; the remote paths
    // of those not known to be gone from the server.
    [[nodiscard]] QStringList AwaitCleanup(int timeoutMs);
    [[nodiscard]] bool SetNewDirectory(const QString &newDir);
    // Whether the server lets a folder be entered (CWD), as it does through a
    // link that leads to a folder; the session's current folder stays where
    // it was, and no status is raised: it is a question about a listing.
    [[nodiscard]] bool CanEnter(const QString &folder);
    // A remote file's size and time as the server tells them for it alone
    // (SIZE and MDTM), for a file a listing leaves out (many servers keep
    // names starting with "." out of their listings); the time is UTC,
    // "yyyyMMddhhmmss", "" when the server does not tell it.  Nothing when
    // the file is not there.
    [[nodiscard]] std::optional<RemoteEntry> FileFacts(const QString &remoteFile);
    // The server's current folder without its trailing "/" (the root gives
    // ""); "" when the server cannot tell.
    QString GetCurrentDirectory();
    // The server's last reply, all of its lines; "" before the first.
    QString GetLastResponse() const { return m_lastResponse; }
    // Why the last call that failed did.
    const FtpFailure &lastFailure() const { return m_failure; }
    // The kind of the last status raised.
    int lastStatus() const { return m_lastStatus; }

    // Set by the caller to stop the call under way (an upload above all);
    // UploadFile clears it when it starts.
    bool Abort() const { return m_abort; }
    void setAbort(bool abort);

    // The server as a certificate is trusted for it: "host:port".
    QString serverKey() const;

private:
    struct Options;
    enum class FileMethod { EnterFolder, FullPath };
    enum class Ending { Done, Failed, Cancelled };

    void raiseStatus(int kind, const QString &info = QString());
    // Raises a failure's status after noting why it failed.
    void raiseFailure(int kind, const QString &info, const FtpFailure &failure);
    // Why the last request failed, from its outcome and the server's replies.
    FtpFailure requestFailure() const;
    // The refusal among the replies to the commands of quote(), if any.
    QByteArray quotedRefusal() const;
    // Why a call failed: its paths had no valid names, or its request failed.
    FtpFailure callFailure(bool namesValid) const;
    // Ends a call with "Operation Suceeded", or with its failure.
    void finishCall(bool done, const char *failureInfo, bool namesValid);
    // What every request of the session sets; the caller adds its own and runs.
    Options options() const;
    static void apply(CurlWorker &worker, const Options &options, const QByteArray &url, FileMethod method);
    void prepare(const QByteArray &url, FileMethod method);
    // Runs the prepared request on the worker; tick runs meanwhile.
    Ending runRequest(const std::function<void()> &tick = {});
    // Leaves the worker of a cancelled call to end by itself (then to do
    // afterwards) and takes a new one for the session's next call.
    void abandonConnection(std::function<void(CurlWorker &)> afterwards = {});
    long responseCode() const;
    // Why the last request failed: a timeout's step, else the server's
    // refusal, else curl's reason.
    QString failureDetail() const;
    // A fixed failure text, with the step that timed out when one did.
    QString failureText(const char *text) const;
    QString timeoutText() const;
    // Whether the last request (which timed out) stood still rather than waited for a reply.
    bool stalledRequest() const;
    // One command (or a pair, as RNFR and RNTO) on the connection; a refusal
    // keeps the connection.
    bool sendCommands(const std::vector<QByteArray> &commands);
    // The names of an absolute path, or of one relative to the current folder.
    std::optional<QStringList> absoluteNames(const QString &path) const;
    // Logs in once with the given TLS use; the curl error.
    int probe(bool useTls);
    std::optional<FtpCertificate> refusedCertificate() const;
    bool listFolder(const QStringList &names, bool machineFormat, QByteArray &listing);
    // Enters a folder (CWD) on the connection; whether the server let it.
    bool enterFolder(const QStringList &names);
    // Runs the program's events (on its thread; else sleeps) until done
    // holds or timeoutMs (-1: no end) has passed; whether done holds.
    static bool waitWithEvents(const std::function<bool()> &done, int timeoutMs = -1);
    // Waits for a file deleted after an earlier failure to be gone before it is sent again.
    bool waitForCleanup(const QByteArray &fileUrl);
    // Leaves the connection of an unfinished upload, deleting the file on a
    // connection of the worker's own once its request has ended.
    void leaveFileBehind(const QByteArray &fileUrl, const QStringList &names);

    Security m_security;
    Limits m_limits;
    std::shared_ptr<CurlWorker> m_worker;
    StatusChangedHandler m_statusChanged;
    ProgressChangedHandler m_progressChanged;
    std::optional<FtpAddress> m_address;
    QByteArray m_user;
    QByteArray m_password; // also kept out of the status texts
    QByteArray m_proxy;
    TransferMode m_mode = TransferMode::Passive;
    bool m_useTls = true;
    QByteArray m_trustedCertificate; // SHA-256 of the certificate trusted for this server
    bool m_machineListing = false;   // the server offers MLSD
    QString m_currentFolder = QStringLiteral("/");
    QString m_lastResponse;
    int m_result = 0;
    FtpFailure m_failure;
    int m_lastStatus = Ready;
    // The deletions this session started: the remote path and its state (CleanupState).
    struct Cleanup
    {
        QString path;
        std::shared_ptr<std::atomic<int>> state;
    };
    std::vector<Cleanup> m_cleanups;
    bool m_abort = false;
    bool m_busy = false;
};
