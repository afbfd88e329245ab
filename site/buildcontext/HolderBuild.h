#pragma once

#include "BuildContext.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

// What the last build of a holder that a Test builds only when it must (a
// page object, the intro page) reported and took from the author's disk.
// A Test that keeps the holder's markup instead of building it gives its
// report rows again, since the Test folder still shows what they tell of;
// and it builds the holder after all once a file it took has changed on disk
// since, under the same name, so that the Test folder never shows an old
// copy of it.  The build records both through BuildContext::Recording.
class HolderBuild final : public BuildContext::Recorder
{
public:
    // The rows of the build report the last build gave, in order.
    const QList<BuildContext::Warning> &Rows() const { return m_rows; }
    // Whether a file the last Test took is no longer as it was then: of
    // another size or modification time, gone, or there now when it was
    // missing.
    bool FilesChanged() const;

    // A build starts: its rows replace the last build's.  Only a Test
    // writes the Test folder, so only a Test's files tell what that folder
    // was made from: withFiles forgets the last Test's files too.
    void Start(bool withFiles) override;
    void AddRow(const BuildContext::Warning &row) override;
    // The file at path as it is now; the first look at a file in a build is
    // the one kept.
    void AddFile(const QString &path) override;

private:
    // A file as the build found it.
    struct Stamp
    {
        bool exists = false;
        qint64 size = 0;
        // Milliseconds since the epoch.
        qint64 modified = 0;

        bool operator==(const Stamp &) const = default;
    };
    static Stamp StampOf(const QString &path);

    QList<BuildContext::Warning> m_rows;
    QHash<QString, Stamp> m_files;
};
