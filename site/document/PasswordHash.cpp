#include "PasswordHash.h"

#include "AppError.h"
#include "Cp1252.h"

#include <QRegularExpression>

#include <crypt.h>

#include <cstring>
#include <memory>

namespace {

// crypt_data is large; it lives on the heap and is wiped after use, since it
// held the password.
struct CryptWorkspace
{
    CryptWorkspace() : data(std::make_unique<crypt_data>()) { std::memset(data.get(), 0, sizeof(crypt_data)); }
    ~CryptWorkspace() { explicit_bzero(data.get(), sizeof(crypt_data)); }
    std::unique_ptr<crypt_data> data;
};

QString cryptWith(const QString &password, const char *setting)
{
    QByteArray phrase = Cp1252::encode(password);
    CryptWorkspace workspace;
    const char *hash = crypt_rn(phrase.constData(), setting, workspace.data.get(), sizeof(crypt_data));
    explicit_bzero(phrase.data(), static_cast<size_t>(phrase.size()));
    // Failures give NULL or a text starting with "*", never a usable hash.
    if (!hash || hash[0] == '*')
        throw AppError(AppError::InvalidCall, QStringLiteral("password hashing failed"));
    return QString::fromLatin1(hash);
}

} // namespace

namespace PasswordHash {

QString bcrypt(const QString &password)
{
    if (!fitsBcrypt(password))
        throw AppError(AppError::InvalidCall, QStringLiteral("password longer than bcrypt reads"));
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // A null entropy source lets the library draw the salt from the system.
    if (!crypt_gensalt_rn("$2y$", BcryptCost, nullptr, 0, setting, sizeof setting))
        throw AppError(AppError::InvalidCall, QStringLiteral("no bcrypt salt"));
    return cryptWith(password, setting);
}

bool isBcryptHash(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^\\$2y\\$(0[4-9]|[12][0-9]|3[01])\\$[./A-Za-z0-9]{53}$"));
    return text.size() == 60 && shape.match(text).hasMatch();
}

bool isDamagedBcryptHash(const QString &text)
{
    const bool meantAsHash = (text.size() == 60 && text.startsWith(QLatin1Char('$')))
                             || text.startsWith(QLatin1String("$2y$"));
    return meantAsHash && !isBcryptHash(text);
}

bool fitsBcrypt(const QString &password)
{
    // One byte per character in Windows-1252.
    return password.size() <= MaxPasswordBytes;
}

bool matches(const QString &password, const QString &hash)
{
    if (!isBcryptHash(hash))
        return false;
    // The hash is its own setting: hashing the password with it again gives
    // it back exactly when the password is the same.
    const QByteArray setting = hash.toLatin1();
    return cryptWith(password, setting.constData()) == hash;
}

} // namespace PasswordHash
