#pragma once

#include "FtpClient.h"
#include "FtpUpload.h"
#include "Prompter.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Site;

// The rules of the two publishing panels, without their widgets: the FTP
// account of the login panel with its checks, the small remote browser of the
// next panel (its folder, its entries, its commands) and the upload of the
// built site into the folder it shows.  Messages go through the prompter.
//
// No connection stays open between user actions: each action logs in with a
// client of its own, works and disconnects.  The password is the one typed
// on the login panel, exactly as typed (never trimmed); it reaches the site
// only when the user asks to keep it.
//
// Security follows the settings file: TLS whenever the server offers it, and
// a server without TLS gets the password only after the user was told, once
// each time the program runs, that it travels unencrypted; "RequireTLS=1" in
// the section "FTP" of "Qxlbcfg.dat" refuses such servers.  A certificate
// that cannot be verified is shown (why, and its SHA-256 fingerprint) and the
// user may trust it for its server; the section "FTP Certificates" keeps the
// fingerprint by "host:port".  Another certificate from that server later is
// refused unless the user, warned, trusts it in its place.
//
// An upload sends only what changed since the last publish of the project
// into the same folder of the same server: the record of what was sent
// (FtpPublishRecord) is checked against the server's listing.
//
// While an action or an upload runs the window's events go on; every other
// action does nothing meanwhile (the panel locks its buttons and keys as well).
class FtpPublisher
{
public:
    // The texts the panels show, by number.
    enum Text : int {
        NoAddressText = 1107,
        NoUserNameText = 1108,
        NoPasswordText = 1109,
        FolderNotEmptyText = 1132,
        ConnectionFailedText = 4000,
        ListingFailedText = 4001,
        DeleteFailedText = 4003,
        MakeFolderFailedText = 4004,
        RenameFailedText = 4005,
        StopUploadText = 4006,
        DeleteQuestionText = 4010,
        UploadQuestionText = 4011,
        UploadInterruptedText = 4012,
        PlainFtpText = 4013,
        CertificateUnverifiedText = 4014,
        UntrustedIssuerText = 4015,
        WrongHostText = 4016,
        ExpiredText = 4017,
        NotYetValidText = 4018,
        FingerprintText = 4019,
        TrustCertificateText = 4020,
        CertificateChangedText = 4021,
        TrustNewCertificateText = 4022,
    };

    // The fields of the login panel.
    struct Account
    {
        QString address;
        QString userName;
        QString password;
        bool savePassword = false;

        bool operator==(const Account &) const = default;
    };

    // txtFtpStatus: the client's last status and, on a second line, its
    // information or why it failed, in Italian [FtpMessages::StatusLine];
    // after an upload, its end and counts [FtpMessages::UploadSummary].
    using StatusHandler = std::function<void(const QString &text)>;

    explicit FtpPublisher(Prompter &prompter, FtpClient::Security security = SecurityFromSettings(),
                          FtpClient::Limits limits = {});
    ~FtpPublisher();
    FtpPublisher(const FtpPublisher &) = delete;
    FtpPublisher &operator=(const FtpPublisher &) = delete;

    // TLS and the trusted certificates as the settings file holds them; the
    // plain-FTP notice and the certificate question are added by the publisher.
    static FtpClient::Security SecurityFromSettings();
    // The fingerprint of the certificate trusted for a server ("host:port"), "" none.
    static QByteArray TrustedCertificate(const QString &server);
    // A new run of the program tells the user about plain FTP again (tests).
    static void ResetPlainFtpNotice();

    void setStatusHandler(StatusHandler handler) { m_status = std::move(handler); }

    // ---- the login panel ----
    // The panel's fields as the site holds them (the password only when kept).
    static Account AccountOf(const Site &site);
    // The first missing field's text (1107, 1108, 1109), or 0.  Address and
    // user name count trimmed, the password as typed.
    static int AccountProblem(const Account &account);
    // Leaving the login panel forward: checks the fields (a warning names the
    // first one missing), writes them into the site (the password only when
    // it is to be kept), logs in and lists the server's root.  False keeps
    // the user on the panel.
    [[nodiscard]] bool StoreAccount(const Account &typed, Site &site);

