#pragma once

#include <QString>

// Password hashes for the reserved area's "config.php": bcrypt in PHP's
// "$2y$" form, which PHP's password_verify checks, so the published site
// never holds a password itself.
namespace PasswordHash {

// The work factor: 2^10 rounds, PHP's own default for password_hash.
inline constexpr unsigned long BcryptCost = 10;

// A fresh salted hash of password, taken as the Windows-1252 bytes a browser
// posts from the login page.  Throws AppError when the system cannot make one
// or the password is longer than bcrypt reads.
QString bcrypt(const QString &password);

// The longest password bcrypt tells apart: it reads only the first 72
// bytes, so a longer one would match every password it begins with.
inline constexpr qsizetype MaxPasswordBytes = 72;

// Whether text is such a hash, well formed: "$2y$", a two-digit cost from
// 04 to 31, "$" and 53 characters of bcrypt's alphabet.
bool isBcryptHash(const QString &text);
// Whether text is meant as such a hash but is damaged: 60 characters
// starting "$", or starting "$2y$", that are no well-formed hash.
bool isDamagedBcryptHash(const QString &text);
// Whether password fits bcrypt (MaxPasswordBytes in Windows-1252).
bool fitsBcrypt(const QString &password);

// Whether password is the one hash was made of (hash being such a hash).
bool matches(const QString &password, const QString &hash);

} // namespace PasswordHash
