#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// What the last build into a folder left there, kept in the folder itself:
// the web name given to each source file (by BuildContext::sourceId, so
// that it names no file of the author's computer); for an export and a
// Test, every file the build wrote (a Test's, also what it kept of the last
// one's); for the Test folder, the files written for each page by the Tests
// since the folder was emptied.  The next build keeps the names and removes
// what the last build wrote and it no longer writes; a Test, one of a
// single page too, removes the files of the pages deleted since.
//
// The file's name starts with ".ht", which Apache and the servers that
// follow it never serve.
class BuildRecord
{
public:
    static constexpr char FileName[] = ".htlumbra-build";

    // The record in folder; an empty one when there is none or it cannot be
    // read.
    static BuildRecord read(const QString &folder);
    // False when it could not be written.
    bool write(const QString &folder) const;

    // Removes from folder each file of this record that written does not
    // list, and then each of its folders left empty: nothing the record does
    // not list.  The names that could not be removed.
    QStringList removeAllBut(const QString &folder, const QSet<QString> &written) const;

    QHash<QString, QString> names;
    QSet<QString> files;
    // By page key.
    QHash<QString, QSet<QString>> pageFiles;
};
