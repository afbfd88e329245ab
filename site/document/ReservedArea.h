#pragma once

#include "ColorValues.h"
#include "Font.h"
#include "SiteNotice.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <utility>

class BuildContext;
class ByteReader;
class ByteWriter;
class Page;
class Site;

// The reserved area of a site: the look and texts of its login page, the two
// accounts (0 the administrator, 1 a user) and the page where visitors ask
// for access.  The reserved pages themselves carry their Locked flag; the
// build writes them and then has this object write the login page and, for a
// published site, the PHP files that guard them.
class ReservedArea
{
public:
    static constexpr int AccountCount = 2;

    // The administrator's password starts as the default password of the
    // settings file, so no password is built into the program.
    ReservedArea();

    // Header text of the login page; e-mail addresses in it become links.
    const QString &Description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    // Key of the page the login page's second button opens; "" for none.
    const QString &PageToJump() const { return m_pageToJump; }
    void setPageToJump(const QString &key) { m_pageToJump = key; }

    // The owned font of the whole login form, changed in place; setting a
    // font takes only its name.
    ::Font &Font() { return m_font; }
    const ::Font &Font() const { return m_font; }
    void setFont(const ::Font &font) { m_font.name = font.name; }
    Colour FontColor() const { return m_fontColor; }
    void setFontColor(Colour colour) { m_fontColor = colour; }
    // Background of the two input fields.
    Colour BackColor() const { return m_backColor; }
    void setBackColor(Colour colour) { m_backColor = colour; }
    Colour BtnFontColor() const { return m_btnFontColor; }
    void setBtnFontColor(Colour colour) { m_btnFontColor = colour; }
    Colour BtnBackColor() const { return m_btnBackColor; }
    void setBtnBackColor(Colour colour) { m_btnBackColor = colour; }

    // Account 0 or 1; another number fails with error 9.  An account is
    // present when its user name is not blank.
    const QString &User(int account) const;
    void setUser(int account, const QString &user);
    // The password as typed, or its bcrypt hash once the project has been
    // saved or the site built for publishing: the project file never holds
    // a password in the clear, and the file and every build share one hash.
    // An empty one means the account has none.
    //
    // So a loaded project holds hashes, which nobody can turn back into the
    // password: the reserved area's editor shows a stored password as set
    // (a placeholder, never the hash as text), keeps it when the user does
    // not type a new one, and hands setPsw only a newly typed password.
    const QString &Psw(int account) const;
    // A password typed by the user, hashed when the project is saved or the
    // site built, whatever it looks like.  The password the stored hash was
    // made of keeps that hash.
    void setPsw(int account, const QString &password);
    // Whether Psw is a stored hash rather than a typed password.
    bool PswIsHash(int account) const;

    // The administrator's password of a new reserved area: the value
    // "DefaultPassword" of the settings file ("123" when it sets none).
    static QString DefaultPassword();
    // Whether the administrator's password (account 0) is empty or still
    // that default, typed or stored as its hash: such a site must not be
    // published.
    bool AdministratorPasswordIsDefault() const;

    // Not owned: the site sets it when it makes this object.
    ::Site *Site() const { return m_site; }
    void setSite(::Site *site) { m_site = site; }

    // A deep copy of source, its site reference included.
    void CopyProperties(const ReservedArea &source);

    void PutInFile(ByteWriter &file) const;
    void GetFromFile(ByteReader &file);
    // What the reads since the last call have to tell the person (a stored
    // password that was dropped), in order; the list is emptied.
    SiteNotices TakeLoadNotices() { return std::exchange(m_loadNotices, {}); }

    // Writes "login.html" from the build's filled template and, outside a
    // test build, "res/config.php", "login.php" and "res/lock.php", into the
    // output folder of the build of context.  Needs Site.  It looks the site
    // up, so it is implemented with the site's build (SiteBuilder.cpp), as
    // is SecondButton.
    void Build_HTML(BuildContext &context, const QString &templateText);

    // text with each e-mail address turned into a mail link.
    static QString LinkEmails(const QString &text);

private:
    static int CheckedAccount(int account);
    QString TextStyle() const;
    QString LoginForm() const;
    // The page of the second button: PageToJump when the site holds it.
    const ::Page *RegistrationPage() const;
    QString SecondButton(const QString &buttonStyle) const;
    // An account without a password is left out, with a notice in context.
    QString ConfigScript(BuildContext &context) const;
    // Replaces every clear password by its hash (once; hashes stay).
    void HashPasswords() const;
    // Takes a password as the project file stores it; a damaged hash is
    // dropped and reported.
    void ReadPassword(int account, const QString &stored);

    QString m_description;
    QString m_pageToJump;
    ::Font m_font{QStringLiteral("Tahoma"), 8};
    Colour m_fontColor = 0;
    Colour m_backColor = 0xFFFFFF;
    Colour m_btnFontColor = 0;
    Colour m_btnBackColor = 0xC0C0C0;
    std::array<QString, AccountCount> m_user;
    // Hashing on save changes the representation, not the password.
    mutable std::array<QString, AccountCount> m_psw;
    mutable std::array<bool, AccountCount> m_pswIsHash{};
    ::Site *m_site = nullptr;
    SiteNotices m_loadNotices;
};
