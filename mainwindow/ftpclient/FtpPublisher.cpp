#include "FtpPublisher.h"

#include "AppFolders.h"
#include "ErrorLog.h"
#include "FtpMessages.h"
#include "FtpPublishRecord.h"
#include "IniFile.h"
#include "PathRoutines.h"
#include "RemotePath.h"
#include "Site.h"
#include "UiTexts.h"

#include <algorithm>

namespace {

const QLatin1String RootFolder("/");
// How long an interrupted upload waits to know that the file it was sending
// is deleted from the server: a healthy server's reply, and the second that
// libcurl may take to give up the connection it was sent on.
constexpr int LongestCleanupWaitSeconds = 5;
constexpr int CleanupWaitMarginMs = 1000;

// The settings that ask for TLS.
const QLatin1String SettingsSection("FTP");
const QLatin1String RequireTlsKey("RequireTLS");
constexpr int RequireTlsLength = 2;
// The certificates the user trusts: "host:port" = the SHA-256 in hexadecimal.
const QLatin1String CertificatesSection("FTP Certificates");
constexpr int FingerprintLength = 64;

// An ini key of a server: an IPv6 address loses its brackets, which would
// start a section.
QString certificateKey(const QString &server)
{
    QString key = server;
    key.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return key;
}

// Whether the user was told in this run that a server takes plain FTP.
bool &plainFtpNoticeGiven()
{
    static bool given = false;
    return given;
}

// Marks the publisher busy for as long as an action runs.
class BusyScope
{
public:
    explicit BusyScope(bool &busy)
        : m_busy(busy)
    {
        m_busy = true;
    }
    ~BusyScope() { m_busy = false; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    bool &m_busy;
};

// Remembers the upload under way for as long as it runs.
class UploadScope
{
public:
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

FtpPublisher::FtpPublisher(Prompter &prompter, FtpClient::Security security, FtpClient::Limits limits)
    : m_prompter(prompter)
    , m_security(std::move(security))
    , m_limits(limits)
{
}

FtpPublisher::~FtpPublisher() = default;

FtpClient::Security FtpPublisher::SecurityFromSettings()
{
    FtpClient::Security security;
    const QString required =
        ReadIni(SettingsSection, RequireTlsKey, QStringLiteral("0"), RequireTlsLength, AppFolders::settingsFilePath());
    security.tls = required.trimmed() == QLatin1String("1") ? FtpClient::Tls::Required : FtpClient::Tls::WhenOffered;
    security.trustedCertificate = &TrustedCertificate;
    return security;
}

QByteArray FtpPublisher::TrustedCertificate(const QString &server)
{
    const QString hex = ReadIni(CertificatesSection, certificateKey(server), QString(), FingerprintLength,
                                AppFolders::settingsFilePath());
    const QByteArray fingerprint = QByteArray::fromHex(hex.toLatin1());
    return fingerprint.size() * 2 == FingerprintLength ? fingerprint : QByteArray();
}

void FtpPublisher::ResetPlainFtpNotice()
{
    plainFtpNoticeGiven() = false;
}

bool FtpPublisher::plainLoginConsent()
{
    if (!plainFtpNoticeGiven()) {
        plainFtpNoticeGiven() = true;
        m_prompter.warn(GetResText(PlainFtpText));
    }
    return true;
}

bool FtpPublisher::certificateConsent(const FtpCertificate &certificate)
{
    static const struct
    {
        int problem;
        int text;
    } reasons[] = {
        {FtpCertificate::UntrustedIssuer, UntrustedIssuerText},
        {FtpCertificate::WrongHost, WrongHostText},
        {FtpCertificate::Expired, ExpiredText},
        {FtpCertificate::NotYetValid, NotYetValidText},
    };
    QStringList lines{GetResText(certificate.changed ? CertificateChangedText : CertificateUnverifiedText,
                                 certificate.host)};
    for (const auto &reason : reasons)
        if (certificate.problems & reason.problem)
            lines.append(QStringLiteral("- ") + GetResText(reason.text));
    lines << QString() << GetResText(FingerprintText) << FtpCertificate::FingerprintText(certificate.fingerprint)
          << QString() << GetResText(certificate.changed ? TrustNewCertificateText : TrustCertificateText);
    const Prompter::Answer answer =
        m_prompter.ask({certificate.changed ? Prompter::Icon::Warning : Prompter::Icon::Question,
                        lines.join(QLatin1Char('\n')), Prompter::Buttons::YesNo, {}});
    if (answer != Prompter::Answer::Yes)
        return false;
    if (!WriteIni(CertificatesSection, certificateKey(certificate.host),
                  QString::fromLatin1(certificate.fingerprint.toHex()), AppFolders::settingsFilePath()))
        WriteLog(QStringLiteral("FtpPublisher.TrustCertificate: the settings file cannot be written"));
    return true;
}

std::unique_ptr<FtpClient> FtpPublisher::makeClient()
{
    FtpClient::Security security = m_security;
    security.plainLoginConsent = [this] { return plainLoginConsent(); };
    security.certificateConsent = [this](const FtpCertificate &certificate) {
        return certificateConsent(certificate);
    };
    auto client = std::make_unique<FtpClient>(std::move(security), m_limits);
    const FtpClient *reporter = client.get();
    client->setStatusChangedHandler([this, reporter](const QString &, const QString &info) {
        if (m_status)
            m_status(FtpMessages::StatusLine(reporter->lastStatus(), info, reporter->lastFailure()));
    });
    return client;
}

bool FtpPublisher::connectClient(FtpClient &client)
{
    if (client.CreateConnection(m_account.address, m_account.userName, m_account.password, QString(),
                                FtpClient::TransferMode::Passive))
        return true;
    // A login the user stopped did not fail.
    if (!client.Abort())
        m_prompter.warn(GetResText(ConnectionFailedText));
    return false;
}

bool FtpPublisher::stoppedByUser() const
{
    // Esc stopped the action: the user knows why it ended.
    return m_client && m_client->Abort();
}

void FtpPublisher::warnAbout(const QString &path, int text)
{
    m_prompter.warn(FtpMessages::PathMessage(path, GetResText(text)));
}

// ---- the login panel ----------------------------------------------------------

FtpPublisher::Account FtpPublisher::AccountOf(const Site &site)
{
    return {site.FTPAddress(), site.FTPLogin(), site.FTPSavePassword() ? site.FTPPassword() : QString(),
            site.FTPSavePassword()};
}

int FtpPublisher::AccountProblem(const Account &account)
{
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
    if (m_busy)
        return false;
    const BusyScope busy(m_busy);
    if (const int problem = AccountProblem(typed)) {
        m_prompter.warn(GetResText(problem));
        return false;
    }
    m_account = {typed.address.trimmed(), typed.userName.trimmed(), typed.password, typed.savePassword};
    site.setFTPAddress(m_account.address);
    site.setFTPLogin(m_account.userName);
    site.setFTPSavePassword(typed.savePassword);
    site.setFTPPassword(typed.savePassword ? typed.password : QString());
    if (!FtpConnect())
        return false;
    // The browser starts at the server's root; entries of an earlier login
    // (maybe another server's) are not shown under it, whether or not the
    // root can be listed.
    m_currentFolder = RootFolder;
    m_entries.clear();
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
    // The path shows while the folder is listed.  A listing that failed or
    // that the user stopped puts back the folder whose entries still show, so
    // that the tools act on the folder the list holds.
    const QString shown = m_currentFolder;
    m_currentFolder = folder;
    std::optional<std::vector<RemoteEntry>> listed = m_client ? m_client->EnumFiles(folder) : std::nullopt;
    if (listed && !linksToFolders(folder, *listed))
        listed.reset();
    if (!listed) {
        m_currentFolder = shown;
        if (!stoppedByUser())
            warnAbout(folder, ListingFailedText);
        return false;
    }
    m_entries.clear();
    for (const RemoteEntry &entry : *listed)
        if (entry.isFolder())
            m_entries.push_back(entry);
    for (const RemoteEntry &entry : *listed)
        if (!entry.isFolder())
            m_entries.push_back(entry);
    return true;
}

bool FtpPublisher::linksToFolders(const QString &folder, std::vector<RemoteEntry> &entries)
{
    // A listing shows a link as a file whatever it leads to; only the
    // server, asked to enter it, can tell.
    for (RemoteEntry &entry : entries) {
        if (!entry.link)
            continue;
        if (m_client->CanEnter(RemotePath::child(folder, entry.name)))
            entry.attributes = RemoteEntry::FolderAttribute;
        else if (stoppedByUser())
            return false;
    }
    return true;
}

bool FtpPublisher::FtpRename(const QString &oldPath, const QString &newPath)
{
    if (m_client && m_client->RenameFile(oldPath, newPath))
        return true;
    if (!stoppedByUser())
        m_prompter.warn(GetResText(RenameFailedText));
    return false;
}

bool FtpPublisher::FtpDelete(const QString &path, bool isFolder)
{
    if (m_client && (isFolder ? m_client->RemoveDirectory(path) : m_client->DeleteFile(path)))
        return true;
    if (!stoppedByUser())
        warnAbout(path, DeleteFailedText);
    return false;
}

bool FtpPublisher::FtpMakeFolder(const QString &path, FailureMessage message)
{
    if (m_client && m_client->CreateDirectory(path))
        return true;
    if (message == FailureMessage::Shown && !stoppedByUser())
        warnAbout(path, MakeFolderFailedText);
    return false;
}

// ---- the remote browser -------------------------------------------------------

void FtpPublisher::withConnection(const std::function<void()> &action)
{
    if (m_busy)
        return;
    const BusyScope busy(m_busy);
    if (FtpConnect())
        action();
    FtpDisconnect();
}

void FtpPublisher::Up()
{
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
    withConnection([this, &entry] { FtpListFolder(RemotePath::child(m_currentFolder, entry.name)); });
}

void FtpPublisher::MakeFolder(const QString &name)
{
    if (m_busy)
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
    if (m_busy)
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
    if (m_busy || selected.empty())
        return;
    if (m_prompter.question(GetResText(DeleteQuestionText), Prompter::Buttons::OkCancel) != Prompter::Answer::Ok)
        return;
    withConnection([this, &selected] {
        // A link goes as a file does, whatever it leads to: what it leads to stays.
        for (const RemoteEntry &entry : selected)
            if (!FtpDelete(RemotePath::child(m_currentFolder, entry.name), entry.isFolder() && !entry.link))
                break;
        FtpListFolder(m_currentFolder);
    });
}

// ---- the upload ---------------------------------------------------------------

bool FtpPublisher::ConfirmUpload()
{
    const int text = m_entries.empty() ? UploadQuestionText : FolderNotEmptyText;
    return m_prompter.question(GetResText(text), Prompter::Buttons::OkCancel) == Prompter::Answer::Ok;
}

FtpPublisher::UploadResult FtpPublisher::UploadSite(const QString &publishFolder, const FtpUpload::View &view,
                                                    const QString &projectPath)
{
    if (m_busy)
        return UploadResult::NotConnected; // one action at a time
    const BusyScope busy(m_busy);
    m_lastUpload = {};
    // The folder is taken once: what the browser shows while the upload
    // runs does not move it.
    const QString remoteFolder = m_currentFolder;
    FtpUpload::Outcome outcome = FtpUpload::Outcome::Completed;
    m_client = makeClient();
    {
        FtpPublishRecord record(projectPath, m_account.address, m_account.userName,
                                RemotePath::folderPath(remoteFolder));
        FtpUpload upload(*m_client, m_prompter, view, &record);
        UploadScope scope(m_upload, upload);
        // The progress window shows before the login, and Esc stops that too.
        upload.begin(publishFolder);
        if (!connectClient(*m_client)) {
            const bool stopped = upload.aborted();
            FtpDisconnect();
            if (!stopped)
                return UploadResult::NotConnected;
            m_prompter.warn(GetResText(UploadInterruptedText));
            return UploadResult::Interrupted;
        }
        record.load();
        outcome = upload.run(publishFolder, remoteFolder);
        m_lastUpload = upload.counts();
        if (!record.save())
            WriteLog(QStringLiteral("FtpPublisher.UploadSite: the record of the files sent cannot be written"));
    }
    const bool interrupted = outcome == FtpUpload::Outcome::Interrupted;
    if (interrupted)
        tellInterrupted();
    // The browser shows the result, listed on the upload's own connection.
    m_client->setAbort(false);
    FtpListFolder(remoteFolder);
    FtpDisconnect();
    if (m_status)
        m_status(FtpMessages::UploadSummary(!interrupted, m_lastUpload.sent, m_lastUpload.unchanged,
                                            m_lastUpload.failed));
    return interrupted ? UploadResult::Interrupted : UploadResult::Completed;
}

void FtpPublisher::tellInterrupted()
{
    // Unsent files are not on the server; the one under way is, until its
    // deletion is known to have gone through.
    const int waitMs = std::min(m_limits.reply, LongestCleanupWaitSeconds) * 1000 + CleanupWaitMarginMs;
    const QStringList left = m_client->AwaitCleanup(waitMs);
    if (left.isEmpty())
        m_prompter.warn(GetResText(UploadInterruptedText));
    else
        m_prompter.warn(GetResText(FtpMessages::PartialFileMayRemainText, ShownPath(left.first())));
}

void FtpPublisher::ConfirmAbort()
{
    if (m_prompter.question(GetResText(StopUploadText), Prompter::Buttons::OkCancel) == Prompter::Answer::Ok)
        Abort();
}

void FtpPublisher::Abort()
{
    if (m_upload)
        m_upload->Abort();
    else if (m_client)
        m_client->setAbort(true);
}
