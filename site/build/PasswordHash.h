#pragma once

#include <QString>

// Password hashes for the reserved area's "config.php": bcrypt in PHP's
// "$2y$" form, which PHP's password_verify checks, so the published site
// never holds a password itself.
namespace PasswordHash {

// The work factor: 2^10 rounds, PHP's own default for password_hash.
inline constexpr unsigned long BcryptCost = 10;

// A fresh salted hash of password, taken as the Windows-1252 bytes a browser
// posts from the login page.  Throws AppError when the system cannot make one.
QString bcrypt(const QString &password);

// Whether text already is such a hash (60 characters starting "$2y$").
bool isBcryptHash(const QString &text);

// text as a hash: itself when it already is one, "" for "", else bcrypt(text).
QString hashedOnce(const QString &text);

// Whether password is the one hash was made of (hash being such a hash).
bool matches(const QString &password, const QString &hash);

} // namespace PasswordHash
