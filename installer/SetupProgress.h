#pragma once

#include <QString>

// What the installer's engine shows while it installs; the wizard shows it.
class SetupProgress
{
public:
    virtual ~SetupProgress() = default;

    // The installing page, with every button held while files are written.
    virtual void showInstalling() = 0;
    // The status line (kept when text is empty) and the bar's percentage.
    virtual void ShowProgress(const QString &statusText, int percent) = 0;
    // A progress report of the archive being unpacked: the current entry's
    // percentage, the archive's and the entry's names.
    virtual void Progress(int percent, const QString &archiveName, const QString &entryName) = 0;
    // The name of the file being written; "" once the files are in place.
    virtual void setFileCaption(const QString &caption) = 0;
};
