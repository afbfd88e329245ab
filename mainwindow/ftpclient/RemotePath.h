#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Names and paths on an FTP server.  A name that holds CR, LF or NUL would
// end an FTP command early and start another one, so such names are refused
// wherever they come from (a server's listing, the user, a local file), as
// are ".", ".." and names holding a separator.  Paths are "/"-separated;
// folders are walked by their names, never by resolving ".." in text.
namespace RemotePath {

// One plain name the server may hold.
[[nodiscard]] bool isValidName(const QString &name);

// The names of a path ("/www/img/" gives "www", "img"); nothing when one of
// them is not a valid name or the path is empty.  "/" gives no names.
[[nodiscard]] std::optional<QStringList> names(const QString &path);

// Whether the path starts at the server's root.
[[nodiscard]] inline bool isAbsolute(const QString &path) { return path.startsWith(QLatin1Char('/')); }

// The folder with one trailing "/" ("" gives "/").
[[nodiscard]] QString folderPath(const QString &folder);

// A name inside a folder ("/www" and "a.htm" give "/www/a.htm").
[[nodiscard]] QString child(const QString &folder, const QString &name);

// The folder above an absolute folder, by its names: "/www/v1..2" gives
// "/www", "/www" and "/" give "/".
[[nodiscard]] QString parent(const QString &folder);

} // namespace RemotePath
