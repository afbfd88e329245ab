/*
 * Keeps the record of sent files in a hash in memory and moves it to and from a small text file: a
 * fixed first line, a key line, then one line per file with four fields parted by tabs. The key
 * says which publish the record belongs to, and names the file as well. Changes stay in memory
 * until save, and load replaces whatever is there, so load comes before lookups and edits.
 */
#include "FtpPublishRecord.h"

#include "AppFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <openssl/evp.h>

#include <memory>

namespace {

const QByteArray FirstLine("Lumbra FTP record 1");
constexpr qint64 HashBlock = 1024 * 1024;

// Percent-encoding leaves no space, tab, line break or non-ASCII character in a field, so these
// can separate fields, and Latin-1 conversions of the result lose nothing.
QByteArray encoded(const QString &text)
{
    return text.toUtf8().toPercentEncoding();
}

QString decoded(const QByteArray &text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

struct DigestDeleter
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

} // namespace

FtpPublishRecord::FtpPublishRecord(const QString &projectPath, const QString &server, const QString &user,
                                   const QString &remoteFolder)
{
    const QString project = projectPath.isEmpty() ? QString() : QFileInfo(projectPath).absoluteFilePath();
    // Spaces part the four encoded values without ambiguity. Server names differing only in case
    // or outer blanks share a record; user and folder are taken exactly.
    m_key = QString::fromLatin1(encoded(project) + ' ' + encoded(server.trimmed().toLower()) + ' ' + encoded(user)
                                + ' ' + encoded(remoteFolder));
    // Half of the 64 hex digits is enough for a file name, as load compares the whole key anyway.
    const QByteArray name = QCryptographicHash::hash(m_key.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    m_file = QDir(AppFolders::ftpRecordFolder()).filePath(QString::fromLatin1(name) + QStringLiteral(".txt"));
}

// m_key stays empty here, so save writes a blank second line and load accepts only a file that has
// one.
FtpPublishRecord::FtpPublishRecord(const QString &file)
    : m_file(file)
{
}

void FtpPublishRecord::load()
{
    // Cleared first, so every early return leaves an empty record.
    m_entries.clear();
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Another record's file (or another layout) is no record of this folder.
    if (lines.size() < 2 || lines.at(0) != FirstLine || QString::fromLatin1(lines.at(1)) != m_key)
        return;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split('\t');
        // This also passes over the empty piece after the last line end.
        if (fields.size() != 4)
            continue;
        bool sized = false;
        Entry entry{fields.at(0).toLongLong(&sized), QByteArray::fromHex(fields.at(1)), decoded(fields.at(2))};
        const QString path = decoded(fields.at(3));
        // fromHex skips characters that are not hex digits, so a damaged hash shows by its length:
        // SHA-256 is 32 bytes. A damaged line loses just its own entry, and of two lines for one
        // path the later wins.
        if (sized && entry.size >= 0 && entry.hash.size() == 32 && !path.isEmpty())
            m_entries.insert(path, entry);
    }
}

bool FtpPublishRecord::save() const
{
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSaveFile file(m_file);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = FirstLine + '\n' + m_key.toLatin1() + '\n';
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        text += QByteArray::number(it->size) + '\t' + it->hash.toHex() + '\t' + encoded(it->remoteTime) + '\t'
            + encoded(it.key()) + '\n';
    file.write(text);
    // QSaveFile writes to a temporary file and remembers a failed write; commit then returns false
    // and the old record stays.
    return file.commit();
}

const FtpPublishRecord::Entry *FtpPublishRecord::find(const QString &path) const
{
    const auto it = m_entries.constFind(path);
    // The pointer leads into the hash, so it must not be used after the record is changed or
    // loaded again.
    return it == m_entries.cend() ? nullptr : &*it;
}

void FtpPublishRecord::set(const QString &path, const Entry &entry)
{
    m_entries.insert(path, entry);
}

void FtpPublishRecord::remove(const QString &path)
{
    m_entries.remove(path);
}

std::optional<QByteArray> FtpPublishRecord::ContentHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // OpenSSL's SHA-256 uses the processor's own instructions where there are.
    const std::unique_ptr<EVP_MD_CTX, DigestDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    QByteArray block(HashBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(block.data(), HashBlock);
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        // Just the bytes read are hashed, as the rest of the block is uninitialized or left from
        // the previous read. An empty file skips this and gets the hash of no data, not nullopt.
        EVP_DigestUpdate(context.get(), block.constData(), size_t(read));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char *>(digest), int(length));
}
