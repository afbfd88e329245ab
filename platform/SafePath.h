#pragma once

#include <QString>

// Joining names that come from data (page keys, object keys, file names)
// under a root folder, so that no such name can reach outside it.
namespace SafePath {

// root + "/" + relative when relative is a plain relative path ("/"-separated
// names, none empty, "." or "..", no "\" or NUL); "" otherwise.
QString joinUnder(const QString &root, const QString &relative);

// Whether name is one plain file name (no separator, not "." or "..", no NUL).
bool isPlainName(const QString &name);

} // namespace SafePath
