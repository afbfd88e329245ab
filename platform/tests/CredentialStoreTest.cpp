#include "MemoryCredentialStore.h"

#include "QStringPrinter.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class CredentialStoreTest : public testing::Test
{
protected:
    void TearDown() override { QFile::remove(CredentialStore::keyListPath()); }

    MemoryCredentialStore store;
};

// The keys of the secrets kept are listed (never the secrets), so that an
// uninstall can find them all in the keyring.
TEST_F(CredentialStoreTest, TheKeysOfTheSecretsKeptAreListed)
{
    const QString odd = QStringLiteral("anna\nmaria@ftp.esempio.it");
    ASSERT_EQ(store.write(QStringLiteral("anna@ftp.esempio.it"), QStringLiteral("s3greta")), CredentialStore::Result::Ok);
    ASSERT_EQ(store.write(odd, QStringLiteral("altra")), CredentialStore::Result::Ok);
    ASSERT_EQ(store.write(odd, QStringLiteral("nuova")), CredentialStore::Result::Ok);
    EXPECT_EQ(CredentialStore::keptKeys(), (QStringList{QStringLiteral("anna@ftp.esempio.it"), odd}));
    QFile list(CredentialStore::keyListPath());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_FALSE(list.readAll().contains("s3greta"));

    EXPECT_EQ(store.remove(QStringLiteral("anna@ftp.esempio.it")), CredentialStore::Result::Ok);
    EXPECT_EQ(CredentialStore::keptKeys(), QStringList{odd});
}

TEST_F(CredentialStoreTest, RemoveAllRemovesTheListedSecretsAndTheList)
{
    store.write(QStringLiteral("a@uno"), QStringLiteral("1"));
    store.write(QStringLiteral("b@due"), QStringLiteral("2"));
    // As an earlier version left them: kept, not listed.  One read lists it again.
    QFile::remove(CredentialStore::keyListPath());
    QString secret;
    ASSERT_EQ(store.read(QStringLiteral("a@uno"), secret), CredentialStore::Result::Ok);
    EXPECT_EQ(CredentialStore::keptKeys(), QStringList{QStringLiteral("a@uno")});

    // A keyring that does not answer keeps the list for the next try.
    store.setAvailable(false);
    EXPECT_EQ(store.removeAll(), CredentialStore::Result::Unavailable);
    EXPECT_EQ(CredentialStore::keptKeys(), QStringList{QStringLiteral("a@uno")});
    store.setAvailable(true);
    EXPECT_EQ(store.removeAll(), CredentialStore::Result::Ok);
    EXPECT_EQ(store.secrets().keys(), QStringList{QStringLiteral("b@due")}) << "never listed, never found";
    EXPECT_FALSE(QFile::exists(CredentialStore::keyListPath()));
}

// A keyring that did not answer once may answer later: whether a secret
// handed over now is kept is asked of it again, not taken from that answer.
TEST_F(CredentialStoreTest, WhetherSecretsAreKeptIsAskedAgainAfterTheKeyringDidNotAnswer)
{
    store.setAvailable(false);
    QString secret;
    ASSERT_EQ(store.read(QStringLiteral("anna@ftp.esempio.it"), secret), CredentialStore::Result::Unavailable);
    EXPECT_FALSE(store.keepsSecrets(QStringLiteral("anna@ftp.esempio.it")));

    store.setAvailable(true);
    EXPECT_TRUE(store.keepsSecrets(QStringLiteral("anna@ftp.esempio.it")));
    EXPECT_FALSE(store.lastAnswerUnavailable());
}

// A scope gives back the store it replaced, so scopes nest.
TEST_F(CredentialStoreTest, AScopeGivesBackTheStoreItReplaced)
{
    MemoryCredentialStore inner;
    CredentialStoreScope outerScope(store);
    {
        CredentialStoreScope innerScope(inner);
        EXPECT_EQ(&CredentialStore::current(), &inner);
    }
    EXPECT_EQ(&CredentialStore::current(), &store);
}

} // namespace
