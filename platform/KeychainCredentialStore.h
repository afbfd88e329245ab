#pragma once

#include "CredentialStore.h"

// The desktop keyring (Secret Service or KWallet) through QtKeychain, under
// the service name "Lumbra".  Each call waits for the keyring's answer in a
// local event loop, for a bounded time: a keyring may first ask the user to
// unlock it.
class KeychainCredentialStore : public CredentialStore
{
protected:
    Result writeSecret(const QString &key, const QString &secret) override;
    Result readSecret(const QString &key, QString &secret) override;
    Result removeSecret(const QString &key) override;
};
