#pragma once

#include "RegistryTree.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The message databases of every mail identity of the current user: the
// identities under "Identities" of HKEY_CURRENT_USER, each with the store
// folder of its Outlook Express 5.0 key and the files there that are
// databases by their first four bytes ("*.?bx" of any kind the readers know).
class DatabaseFinder
{
public:
    struct Database
    {
        QString name; // the file name without its extension
        QString path;
        qint64 size = -1;
        QDateTime timestamp;
    };
    struct Identity
    {
        QString name; // the identity's user name
        QString path; // its store folder with a trailing "/"; empty without one
        QList<Database> databases;
    };
    struct Result
    {
        QList<Identity> identities;
        // The error that ended the filling early; the identities found
        // before it stay.
        std::optional<QString> error;
    };

    // Turns a store folder as the registry holds it into a local path.
    using PathResolver = std::function<QString(const QString &storeRoot)>;

    // Reads the identities of currentUser and lists their databases.
    static Result Find(const RegistryTree &currentUser, const PathResolver &resolve);

    // The keys to read: the user.reg of the Wine prefix when one exists
    // (where a Windows mail program ran), else the registry store's own.
    struct Source
    {
        RegistryTree currentUser;
        PathResolver resolve;
    };
    static Source CurrentSession();

    // A store folder of a Wine prefix's registry as a path on this system:
    // environment references expanded (%USERPROFILE% as Wine sets it, the
    // user's folder under "C:\users"), a drive letter through the prefix's
    // "dosdevices" (drive C: as its "drive_c" when that link is missing),
    // "\" as "/".
    static QString WinePath(const QString &storeRoot, const QString &prefix, const QString &userName);

    // The columns of a row: name, size, timestamp.
    static QStringList RowTexts(const Database &database);
};
