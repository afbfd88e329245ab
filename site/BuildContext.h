#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// What one build of the web site shares: where it writes, what kind of
// build it is, what went wrong, and under which web name each source file
// was copied into the site.  Every copy into the site goes through it, so
// two different files never land on one name.
class BuildContext
{
public:
    enum class Kind { Test, Export, Upload };

    BuildContext(const QString &outputRoot, Kind kind);

    const QString &outputRoot() const { return m_outputRoot; }
    Kind kind() const { return m_kind; }
    bool isTest() const { return m_kind == Kind::Test; }

    // The absolute path of a "/"-separated name under the output root, or ""
    // when the name would reach outside it.
    QString outputPath(const QString &relative) const;

    // The web name of a source file in this build: GetWebFileName of it, with
    // a numeric suffix before the extension when another source file already
    // took that name.  The same source always gets the same name.
    QString webNameFor(const QString &sourcePath);

    // Copies a regular source file into folder (relative to the output root,
    // "" for the root) under its web name and returns the name as pages refer
    // to it ("images/logo.gif").  A failed copy is recorded and the name is
    // still returned, so the page keeps its reference.
    QString copyIntoSite(const QString &sourcePath, const QString &folder = QString());

    void addFailure(const QString &what) { m_failures.append(what); }
    const QStringList &failures() const { return m_failures; }
    bool failed() const { return !m_failures.isEmpty(); }

private:
    static QString sourceKey(const QString &sourcePath);
    QString freeWebName(const QString &webName) const;

    QString m_outputRoot;
    Kind m_kind;
    QStringList m_failures;
    QHash<QString, QString> m_webNameOfSource;
    QSet<QString> m_takenWebNames;
};
