#pragma once

#include <QString>

// Where the secrets a user asks the program to keep live, instead of in the
// files the program writes: the desktop keyring in the program, a store in
// memory under the tests.  A secret is filed under a key that names its
// account.
class CredentialStore
{
public:
    enum class Result {
        Ok,
        NotFound,
        // No keyring answers (none running, access refused, no reply in time).
        Unavailable,
    };

    virtual ~CredentialStore() = default;

    virtual Result write(const QString &key, const QString &secret) = 0;
    // On Ok, secret holds what was stored; otherwise it is left as it was.
    virtual Result read(const QString &key, QString &secret) = 0;
    // Removing a key that holds nothing is Ok.
    virtual Result remove(const QString &key) = 0;

    // True only the first time it is asked: the user is told once per store
    // (so once per run of the program) that secrets cannot be kept.
    bool claimUnavailableNotice();

    // The store in use: the desktop keyring unless one was installed.
    static CredentialStore &current();
    // Installs a store (the caller keeps it alive); nullptr restores the default.
    static void install(CredentialStore *store);

private:
    bool m_unavailableNoticeGiven = false;
};

// Installs a store for the lifetime of the scope.
class CredentialStoreScope
{
public:
    explicit CredentialStoreScope(CredentialStore &store) { CredentialStore::install(&store); }
    ~CredentialStoreScope() { CredentialStore::install(nullptr); }
    CredentialStoreScope(const CredentialStoreScope &) = delete;
    CredentialStoreScope &operator=(const CredentialStoreScope &) = delete;
};
