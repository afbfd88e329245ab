/*
 * Runs the FTP side of publishing a site: it keeps the account, browses the server and sends the
 * built folder. Browser commands go through withConnection, which logs in, runs the command's
 * steps on m_client and logs out; a listing step refills m_currentFolder and m_entries for the
 * panel. StoreAccount has to fill m_account first, since later logins reuse it. An upload works on
 * a client of its own, and m_upload points to it meanwhile, which blocks the browser commands and
 * tells Abort what to stop.
 */
#include "FtpPublisher.h"

#include "AppFolders.h"
#include "IniFile.h"
#include "RemotePath.h"
#include "Site.h"
#include "UiTexts.h"

namespace {

const QLatin1String PathSeparator("\r\r");
const QLatin1String StatusSeparator("\r\n");
const QLatin1String RootFolder("/");

// The settings that ask for TLS.
const QLatin1String SettingsSection("FTP");
const QLatin1String RequireTlsKey("RequireTLS");
constexpr int RequireTlsLength = 2;

// Whether the user was told in this run that a server takes plain FTP.
bool &plainFtpNoticeGiven()
{
    // One flag for the whole process, so a second publisher does not repeat the notice.
    static bool given = false;
    return given;
}

// Remembers the upload under way for as long as it runs.
class UploadScope
{
public:
    // The slot is held by reference, so leaving the scope by an early return clears it too and no
    // pointer to a finished upload remains.
    UploadScope(FtpUpload *&slot, FtpUpload &upload)
        : m_slot(slot)
    {
        m_slot = &upload;
    }
    ~UploadScope() { m_slot = nullptr; }
    UploadScope(const UploadScope &) = delete;
    UploadScope &operator=(const UploadScope &) = delete;

private:
    FtpUpload *&m_slot;
};

} // namespace

FtpPublisher::FtpPublisher(Prompter &prompter, FtpClient::Security security)
    : m_prompter(prompter)
    , m_security(std::move(security))
{
}

FtpPublisher::~FtpPublisher() = default;

FtpClient::Security FtpPublisher::SecurityFromSettings()
{
    FtpClient::Security security;
    const QString required =
        ReadIni(SettingsSection, RequireTlsKey, QStringLiteral("0"), RequireTlsLength, AppFolders::settingsFilePath());
    // Only "1" demands TLS; a missing key reads as "0" and, like other text, leaves TLS to the
    // server's offer.
    security.tls = required.trimmed() == QLatin1String("1") ? FtpClient::Tls::Required : FtpClient::Tls::WhenOffered;
    return security;
}

void FtpPublisher::ResetPlainFtpNotice()
{
    plainFtpNoticeGiven() = false;
}

bool FtpPublisher::plainLoginConsent()
{
    if (!plainFtpNoticeGiven()) {
        // Set before the message is shown, so a login that asks while it is still open does not
        // show it again.
        plainFtpNoticeGiven() = true;
        m_prompter.warn(GetResText(PlainFtpText));
    }
    return true;
}

std::unique_ptr<FtpClient> FtpPublisher::makeClient()
{
    FtpClient::Security security = m_security;
    // The handlers capture this, so a client made here must not outlive the publisher: m_client is
    // a member, the upload's client a local of UploadSite.
    security.plainLoginConsent = [this] { return plainLoginConsent(); };
    auto client = std::make_unique<FtpClient>(std::move(security));
    client->setStatusChangedHandler([this](const QString &status, const QString &info) {
        if (m_status)
            m_status(status + StatusSeparator + info);
    });
    return client;
}

bool FtpPublisher::connectClient(FtpClient &client)
{
    if (client.CreateConnection(m_account.address, m_account.userName, m_account.password, QString(),
                                FtpClient::TransferMode::Passive))
        return true;
    m_prompter.warn(GetResText(ConnectionFailedText));
    return false;
}

void FtpPublisher::warnAbout(const QString &path, int text)
{
    m_prompter.warn(path + PathSeparator + GetResText(text));
}

// ---- the login panel ----------------------------------------------------------

FtpPublisher::Account FtpPublisher::AccountOf(const Site &site)
{
    return {site.FTPAddress(), site.FTPLogin(), site.FTPSavePassword() ? site.FTPPassword() : QString(),
            site.FTPSavePassword()};
}

