#include "ReservedArea.h"

#include "AppError.h"
#include "AppFolders.h"
#include "BuildContext.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "ErrorLog.h"
#include "FontRecord.h"
#include "IniFile.h"
#include "PasswordHash.h"
#include "PhpLiteral.h"
#include "ProjectString.h"
#include "StringRoutines.h"
#include "StyleText.h"
#include "UiTexts.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int TextLogin = 3230;
constexpr int TextDamagedPassword = 2046;
// What "DefaultPassword" stands for while the settings file does not set it.
const QString FallbackDefaultPassword = QStringLiteral("123");

bool IsAddressCharacter(QChar ch)
{
    const char16_t c = ch.toLower().unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'_';
}

} // namespace

ReservedArea::ReservedArea()
{
    m_user[0] = QStringLiteral("admin");
    m_psw[0] = DefaultPassword();
}

QString ReservedArea::DefaultPassword()
{
    // It lives in the settings file so that each installation can choose
    // its own; the value below only stands in while the file sets none.
    return ReadIni(QStringLiteral("Reserved Area"), QStringLiteral("DefaultPassword"), FallbackDefaultPassword, 50,
                   AppFolders::settingsFilePath());
}

bool ReservedArea::AdministratorPasswordIsDefault() const
{
    const QString &password = m_psw[0];
    if (password.isEmpty())
        return true;
    // A project made while the settings file set no default holds the
    // fallback, whatever the file says now.
    QStringList defaults{DefaultPassword()};
    if (!defaults.contains(FallbackDefaultPassword))
        defaults.append(FallbackDefaultPassword);
    return std::any_of(defaults.cbegin(), defaults.cend(), [this, &password](const QString &builtIn) {
        return m_pswIsHash[0] ? PasswordHash::matches(builtIn, password) : password == builtIn;
    });
}

int ReservedArea::CheckedAccount(int account)
{
    if (account < 0 || account >= AccountCount)
        throw AppError(AppError::SubscriptOutOfRange);
    return account;
}

const QString &ReservedArea::User(int account) const
{
    return m_user[CheckedAccount(account)];
}

void ReservedArea::setUser(int account, const QString &user)
{
    m_user[CheckedAccount(account)] = user;
}

const QString &ReservedArea::Psw(int account) const
{
    return m_psw[CheckedAccount(account)];
}

void ReservedArea::setPsw(int account, const QString &password)
{
    CheckedAccount(account);
    // The same password typed again keeps its hash: the published
    // "config.php" changes only when a password does.
    if (m_pswIsHash[account] && PasswordHash::fitsBcrypt(password) && PasswordHash::matches(password, m_psw[account]))
        return;
    m_psw[account] = password;
    // Typed, whatever it looks like: a typed text shaped like a hash is a
    // password like any other and is hashed in its turn.
    m_pswIsHash[account] = false;
}

bool ReservedArea::PswIsHash(int account) const
{
    return m_pswIsHash[CheckedAccount(account)];
}

void ReservedArea::HashPasswords() const
{
    for (int account = 0; account < AccountCount; ++account) {
        if (m_pswIsHash[account] || m_psw[account].isEmpty())
            continue;
        m_psw[account] = PasswordHash::bcrypt(m_psw[account]);
        m_pswIsHash[account] = true;
    }
}

void ReservedArea::ReadPassword(int account, const QString &stored)
{
    // A file saved by this program holds hashes; one of the older layout
    // may hold the password itself, which the next save hashes.
    m_psw[account] = stored;
    m_pswIsHash[account] = PasswordHash::isBcryptHash(stored);
    if (!PasswordHash::isDamagedBcryptHash(stored))
        return;
    // A damaged hash matches no password and cannot be checked against the
    // default: the account has no password until the user sets a new one,
    // which publishing a site with reserved pages then asks for.
    m_psw[account].clear();
    m_pswIsHash[account] = false;
    WriteLog(QStringLiteral("PagesLocked.GetFromFile: the stored password of account ") + QString::number(account)
             + QStringLiteral(" is no valid hash and was dropped"));
    m_loadNotices.append({SiteNotice::Kind::Warning, GetResText(TextDamagedPassword, m_user[account])});
}

void ReservedArea::CopyProperties(const ReservedArea &source)
{
    *this = source;
}

void ReservedArea::PutInFile(ByteWriter &file) const
{
    // Only hashes reach the project file: a password typed since the last
    // save, or read from an older file, is hashed now.
    HashPasswords();
    PutString(file, m_description);
    PutString(file, m_pageToJump);
    PutFontRecord(file, m_font);
    file.writeUInt32(m_fontColor);
    file.writeUInt32(m_backColor);
    file.writeUInt32(m_btnFontColor);
    file.writeUInt32(m_btnBackColor);
    for (int account = 0; account < AccountCount; ++account) {
        PutString(file, m_user[account]);
        PutString(file, m_psw[account]);
    }
}

