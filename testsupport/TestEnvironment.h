#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh temporary folder for one test, removed with it.
class TestFolder
{
public:
    TestFolder();
    QString path() const { return m_dir.path(); }
    // Absolute path of a name inside the folder.
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Writes bytes to a name inside the folder (creating sub-folders) and returns its path.
    QString write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

// The error log (QxError.log in the user folder) as the program wrote it, in
// Windows-1252; "" when there is none.
QString ErrorLogText();