int FtpPublisher::AccountProblem(const Account &account)
{
    // The first gap wins: with all fields empty the result is 1107, and with address and user name
    // filled in, a password of one blank gives 0.
    if (account.address.trimmed().isEmpty())
        return NoAddressText;
    if (account.userName.trimmed().isEmpty())
        return NoUserNameText;
    // A password is what was typed, blanks included.
    if (account.password.isEmpty())
        return NoPasswordText;
    return 0;
}

bool FtpPublisher::StoreAccount(const Account &typed, Site &site)
{
    if (const int problem = AccountProblem(typed)) {
        m_prompter.warn(GetResText(problem));
        return false;
    }
    // Kept whole even when the site must not hold the password, because each later action logs in
    // again from m_account.
    m_account = {typed.address.trimmed(), typed.userName.trimmed(), typed.password, typed.savePassword};
    site.setFTPAddress(m_account.address);
    site.setFTPLogin(m_account.userName);
    site.setFTPSavePassword(typed.savePassword);
    // Unless it is to be kept, an empty password replaces one the site held before. All this is
    // written before the login, so the site has the new fields even when the login fails.
    site.setFTPPassword(typed.savePassword ? typed.password : QString());
    if (!FtpConnect())
        return false;
    // The result does not matter here: a root that cannot be listed has been warned about and
    // still lets the user go on.
    FtpListFolder(RootFolder);
    FtpDisconnect();
    return true;
}

// ---- connection operations ----------------------------------------------------

bool FtpPublisher::FtpConnect()
{
    m_client = makeClient();
    if (connectClient(*m_client))
        return true;
    // Drops the client, so that m_client is null again; the operations below treat a missing
    // client as a failure.
    FtpDisconnect();
    return false;
}

void FtpPublisher::FtpDisconnect()
{
    if (!m_client)
        return;
    // A login that failed has closed everything already, and its reason stays in the status.
    if (m_client->isConnected())
        m_client->Disconnect();
    m_client.reset();
}

bool FtpPublisher::FtpListFolder(const QString &folder)
{
    // The path shows before the listing: a failed one leaves it over the old entries.
    m_currentFolder = folder;
    const std::optional<std::vector<RemoteEntry>> listed = m_client ? m_client->EnumFiles(folder) : std::nullopt;
    if (!listed) {
        warnAbout(folder, ListingFailedText);
        return false;
    }
    // Two passes keep the server's order within each group: a.txt, img, b.txt, css becomes img,
    // css, a.txt, b.txt.
    m_entries.clear();
    for (const RemoteEntry &entry : *listed)
        if (entry.isFolder())
            m_entries.push_back(entry);
    for (const RemoteEntry &entry : *listed)
        if (!entry.isFolder())
            m_entries.push_back(entry);
    return true;
}

bool FtpPublisher::FtpRename(const QString &oldPath, const QString &newPath)
{
    if (m_client && m_client->RenameFile(oldPath, newPath))
        return true;
    m_prompter.warn(GetResText(RenameFailedText));
    return false;
}

bool FtpPublisher::FtpDelete(const QString &path, bool isFolder)
{
    if (m_client && (isFolder ? m_client->RemoveDirectory(path) : m_client->DeleteFile(path)))
        return true;
    warnAbout(path, DeleteFailedText);
    return false;
}

bool FtpPublisher::FtpMakeFolder(const QString &path, FailureMessage message)
{
    if (m_client && m_client->CreateDirectory(path))
        return true;
    if (message == FailureMessage::Shown)
        warnAbout(path, MakeFolderFailedText);
    return false;
}

// ---- the remote browser -------------------------------------------------------

void FtpPublisher::withConnection(const std::function<void()> &action)
{
    // This is the only upload guard for Up, Refresh and Open. The action runs before this method
    // returns, so the lambdas may capture their caller's arguments by reference.
    if (isUploading())
        return;
    if (FtpConnect())
        action();
    // After a failed login the client is already gone and this does nothing.
    FtpDisconnect();
}

