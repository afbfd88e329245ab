/*
 * Keeps the secrets in a hash behind an availability switch, and logs the removals asked for.
 */
#include "MemoryCredentialStore.h"

CredentialStore::Result MemoryCredentialStore::writeSecret(const QString &key, const QString &secret)
{
    if (!m_available)
        return Result::Unavailable;
    m_secrets.insert(key, secret);
    return Result::Ok;
}

CredentialStore::Result MemoryCredentialStore::readSecret(const QString &key, QString &secret)
{
    if (!m_available)
        return Result::Unavailable;
    const auto found = m_secrets.constFind(key);
    if (found == m_secrets.constEnd())
        return Result::NotFound;
    // Written only on success: on NotFound or Unavailable the caller's string keeps its value.
    secret = *found;
    return Result::Ok;
}

CredentialStore::Result MemoryCredentialStore::removeSecret(const QString &key)
{
    // Logged before the availability check, so a refused removal counts too.
    m_removals.append(key);
    if (!m_available)
        return Result::Unavailable;
    m_secrets.remove(key);
    return Result::Ok;
}
