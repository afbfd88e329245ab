#include "FtpLoginPanel.h"

#include "CredentialStore.h"
#include "PanelWizard.h"
#include "ProjectFile.h"
#include "WindowHelpers.h"
#include "WrappedLabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int BoxLeft = 3900;
constexpr int BoxWidth = 1935;
constexpr int BoxHeight = 300;
constexpr int LabelLeft = 1860;
constexpr int LabelGap = 120;
constexpr int AddressTop = 1380;
constexpr int UserNameTop = 1800;
constexpr int PasswordTop = 2220;
constexpr int SavePasswordTop = 2640;
constexpr int SavePasswordWidth = 3000;

// The account as saving the project keeps it: the project file holds the
// choice to keep the password but never the password, which the keyring
// keeps; where no keyring answers, a password typed in is kept nowhere.
FtpPublisher::Account KeptAccount(const Site &site, bool keyringKeeps)
{
    FtpPublisher::Account account = FtpPublisher::AccountOf(site);
    if (!keyringKeeps)
        account.password.clear();
    return account;
}

// Whether the keyring would keep the password typed, asked only where it is
// to be kept.
bool KeyringKeeps(const FtpPublisher::Account &typed)
{
    return typed.savePassword
           && CredentialStore::current().keepsSecrets(
               ProjectFile::PasswordKey(typed.userName.trimmed(), typed.address.trimmed()));
}

} // namespace

FtpLoginPanel::FtpLoginPanel(PanelWizard &wizard, FtpPublisher &publisher, QWidget *parent)
    : PanelWidget(PanelNumber::FtpLogin, wizard, parent)
    , m_publisher(publisher)
    , m_address(new QLineEdit(this))
    , m_userName(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_savePassword(new QCheckBox(QStringLiteral("Salva password"), this))
{
    m_address->setObjectName(QStringLiteral("txtFTPAddress"));
    m_userName->setObjectName(QStringLiteral("txtUserName"));
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_savePassword->setObjectName(QStringLiteral("chkSavePassword"));
    addField(*m_address, QStringLiteral("Indirizzo FTP:"), AddressTop);
    addField(*m_userName, QStringLiteral("UserName:"), UserNameTop);
    addField(*m_password, QStringLiteral("Password:"), PasswordTop);
    m_password->setEchoMode(QLineEdit::Password);
    place(*m_savePassword, {BoxLeft, SavePasswordTop, SavePasswordWidth, BoxHeight});
}

void FtpLoginPanel::addField(QLineEdit &box, const QString &label, int top)
{
    auto *caption = new QLabel(label, this);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setBuddy(&box);
    place(*caption, {LabelLeft, top, BoxLeft - LabelGap - LabelLeft, BoxHeight});
    place(box, {BoxLeft, top, BoxWidth, BoxHeight});
    SelectAllOnFocus(box);
}

void FtpLoginPanel::LoadSite(Site &site)
{
    const FtpPublisher::Account account = FtpPublisher::AccountOf(site);
    m_address->setText(account.address);
    m_userName->setText(account.userName);
    m_password->setText(account.password);
    m_savePassword->setChecked(account.savePassword);
}

FtpPublisher::Account FtpLoginPanel::account() const
{
    return {m_address->text(), m_userName->text(), m_password->text(), m_savePassword->isChecked()};
}

bool FtpLoginPanel::StorePanel()
{
    Site *site = wizard().site();
    if (site == nullptr)
        return false;
    // The project changes only when saving it then keeps other values than
    // before, whether or not the login succeeds: the password typed again at
    // each session, or a box typed back as it was, changes nothing.
    const FtpPublisher::Account typed = account();
    const bool keyringKeeps = KeyringKeeps(typed);
    const FtpPublisher::Account before = KeptAccount(*site, keyringKeeps);
    const bool stored = m_publisher.StoreAccount(typed, *site);
    if (KeptAccount(*site, keyringKeeps) != before)
        wizard().SetModified(true);
    return stored;
}

void FtpLoginPanel::RunKeyCommand(PanelKeyCommand command)
{
    if (command == PanelKeyCommand::StopLogin && m_publisher.isBusy())
        m_publisher.Abort();
}

void FtpLoginPanel::DrawPanelFrames()
{
    DrawFrame(*this, {1320, 3660, 6975, 795}, QStringLiteral("Nota"));
    auto *note = new WrappedLabel(QStringLiteral("Per ulteriori informazioni sull'esportazione su Internet consultare "
                                           "l'Aiuto in linea o contattare il proprio gestore del servizio."),
                            this);
    note->setObjectName(QStringLiteral("lblNote"));
    place(*note, {1500, 3900, 6615, 450});
    note->show();
}
