#pragma once

#include <QString>

// What an installation run knows and has done: its folders (without a
// trailing "/"), the installer's own file name, the progress record of the
// archive being unpacked and whether something was left out.  The engine
// keeps it; the wizard reads it.
struct SetupState
{
    // The progress record of the archive being unpacked.
    struct ProgressRecord
    {
        QString ZipFile;
        QString FileName;
        qint32 Count = 0;
    };

    QString WinSysDir;
    QString SourceDir;
    QString DestDir;
    QString TempDir;
    // The installer's file name, which the uninstall command names in the system folder.
    QString SetupProgramName;
    // The entries of the archive being unpacked that the progress counts.
    qint32 EntryCount = 0;
    ProgressRecord ProgressState;
    // Something went wrong: the installation is not complete.
    bool failed = false;
};
