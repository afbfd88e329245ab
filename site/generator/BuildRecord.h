#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// What the last build into a folder left there: the web name given to each
// source file (by BuildContext::sourceId, so that it names no file of the
// author's computer); for an export and a Test, every file the build wrote
// (a Test's, also what it kept of the last one's); for the Test folder, the
// files written for each page by the Tests since the folder was emptied.
// The next build keeps the names and removes what the last build wrote and
// it no longer writes; a Test, one of a single page too, removes the files
// of the pages deleted since.
//
// No record travels with the site: the Test folder keeps its own, the
// upload's lies beside the publish folder, and an export's in the per-user
// folder, one file for each export folder, by its path.  An export's record
// also notes the size and time of each file the export wrote, by which the
// folder is known again once it is moved or renamed.
class BuildRecord
{
public:
    // The record's name in a folder that keeps its own, and the name under
    // which earlier versions left an export's record in the export folder.
    // It starts with ".ht", which Apache and the servers that follow it
    // never serve.
    static constexpr char FileName[] = ".htlumbra-build";

    // The record kept in folder; an empty one when there is none or it
    // cannot be read.
    static BuildRecord read(const QString &folder);
    // False when it could not be written.
    bool write(const QString &folder) const;

    // The record of the exports into folder, from the per-user folder, or
    // from the export folder where an earlier version left it; else the
    // record of an export whose files folder holds as it wrote them.
    static BuildRecord readExport(const QString &folder);
    // Keeps this as the record of the exports into folder, in the per-user
    // folder; false when it could not be written.
    bool writeExport(const QString &folder) const;
    // Removes the record an earlier version left in an export folder: it
    // would go wherever the folder is sent.  False when one stays there.
    static bool removeFromExportFolder(const QString &folder);
    // The file in the per-user folder that keeps the record of folder.
    static QString exportRecordFile(const QString &folder);

    // Removes from folder each file of this record that written does not
    // list, and then each of its folders left empty: nothing the record does
    // not list.  The names that could not be removed.
    QStringList removeAllBut(const QString &folder, const QSet<QString> &written) const;

    QHash<QString, QString> names;
    QSet<QString> files;
    // By page key.
    QHash<QString, QSet<QString>> pageFiles;
};
