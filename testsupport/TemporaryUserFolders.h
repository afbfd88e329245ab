#pragma once

#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

// The per-user folders of a benchmark's run, for as long as this lives:
// what the program writes there (settings, logs, caches) goes into a
// temporary folder, never into the real user's.  Header only.
class TemporaryUserFolders
{
public:
    TemporaryUserFolders()
    {
        setenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toLocal8Bit().constData(), 1);
        setenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit().constData(), 1);
    }

    QString path() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
};
