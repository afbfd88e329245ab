#pragma once

#include "AccountPassword.h"
#include "EditorTable.h"
#include "Font.h"
#include "HostedEditor.h"

#include <array>
#include <memory>

class ColorButton;
class PathBox;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ReservedArea;
class Site;

// The editor of the site's reserved area [frmPagesLocked]: the header text,
// font and colours of the login page, the page where visitors ask for
// access, and the administrator's and the user's accounts.
//
// Passwords are typed masked ("Mostra" shows them).  A stored password is
// never shown: its box stays empty, says that a password is set, and the
// stored password (a hash, once the project was saved) is kept unless the
// user types a new one.  Ok is refused while the administrator's name or
// password is blank.
class ReservedAreaEditor : public HostedEditor
{
    Q_OBJECT
public:
    static constexpr int IntroMaxLength = 1024;

    ReservedAreaEditor(Site &site, QWidget *parent = nullptr);
    ~ReservedAreaEditor() override;

    // The editor table's maker: the editor needs the site for its page list.
    static EditorTable::Maker Maker();

    void SetData(const EditedObject &object) override;
    [[nodiscard]] bool StorePanelData() override;
    void GetData(const EditedObject &object) override;

    // Whether the administrator's account may be stored: a name and a
    // password that are more than blanks (a stored password counts).
    static bool AdministratorComplete(const QString &user, const AccountPassword &password);

    // What a password box shows, while it is empty, for a stored password.
    static QString StoredPasswordPlaceholder();

    // The controls, for the tests.
    QPlainTextEdit &introBox() const { return *m_intro; }
    PathBox &pageBox() const { return *m_page; }
    // The key of the access page [txtPage.Tag]; "" for none.
    const QString &pageKey() const { return m_pageKey; }
    QPushButton &pageButton() const { return *m_pageButton; }
    QLineEdit &fontBox() const { return *m_fontBox; }
    QPushButton &fontButton() const { return *m_fontButton; }
    ColorButton &fontColorButton() const { return *m_fontColor; }
    ColorButton &backColorButton() const { return *m_backColor; }
    ColorButton &btnFontColorButton() const { return *m_btnFontColor; }
    ColorButton &btnBackColorButton() const { return *m_btnBackColor; }
    QLineEdit &userBox(int account) const { return *m_user.at(static_cast<std::size_t>(account)); }
    QLineEdit &passwordBox(int account) const { return *m_psw.at(static_cast<std::size_t>(account)); }
    QCheckBox &showPasswordsBox() const { return *m_showPasswords; }

private:
    void choosePage();
    void chooseFont();
    void chooseColor(ColorButton &button);
    void passwordEdited(int account, const QString &text);
    void showPasswords(bool shown);
    void addLabel(const QString &caption, const QRect &twips);

    Site &m_site;
    std::unique_ptr<ReservedArea> m_copy;
    Font m_font;
    QString m_pageKey;
    QPlainTextEdit *m_intro;
    PathBox *m_page;
    QPushButton *m_pageButton;
    QLineEdit *m_fontBox;
    QPushButton *m_fontButton;
    ColorButton *m_fontColor;
    ColorButton *m_backColor;
    ColorButton *m_btnFontColor;
    ColorButton *m_btnBackColor;
    std::array<QLineEdit *, 2> m_user;
    std::array<QLineEdit *, 2> m_psw;
    std::array<AccountPassword, 2> m_passwords;
    QCheckBox *m_showPasswords;
};
