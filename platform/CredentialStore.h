#pragma once

#include <QString>
#include <QStringList>

// Where the secrets a user asks the program to keep live, instead of in the
// files the program writes: the desktop keyring in the program, a store in
// memory under the tests.  A secret is filed under a key that names its
// account.
//
// The keys of the secrets filed (never the secrets) are listed in the
// per-user folder, so that an uninstall that removes the user's settings
// finds them in the keyring and removes them too.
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

    Result write(const QString &key, const QString &secret);
    // On Ok, secret holds what was stored; otherwise it is left as it was.
    Result read(const QString &key, QString &secret);
    // Removing a key that holds nothing is Ok.
    Result remove(const QString &key);

    // Removes every secret whose key is listed; Ok once none is left, and
    // the list then goes too.  A keyring that does not answer keeps the rest.
    Result removeAll();
    // The keys listed, and the file that lists them ("keyring-keys.txt" in
    // $XDG_DATA_HOME/Lumbra).
    static QStringList keptKeys();
    static QString keyListPath();

    // True only the first time it is asked: the user is told once per store
    // (so once per run of the program) that secrets cannot be kept.
    bool claimUnavailableNotice();
    // Whether the store's last answer was that no keyring answers: a secret
    // handed to it now is not kept.  False until it has answered.
    bool lastAnswerUnavailable() const { return m_lastAnswerUnavailable; }
    // Whether a secret handed to the store now is kept.  A last answer that
    // no keyring answers may be old (a keyring locked then, or slow to
    // start, may answer now), so the keyring is then asked again, for key.
    bool keepsSecrets(const QString &key);

    // The store in use: the desktop keyring unless one was installed (the
    // keyring's own source holds this default).
    static CredentialStore &current();
    // Installs a store (the caller keeps it alive); nullptr restores the default.
    static void install(CredentialStore *store);
    // The installed store; nullptr when the default is in use.
    static CredentialStore *installed();

protected:
    // The keyring's own work.
    virtual Result writeSecret(const QString &key, const QString &secret) = 0;
    virtual Result readSecret(const QString &key, QString &secret) = 0;
    virtual Result removeSecret(const QString &key) = 0;

private:
    Result noteAnswer(Result result);

    bool m_unavailableNoticeGiven = false;
    bool m_lastAnswerUnavailable = false;
};

// Installs a store for the lifetime of the scope, then gives back the one it
// replaced.
class CredentialStoreScope
{
public:
    explicit CredentialStoreScope(CredentialStore &store) : m_previous(CredentialStore::installed())
    {
        CredentialStore::install(&store);
    }
    ~CredentialStoreScope() { CredentialStore::install(m_previous); }
    CredentialStoreScope(const CredentialStoreScope &) = delete;
    CredentialStoreScope &operator=(const CredentialStoreScope &) = delete;

private:
    CredentialStore *m_previous;
};
