#include "KeychainCredentialStore.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

const QString ServiceName = QStringLiteral("Lumbra");
// Long enough for the user to unlock the keyring when it asks; a keyring
// that never answers must not hang the program.
constexpr int AnswerTimeoutMs = 60000;

struct JobAnswer
{
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Starts job (which deletes itself once finished) and waits for its answer.
// A job that outlives the wait finishes on its own; its late answer is
// dropped, since the connection dies with the loop.
JobAnswer runJob(QKeychain::Job *job)
{
    auto answer = std::make_shared<JobAnswer>();
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [answer, &loop](QKeychain::Job *done) {
        answer->finished = true;
        answer->error = done->error();
        if (auto *reading = qobject_cast<QKeychain::ReadPasswordJob *>(done))
            answer->text = reading->textData();
        loop.quit();
    });
    QTimer::singleShot(AnswerTimeoutMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    if (!answer->finished)
        loop.exec();
    return *answer;
}

CredentialStore::Result resultOf(const JobAnswer &answer)
{
    if (!answer.finished)
        return CredentialStore::Result::Unavailable;
    switch (answer.error) {
    case QKeychain::NoError:
        return CredentialStore::Result::Ok;
    case QKeychain::EntryNotFound:
        return CredentialStore::Result::NotFound;
    default:
        return CredentialStore::Result::Unavailable;
    }
}

} // namespace

CredentialStore::Result KeychainCredentialStore::writeSecret(const QString &key, const QString &secret)
{
    auto *job = new QKeychain::WritePasswordJob(ServiceName);
    job->setKey(key);
    job->setTextData(secret);
    return resultOf(runJob(job));
}

CredentialStore::Result KeychainCredentialStore::readSecret(const QString &key, QString &secret)
{
    auto *job = new QKeychain::ReadPasswordJob(ServiceName);
    job->setKey(key);
    const JobAnswer answer = runJob(job);
    const Result result = resultOf(answer);
    if (result == Result::Ok)
        secret = answer.text;
    return result;
}

CredentialStore::Result KeychainCredentialStore::removeSecret(const QString &key)
{
    auto *job = new QKeychain::DeletePasswordJob(ServiceName);
    job->setKey(key);
    const Result result = resultOf(runJob(job));
    return result == Result::NotFound ? Result::Ok : result;
}

// The default store lives here, with the keyring, so that the interface
// knows nothing of it.
CredentialStore &CredentialStore::current()
{
    if (CredentialStore *store = installed())
        return *store;
    static KeychainCredentialStore keychain;
    return keychain;
}