void FtpPublisher::Up()
{
    // The root has no names, and a path that cannot be split counts the same, so neither opens a
    // connection.
    if (RemotePath::names(m_currentFolder).value_or(QStringList()).isEmpty())
        return;
    withConnection([this] { FtpListFolder(RemotePath::parent(m_currentFolder)); });
}

void FtpPublisher::Refresh()
{
    withConnection([this] { FtpListFolder(m_currentFolder); });
}

void FtpPublisher::Open(const RemoteEntry &entry)
{
    if (!entry.isFolder())
        return;
    // The path is built before the listing replaces m_entries, so entry may be one of its
    // elements.
    withConnection([this, &entry] { FtpListFolder(RemotePath::child(m_currentFolder, entry.name)); });
}

void FtpPublisher::MakeFolder(const QString &name)
{
    // Checked here as well as in withConnection, since the warning about a bad name would
    // otherwise appear during an upload.
    if (isUploading())
        return;
    const QString path = RemotePath::child(m_currentFolder, name);
    if (!RemotePath::isValidName(name)) {
        warnAbout(path, MakeFolderFailedText);
        return;
    }
    withConnection([this, &path] {
        if (FtpMakeFolder(path, FailureMessage::Shown))
            FtpListFolder(m_currentFolder);
    });
}

void FtpPublisher::Rename(const RemoteEntry &entry, const QString &newName)
{
    if (isUploading())
        return;
    if (!RemotePath::isValidName(newName)) {
        m_prompter.warn(GetResText(RenameFailedText));
        return;
    }
    withConnection([this, &entry, &newName] {
        if (FtpRename(RemotePath::child(m_currentFolder, entry.name), RemotePath::child(m_currentFolder, newName)))
            FtpListFolder(m_currentFolder);
    });
}

void FtpPublisher::Delete(const std::vector<RemoteEntry> &selected)
{
    if (isUploading() || selected.empty())
        return;
    if (m_prompter.question(GetResText(DeleteQuestionText), Prompter::Buttons::OkCancel) != Prompter::Answer::Ok)
        return;
    withConnection([this, &selected] {
        for (const RemoteEntry &entry : selected)
            if (!FtpDelete(RemotePath::child(m_currentFolder, entry.name), entry.isFolder()))
                break;
        // Listed even after a failure, because the entries before the failed one are already gone
        // from the server.
        FtpListFolder(m_currentFolder);
    });
}

// ---- the upload ---------------------------------------------------------------

bool FtpPublisher::ConfirmUpload()
{
    const int text = m_entries.empty() ? UploadQuestionText : FolderNotEmptyText;
    return m_prompter.question(GetResText(text), Prompter::Buttons::OkCancel) == Prompter::Answer::Ok;
}

FtpPublisher::UploadResult FtpPublisher::UploadSite(const QString &publishFolder, const FtpUpload::View &view)
{
    if (isUploading())
        return UploadResult::NotConnected; // one upload at a time
    std::unique_ptr<FtpClient> client = makeClient();
    FtpUpload upload(*client, m_prompter, view);
    FtpUpload::Outcome outcome = FtpUpload::Outcome::Completed;
    {
        // Starts before the login, so Abort also reaches an upload that is still connecting, and
        // ends before Refresh, which would do nothing while m_upload is set.
        UploadScope scope(m_upload, upload);
        if (!connectClient(*client))
            return UploadResult::NotConnected;
        const QString remoteFolder = m_currentFolder;
        outcome = upload.run(publishFolder, remoteFolder);
        client->Disconnect();
    }
    if (outcome == FtpUpload::Outcome::Interrupted)
        m_prompter.warn(GetResText(UploadInterruptedText));
    // Logs in afresh; if that fails the user gets a warning, but the upload's result stands.
    Refresh();
    return outcome == FtpUpload::Outcome::Interrupted ? UploadResult::Interrupted : UploadResult::Completed;
}

void FtpPublisher::ConfirmAbort()
{
    if (m_prompter.question(GetResText(StopUploadText), Prompter::Buttons::OkCancel) == Prompter::Answer::Ok)
        Abort();
}

void FtpPublisher::Abort()
{
    // The upload comes first because its client is not m_client. With neither set there is nothing
    // to stop.
    if (m_upload)
        m_upload->Abort();
    else if (m_client)
        m_client->setAbort(true);
}
