#pragma once

#include "BuildContext.h"
#include "WebFonts.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>

// What the last build of a holder that a Test builds only when it must (a
// page object, the intro page) reported, took from the author's disk and,
// in a Test, wrote into the Test folder.  A Test that keeps the holder's
// markup instead of building it gives its report rows again, since the Test
// folder still shows what they tell of, and counts the files the holder
// wrote among the site's, so that they stay while all else an earlier Test
// wrote goes, and the font families its pages name among the site's, so
// that their faces stay too; and it builds the holder after all once a file
// it took has changed on disk since, under the same name, so that the Test
// folder never shows an old copy of it.  The build records all of it
// through BuildContext::Recording.
class HolderBuild final : public BuildContext::Recorder
{
public:
    // The rows of the build report the last build gave, in order.
    const QList<BuildContext::Warning> &Rows() const { return m_rows; }
    // The names the last Test's build of the holder wrote in the Test
    // folder, "/"-separated.
    const QSet<QString> &Written() const { return m_written; }
    // Whether a file the last Test took is no longer as it was then: of
    // another size or modification time, gone, or there now when it was
    // missing.
    bool FilesChanged() const;
    // The holder a Test leaves as its last Test built it: the rows that
    // build gave are given again in context, and the names it wrote and the
    // font families its texts named are still the site's.
    void GiveAgain(BuildContext &context) const;

    // A build starts: its rows replace the last build's.  Only a Test
    // writes the Test folder, so only a Test's files tell what that folder
    // was made from: withFiles forgets the last Test's files, written names
    // and texts too.
    void Start(bool withFiles) override;
    void AddRow(const BuildContext::Warning &row) override;
    // The file at path as it is now; the first look at a file in a build is
    // the one kept.
    void AddFile(const QString &path) override;
    void AddWritten(const QString &relative) override;
    void AddText(const QString &text) override;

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
    QSet<QString> m_written;
    WebFonts m_fonts;
};
