#pragma once

#include "CredentialStore.h"

#include <QHash>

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

private:
    QHash<QString, QString> m_secrets;
    bool m_available = true;
};
