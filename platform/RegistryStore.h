#pragma once

#include "RegistryTree.h"

#include <QString>
#include <functional>

// The roots of the store, as the programs name them.
enum class RegistryRoot { CurrentUser, LocalMachine, ClassesRoot };

// What the programs keep "in the registry": one file per root,
// $XDG_CONFIG_HOME/Lumbra/registry/<root>.reg ("HKEY_CURRENT_USER.reg"), in
// the text form of RegistryFile.  The folder is the user's own (mode 0700).
//
// Every read takes what the file holds at that moment; every change is made
// on what the file holds at that moment, under a lock that the suite's
// programs share, and written to a new file that then replaces the old one,
// so that neither a crash nor a second program running at the same time can
// leave a half-written or stale file behind.
//
//   const QString key = QStringLiteral("Software\\Tarsk\\Vudezuvoza\\1.x\\Position");
//   RegistryStore store(RegistryRoot::CurrentUser);
//   std::optional<quint32> left = store.read().readInteger(key, QStringLiteral("Left"));
//   bool saved = store.edit([&](RegistryTree &tree) { tree.writeInteger(key, QStringLiteral("Left"), 10); });
class RegistryStore
{
public:
    explicit RegistryStore(RegistryRoot root);
    // A store kept in a file of the caller's choosing (tools, tests).
    explicit RegistryStore(const QString &filePath);

    const QString &filePath() const { return m_filePath; }

    // What the root holds; an empty tree when its file does not exist or
    // cannot be read.
    [[nodiscard]] RegistryTree read() const;

    // Applies change to what the root holds and writes the result.  False,
    // with the file as it was, when the file could not be locked, read or
    // written.  An exception from change leaves the file as it was and goes
    // on to the caller.
    [[nodiscard]] bool edit(const std::function<void(RegistryTree &)> &change);

    // "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT".
    static QString rootName(RegistryRoot root);
    // $XDG_CONFIG_HOME/Lumbra/registry (default ~/.config/Lumbra/registry).
    static QString folder();

private:
    QString m_filePath;
    QString m_title;
};
