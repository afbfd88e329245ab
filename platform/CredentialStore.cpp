#include "CredentialStore.h"

#include "AppFolders.h"

#include <QFile>
#include <QSaveFile>

namespace {

CredentialStore *installedStore = nullptr;

// One key a line, percent-encoded: a key may hold any character.
void writeKeyList(const QStringList &keys)
{
    const QString path = CredentialStore::keyListPath();
    if (keys.isEmpty()) {
        QFile::remove(path);
        return;
    }
    // The folder is made private, as the programs make it.
    AppFolders::userFolder();
    QByteArray text;
    for (const QString &key : keys)
        text += key.toUtf8().toPercentEncoding() + '\n';
    // A list that cannot be written costs only the uninstall's reach.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size())
        file.commit();
}

void listKey(const QString &key)
{
    QStringList keys = CredentialStore::keptKeys();
    if (!keys.contains(key))
        writeKeyList(keys << key);
}

void unlistKey(const QString &key)
{
    QStringList keys = CredentialStore::keptKeys();
    if (keys.removeAll(key) > 0)
        writeKeyList(keys);
}

} // namespace

CredentialStore::Result CredentialStore::write(const QString &key, const QString &secret)
{
    const Result result = noteAnswer(writeSecret(key, secret));
    if (result == Result::Ok)
        listKey(key);
    return result;
}

CredentialStore::Result CredentialStore::read(const QString &key, QString &secret)
{
    const Result result = noteAnswer(readSecret(key, secret));
    // A secret an earlier version filed joins the list once it is found.
    if (result == Result::Ok)
        listKey(key);
    return result;
}

CredentialStore::Result CredentialStore::remove(const QString &key)
{
    const Result result = noteAnswer(removeSecret(key));
    if (result == Result::Ok)
        unlistKey(key);
    return result;
}

CredentialStore::Result CredentialStore::removeAll()
{
    for (const QString &key : keptKeys())
        // A keyring that did not answer once is not made to keep the user waiting again.
        if (remove(key) != Result::Ok)
            return Result::Unavailable;
    return Result::Ok;
}

QStringList CredentialStore::keptKeys()
{
    QFile file(keyListPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList keys;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.isEmpty())
            keys.append(QString::fromUtf8(QByteArray::fromPercentEncoding(line)));
    return keys;
}

QString CredentialStore::keyListPath()
{
    // Beside Lumbra's other per-user files, without making the folder.
    return AppFolders::userFolderLocation() + QStringLiteral("/keyring-keys.txt");
}

CredentialStore::Result CredentialStore::noteAnswer(Result result)
{
    m_lastAnswerUnavailable = result == Result::Unavailable;
    return result;
}

bool CredentialStore::keepsSecrets(const QString &key)
{
    if (m_lastAnswerUnavailable) {
        QString unused;
        read(key, unused);
    }
    return !m_lastAnswerUnavailable;
}

bool CredentialStore::claimUnavailableNotice()
{
    if (m_unavailableNoticeGiven)
        return false;
    m_unavailableNoticeGiven = true;
    return true;
}

void CredentialStore::install(CredentialStore *store)
{
    installedStore = store;
}

CredentialStore *CredentialStore::installed()
{
    return installedStore;
}