    // ---- the remote browser ----
    const QString &currentFolder() const { return m_currentFolder; }
    // The folder's entries: folders first, then files, each in the server's
    // order.  A link the server lets be entered is a folder (a hosting
    // account's "www" that leads to "public_html"); a link to a file, or to
    // nothing, stays a file.
    const std::vector<RemoteEntry> &entries() const { return m_entries; }
    bool isUploading() const { return m_upload != nullptr; }
    // Whether an action or an upload is waiting for the server.
    bool isBusy() const { return m_busy; }

    // The actions of the toolbar and the list, each on a connection of its own.
    void Up();
    void Refresh();
    // A double click: a folder is entered, a file is left alone.
    void Open(const RemoteEntry &entry);
    // The new folder's name as typed in the input box.
    void MakeFolder(const QString &name);
    void Rename(const RemoteEntry &entry, const QString &newName);
    // Asks before deleting; stops at the first entry that cannot be deleted.
    void Delete(const std::vector<RemoteEntry> &selected);

    // The connection operations the actions are made of.
    [[nodiscard]] bool FtpConnect();
    void FtpDisconnect();
    bool FtpListFolder(const QString &folder);
    bool FtpRename(const QString &oldPath, const QString &newPath);
    bool FtpDelete(const QString &path, bool isFolder);
    enum class FailureMessage { Shown, Silent };
    bool FtpMakeFolder(const QString &path, FailureMessage message);

    // ---- the upload ----
    enum class UploadResult { Completed, Interrupted, NotConnected };
    // "Avvia": asks whether to go on (4011 for an empty folder, else 1132).
    [[nodiscard]] bool ConfirmUpload();
    // Sends the publish folder into the current remote folder (taken once,
    // at the start) on one connection of its own, then lists that folder on
    // it.  Only what changed since the project's last publish into that
    // folder is sent (projectPath names the project; "" for one never saved).
    // The progress window shows from the view's begin until this returns.
    // An interrupted upload ends with text 4012 (4025 when the file under
    // way may be left on the server); a failed login with 4000.
    UploadResult UploadSite(const QString &publishFolder, const FtpUpload::View &view,
                            const QString &projectPath = QString());
    // What the last upload did with the files.
    const FtpUpload::Counts &lastUpload() const { return m_lastUpload; }
    // Esc on the panel while uploading: asks 4006 and stops on OK.
    void ConfirmAbort();
    // Esc in the progress window (or on the panel while an action runs):
    // stops the upload or the action under way.
    void Abort();

private:
    std::unique_ptr<FtpClient> makeClient();
    bool connectClient(FtpClient &client);
    void warnAbout(const QString &path, int text);
    bool stoppedByUser() const;
    // Makes the links of a folder's entries that the server lets be entered
    // folders; false when the user stopped it.
    bool linksToFolders(const QString &folder, std::vector<RemoteEntry> &entries);
    // Runs one browser action on a connection of its own.
    void withConnection(const std::function<void()> &action);
    // Tells the user the upload was interrupted, once the deletion of the
    // file under way is known (or was waited for long enough).
    void tellInterrupted();
    bool plainLoginConsent();
    bool certificateConsent(const FtpCertificate &certificate);

    Prompter &m_prompter;
    FtpClient::Security m_security;
    FtpClient::Limits m_limits;
    StatusHandler m_status;
    Account m_account;
    std::unique_ptr<FtpClient> m_client;
    FtpUpload *m_upload = nullptr;
    FtpUpload::Counts m_lastUpload;
    bool m_busy = false;
    QString m_currentFolder = QStringLiteral("/");
    std::vector<RemoteEntry> m_entries;
};
