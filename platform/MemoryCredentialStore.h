#pragma once

#include "CredentialStore.h"

#include <QHash>
#include <QStringList>

// A credential store in memory, for the tests; it can play a desktop without
// a keyring.
class MemoryCredentialStore : public CredentialStore
{
public:
    Result write(const QString &key, const QString &secret) override;
    Result read(const QString &key, QString &secret) override;
    Result remove(const QString &key) override;

    // While unavailable every call answers Unavailable and changes nothing.
    void setAvailable(bool available) { m_available = available; }
    const QHash<QString, QString> &secrets() const { return m_secrets; }
    // The keys asked to be removed, in order, so that a test sees the store
    // is left alone where it should be.
    const QStringList &removals() const { return m_removals; }

private:
    QHash<QString, QString> m_secrets;
    QStringList m_removals;
    bool m_available = true;
};
