#pragma once

#include "CredentialStore.h"

#include <QHash>
#include <QStringList>

// A credential store in memory, for the tests; it can play a desktop without
// a keyring.
class MemoryCredentialStore : public CredentialStore
{
public:

    // While unavailable every call answers Unavailable and changes nothing.
    void setAvailable(bool available) { m_available = available; }
    const QHash<QString, QString> &secrets() const { return m_secrets; }
    // The keys asked to be removed, in order, so that a test sees the store
    // is left alone where it should be.
    const QStringList &removals() const { return m_removals; }

protected:
    Result writeSecret(const QString &key, const QString &secret) override;
    Result readSecret(const QString &key, QString &secret) override;
    Result removeSecret(const QString &key) override;

private:
    QHash<QString, QString> m_secrets;
    QStringList m_removals;
    bool m_available = true;
};
