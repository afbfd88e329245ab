#include "CredentialStore.h"

#include "KeychainCredentialStore.h"

namespace {

CredentialStore *installedStore = nullptr;

} // namespace

bool CredentialStore::claimUnavailableNotice()
{
    if (m_unavailableNoticeGiven)
        return false;
    m_unavailableNoticeGiven = true;
    return true;
}

CredentialStore &CredentialStore::current()
{
    if (installedStore)
        return *installedStore;
    static KeychainCredentialStore keychain;
    return keychain;
}

void CredentialStore::install(CredentialStore *store)
{
    installedStore = store;
}
