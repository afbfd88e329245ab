#pragma once

#include "FtpPublisher.h"
#include "PanelWidget.h"

class QCheckBox;
class QLineEdit;

// Panel 10: the FTP account (address, user name, password) the site is
// published with.  Leaving it forward checks the fields, logs in and lists
// the server's root for the next panel.
class FtpLoginPanel : public PanelWidget
{
    Q_OBJECT
public:
    FtpLoginPanel(PanelWizard &wizard, FtpPublisher &publisher, QWidget *parent);

    // The frame "Nota" with its note.
    void DrawPanelFrames() override;
    // Address, user name, password and "Salva password" from the site.
    void LoadSite(Site &site) override;
    // The account checks (texts 1107 to 1109), the login and the listing
    // [FtpPublisher::StoreAccount]; the project is modified when the site
    // then holds another address, user, kept password or choice to keep it
    // (a password no keyring keeps is not kept).
    bool StorePanel() override;
    // Esc stops the login while it waits for the server [FtpPublisher::Abort].
    void RunKeyCommand(PanelKeyCommand command) override;

    // The fields as typed.
    FtpPublisher::Account account() const;
    QLineEdit &addressBox() const { return *m_address; }
    QLineEdit &userNameBox() const { return *m_userName; }
    QLineEdit &passwordBox() const { return *m_password; }
    QCheckBox &savePasswordBox() const { return *m_savePassword; }

private:
    void addField(QLineEdit &box, const QString &label, int top);

    FtpPublisher &m_publisher;
    QLineEdit *m_address;
    QLineEdit *m_userName;
    QLineEdit *m_password;
    QCheckBox *m_savePassword;
};
