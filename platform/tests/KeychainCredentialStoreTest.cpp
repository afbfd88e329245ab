#include "KeychainCredentialStore.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// The test machine may or may not run a keyring: either it keeps a secret
// and gives it back, or it answers Unavailable; it never hangs or crashes.
TEST(KeychainCredentialStore, KeepsASecretOrSaysItCannot)
{
    KeychainCredentialStore store;
    const QString key = QStringLiteral("lumbra-test@127.0.0.1");
    QElapsedTimer clock;
    clock.start();
    const CredentialStore::Result written = store.write(key, QStringLiteral("s3cret"));
    ASSERT_NE(written, CredentialStore::Result::NotFound);
    if (written == CredentialStore::Result::Unavailable) {
        QString secret = QStringLiteral("untouched");
        EXPECT_EQ(store.read(key, secret), CredentialStore::Result::Unavailable);
        EXPECT_EQ(secret, "untouched");
        EXPECT_LT(clock.elapsed(), 120000);
        return;
    }
    QString secret;
    EXPECT_EQ(store.read(key, secret), CredentialStore::Result::Ok);
    EXPECT_EQ(secret, "s3cret");
    EXPECT_EQ(store.remove(key), CredentialStore::Result::Ok);
    EXPECT_EQ(store.read(key, secret), CredentialStore::Result::NotFound);
    EXPECT_EQ(store.remove(key), CredentialStore::Result::Ok) << "removing nothing is no error";
}

} // namespace
