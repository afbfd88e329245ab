#pragma once

#include "AppFolders.h"
#include "ProcessRunner.h"
#include "SetupLog.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// Points HOME, the XDG folders and the installer's own folder at a fresh
// temporary folder for one test, and gives the old ones back afterwards.
class SetupSandbox
{
public:
    SetupSandbox()
        : m_names{"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_CURRENT_DESKTOP", "TMPDIR"}
    {
        for (const char *name : m_names)
            m_saved.append(qgetenv(name));
        qputenv("HOME", home().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home() + QStringLiteral("/.local/share")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home() + QStringLiteral("/.config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (home() + QStringLiteral("/.cache")).toLocal8Bit());
        qunsetenv("XDG_CURRENT_DESKTOP");
        // The installer's scratch folders, and the stale ones it removes, stay in the sandbox.
        qputenv("TMPDIR", tempFolder().toLocal8Bit());
        QDir().mkpath(tempFolder());
        QDir().mkpath(home());
        QDir().mkpath(setupFolder());
        AppFolders::setProgramFolder(setupFolder());
    }
    ~SetupSandbox()
    {
        AppFolders::setProgramFolder(QString());
        for (qsizetype i = 0; i < m_saved.size(); ++i) {
            if (m_saved[i].isNull())
                qunsetenv(m_names[i]);
            else
                qputenv(m_names[i], m_saved[i]);
        }
    }
    SetupSandbox(const SetupSandbox &) = delete;
    SetupSandbox &operator=(const SetupSandbox &) = delete;

    QString home() const { return m_folder.file(QStringLiteral("home")); }
    // The installer's folder: its log and licence text, and the archives.
    QString setupFolder() const { return m_folder.file(QStringLiteral("medium")); }
    QString dataHome() const { return home() + QStringLiteral("/.local/share"); }
    QString tempFolder() const { return m_folder.file(QStringLiteral("tmp")); }
    QString configHome() const { return home() + QStringLiteral("/.config"); }

private:
    TestFolder m_folder;
    std::vector<const char *> m_names;
    QList<QByteArray> m_saved;
};

// Every file and folder under root, relative, sorted (links listed, not followed).
inline QStringList TreeOf(const QString &root)
{
    QStringList found;
    const QDir base(root);
    const std::function<void(const QString &)> walk = [&](const QString &folder) {
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo &entry : entries) {
            found.append(base.relativeFilePath(entry.filePath()) + (entry.isDir() && !entry.isSymLink() ? "/" : ""));
            if (entry.isDir() && !entry.isSymLink())
                walk(entry.filePath());
        }
    };
    walk(root);
    found.sort();
    return found;
}

// The names zipinfo lists in an archive: what the archive really holds.
inline QStringList ZipInfoNames(const QString &archive)
{
    const ProcessRunner::Outcome outcome = ProcessRunner::run(QStringLiteral("zipinfo"), {QStringLiteral("-1"), archive});
    QStringList names = QString::fromUtf8(outcome.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return names;
}
