/*
 * Walks the identities in a registry tree, turns each one's store root into a local folder and
 * lists the mail databases there. CurrentSession supplies the tree together with the resolver that
 * fits its paths, and Find takes both, so the two must come from the same source. An AppError met
 * while walking the identities is returned as text in the result rather than thrown.
 */
#include "DatabaseFinder.h"

#include "AppError.h"
#include "MailDatabaseReader.h"
#include "RegistryStore.h"
#include "ViewerFileRoutines.h"
#include "ViewerFormats.h"
#include "WineRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString IdentitiesKey = QStringLiteral("Identities");
const QString MailKey = QStringLiteral("Software\\Microsoft\\Outlook Express\\5.0");

QString withTrailingSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QList<DatabaseFinder::Database> databasesIn(const QString &folder)
{
    QList<DatabaseFinder::Database> databases;
    const QDir dir(folder);
    // The ? stands for exactly one character, so .dbx and .mbx both match; the name only
    // preselects, and SniffFormat decides what is kept.
    const QStringList names = dir.entryList({QStringLiteral("*.?bx")},
                                            QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const QString path = folder + name;
        if (MailDatabaseReader::SniffFormat(path) == MailDatabaseFormat::Unknown)
            continue;
        const QFileInfo file(path);
        // completeBaseName drops just the last extension: "Sent.old.dbx" is listed as "Sent.old".
        databases.append({file.completeBaseName(), path, FileSizeOf(path), file.lastModified()});
    }
    return databases;
}

} // namespace

DatabaseFinder::Result DatabaseFinder::Find(const RegistryTree &currentUser, const PathResolver &resolve)
{
    Result result;
    if (!currentUser.hasKey(IdentitiesKey))
        return result;
    try {
        for (const QString &name : currentUser.subKeyNames(IdentitiesKey)) {
            const QString key = QStringLiteral("%1\\%2").arg(IdentitiesKey, name);
            if (!currentUser.hasKey(key))
                continue;
            // Appended before its mail key is looked up, so an identity without that key is still
            // listed, with an empty path and no databases.
            result.identities.append({currentUser.readString(key, QStringLiteral("Username")).value_or(QString()), {}, {}});
            const QString mailKey = QStringLiteral("%1\\%2").arg(key, MailKey);
            if (!currentUser.hasKey(mailKey))
                continue;
            Identity &identity = result.identities.last();
            const QString storeRoot = currentUser.readString(mailKey, QStringLiteral("Store Root")).value_or(QString());
            identity.path = withTrailingSlash(resolve(storeRoot));
            const QList<Database> found = databasesIn(identity.path);
            identity.databases = found;
        }
    } catch (const AppError &error) {
        result.error = error.description();
    }
    return result;
}

DatabaseFinder::Source DatabaseFinder::CurrentSession()
{
    const QString prefix = WineRegistry::prefixFolder();
    if (std::optional<RegistryTree> wine = WineRegistry::currentUser(prefix)) {
        const QString user = qEnvironmentVariable("USER");
        // The lambda outlives this call and so holds its own copies of prefix and user.
        return {std::move(*wine), [prefix, user](const QString &root) { return WinePath(root, prefix, user); }};
    }
    return {RegistryStore(RegistryRoot::CurrentUser).read(), [](const QString &root) { return ExpandEnvVars(root); }};
}

QString DatabaseFinder::WinePath(const QString &storeRoot, const QString &prefix, const QString &userName)
{
    QString path = ExpandEnvVars(storeRoot);
    static const QRegularExpression userProfile(QStringLiteral("%USERPROFILE%"),
                                                QRegularExpression::CaseInsensitiveOption);
    path.replace(userProfile, QStringLiteral("C:\\users\\") + userName);
    static const QRegularExpression drive(QStringLiteral("^([A-Za-z]):[\\\\/]?"));
    const QRegularExpressionMatch match = drive.match(path);
    // A path without a drive letter is not placed under the prefix; only its separators change.
    if (!match.hasMatch())
        return QDir::fromNativeSeparators(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString letter = match.captured(1).toLower();
    const QString rest = path.mid(match.capturedLength()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString device = QDir(prefix).filePath(QStringLiteral("dosdevices/%1:").arg(letter));
    // The exists test follows links, so a dangling one also counts as missing. Other letters have
    // no such fallback and keep their dosdevices path.
    if (!QFileInfo::exists(device) && letter == QLatin1String("c"))
        device = QDir(prefix).filePath(QStringLiteral("drive_c"));
    return QDir::cleanPath(device + QLatin1Char('/') + rest);
}

QStringList DatabaseFinder::RowTexts(const Database &database)
{
    return {database.name, QString::number(database.size), ViewerFormats::DateTimeText(database.timestamp)};
}