void ReservedArea::GetFromFile(ByteReader &file)
{
    GetString(file, m_description);
    GetString(file, m_pageToJump);
    GetFontRecord(file, m_font);
    m_fontColor = file.readUInt32();
    m_backColor = file.readUInt32();
    m_btnFontColor = file.readUInt32();
    m_btnBackColor = file.readUInt32();
    for (int account = 0; account < AccountCount; ++account) {
        QString stored;
        GetString(file, m_user[account]);
        GetString(file, stored);
        ReadPassword(account, stored);
    }
}

QString ReservedArea::LinkEmails(const QString &text)
{
    QString linked;
    qsizetype copied = 0;
    qsizetype at;
    while ((at = text.indexOf(QLatin1Char('@'), copied)) >= 0) {
        qsizetype start = at;
        while (start > copied && IsAddressCharacter(text[start - 1]))
            --start;
        qsizetype end = at + 1;
        while (end < text.size() && IsAddressCharacter(text[end]))
            ++end;
        const QString address = text.mid(start, end - start);
        linked += text.mid(copied, start - copied) + QStringLiteral("<a href=\"mailto:") + address
                  + QStringLiteral("\">") + address + QStringLiteral("</a>");
        copied = end;
    }
    return linked + text.mid(copied);
}

QString ReservedArea::TextStyle() const
{
    return QStringLiteral("font:") + CssFontShorthand(m_font) + QStringLiteral("; color:") + ColorToHTML(m_fontColor)
           + QStringLiteral("; ");
}

QString ReservedArea::LoginForm() const
{
    const QString textStyle = TextStyle();
    const QString fieldStyle =
        textStyle + QStringLiteral("border:1px solid; background-color:") + ColorToHTML(m_backColor) + QStringLiteral("; ");
    const QString buttonStyle = QStringLiteral("font:") + CssFontShorthand(m_font) + QStringLiteral("; color:")
                                + ColorToHTML(m_btnFontColor) + QStringLiteral("; background-color:")
                                + ColorToHTML(m_btnBackColor) + QStringLiteral("; border: 1px solid");
    const QStringList lines{
        QStringLiteral("<form method=\"post\" action=\"login.php\">"),
        QStringLiteral("<table align=\"center\" width=\"90%\" cellpadding=\"0\" cellspacing=\"4\" border=\"0\" style=\"")
            + textStyle + QStringLiteral("\">"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td colspan=\"2\">") + LinkEmails(m_description) + QStringLiteral("</td></tr>"),
        QStringLiteral("<tr><td colspan=\"2\"></td></tr>"),
        QStringLiteral("<tr>"),
        QStringLiteral("  <td align=\"right\">Username: </td>"),
        QStringLiteral("  <td><input type=\"text\" name=\"user\" style=\"") + fieldStyle + QStringLiteral("\"></td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr>"),
        QStringLiteral("  <td align=\"right\">Password</td>"),
        QStringLiteral("  <td><input type=\"password\" name=\"psw\" style=\"") + fieldStyle + QStringLiteral("\"></td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr><td colspan=\"2\"></td></tr>"),
        QStringLiteral("<tr>"),
        QStringLiteral("  <td></td>"),
        QStringLiteral("  <td><input type=\"submit\" name=\"Submit\" value=\"") + GetResText(TextLogin)
            + QStringLiteral("\" style=\"") + buttonStyle + QStringLiteral("\">") + SecondButton(buttonStyle)
            + QStringLiteral("</td>"),
        QStringLiteral("</table>"),
        QStringLiteral("</form>"),
    };
    return lines.join(CRLF);
}

QString ReservedArea::ConfigScript(BuildContext &context) const
{
    // Each password is hashed once, with one salt, and the hash kept: every
    // later build, and the project file, carry that same hash, so an
    // unchanged site builds the same file and a republish sends nothing.
    HashPasswords();
    QStringList users;
    QStringList hashes;
    for (int account = 0; account < AccountCount; ++account) {
        if (IsBlank(m_user[account]))
            continue;
        // An empty password could never log in (the login refuses it), and a
        // hash of it would only look like a working account.
        if (m_psw[account].isEmpty()) {
            WriteLog(QStringLiteral("PagesLocked.Build_HTML: account ") + QString::number(account)
                     + QStringLiteral(" has no password and is left out of config.php"));
            context.addNotice(SiteNotice::Kind::Warning,
                              QStringLiteral("L'account \"") + m_user[account]
                                  + QStringLiteral("\" dell'Area riservata non ha una password: non potrà accedere."));
            continue;
        }
        users << PhpSingleQuoted(m_user[account]);
        hashes << PhpSingleQuoted(m_psw[account]);
    }
    const QStringList lines{
        QStringLiteral("<?php"),
        PhpCharsetHeader(),
        QStringLiteral("$tses=300;"),
        QStringLiteral("$usr = array (") + users.join(QLatin1Char(',')) + QStringLiteral(");"),
        QStringLiteral("$pss = array (") + hashes.join(QLatin1Char(',')) + QStringLiteral(");"),
        QStringLiteral("?>"),
    };
    return lines.join(CRLF);
}
