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
// the section "FTP" of "Qxlbcfg.dat" refuses such servers.
//
// While an upload runs every browser command does nothing (the panel locks
// its buttons and keys as well).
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
    };

    // The fields of the login panel.
    struct Account
    {
        QString address;
        QString userName;
        QString password;
        bool savePassword = false;
    };

    // txtFtpStatus: the client's last status, CR LF and its information.
    using StatusHandler = std::function<void(const QString &text)>;

    explicit FtpPublisher(Prompter &prompter, FtpClient::Security security = SecurityFromSettings());
    ~FtpPublisher();
    FtpPublisher(const FtpPublisher &) = delete;
    FtpPublisher &operator=(const FtpPublisher &) = delete;

    // TLS as the settings file asks; the plain-FTP notice is added by the publisher.
    static FtpClient::Security SecurityFromSettings();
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
    // The folder's entries: folders first, then files, each in the server's order.
    const std::vector<RemoteEntry> &entries() const { return m_entries; }
    bool isUploading() const { return m_upload != nullptr; }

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
    // at the start) on a connection of its own, then lists that folder.  The
    // progress window shows from the view's begin until this returns.  An
    // interrupted upload ends with text 4012; a failed login with 4000.
    UploadResult UploadSite(const QString &publishFolder, const FtpUpload::View &view);
    // Esc on the panel while uploading: asks 4006 and stops on OK.
    void ConfirmAbort();
    // Esc in the progress window: stops the upload (or the action) under way.
    void Abort();

private:
    std::unique_ptr<FtpClient> makeClient();
    bool connectClient(FtpClient &client);
    void warnAbout(const QString &path, int text);
    // Runs one browser action on a connection of its own.
    void withConnection(const std::function<void()> &action);
    bool plainLoginConsent();

    Prompter &m_prompter;
    FtpClient::Security m_security;
    StatusHandler m_status;
    Account m_account;
    std::unique_ptr<FtpClient> m_client;
    FtpUpload *m_upload = nullptr;
    QString m_currentFolder = QStringLiteral("/");
    std::vector<RemoteEntry> m_entries;
};
