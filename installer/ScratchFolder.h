#pragma once

#include <QString>
#include <memory>

class QLockFile;
class QTemporaryDir;

// The installer's private scratch folder in the temporary folder
// ("vkdSetup-XXXXXX"): a fresh one for each run, never a fixed shared name
// that another user could prepare.  It holds a lock while the run lives, so
// that a later run can tell the folder of a run that was killed (its lock is
// stale) from that of one still working, and remove the first at its start.
class ScratchFolder
{
public:
    static const QString Prefix;   // "vkdSetup-"
    static const QString LockName; // ".vkdSetup.lock"

    // Makes the folder under tempFolder and locks it; valid() says whether it worked.
    explicit ScratchFolder(const QString &tempFolder);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    bool valid() const;
    QString path() const;
    QString errorString() const;
    // Removes the folder and what it holds.
    void remove();

    // Removes the scratch folders that earlier runs left in tempFolder: the
    // current user's folders of that name whose lock is stale (its process
    // is gone), or that hold no readable lock and are older than a minute (a
    // run killed before it locked its folder).  Nothing else is touched, and no
    // link is followed.  Returns the folders removed.
    static QStringList RemoveStale(const QString &tempFolder);

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QLockFile> m_lock;
};
