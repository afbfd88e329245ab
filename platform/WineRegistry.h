#pragma once

#include "RegistryTree.h"

#include <QString>
#include <optional>

// The registry of the user's Wine prefix, read only.  Some keys that the
// programs read are written by Windows programs only (the mail identities
// of a mail program run under Wine); where such a program has run, its keys
// are in the prefix's "user.reg", the HKEY_CURRENT_USER of the prefix.
namespace WineRegistry {

// $WINEPREFIX when it names an absolute folder, else ~/.wine.
QString prefixFolder();

// The HKEY_CURRENT_USER of a prefix, with its keys named from that root
// ("Identities\{...}"); nothing when the prefix has no readable "user.reg".
[[nodiscard]] std::optional<RegistryTree> currentUser(const QString &prefix = prefixFolder());

} // namespace WineRegistry
