#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// What one build of the web site shares: where it writes, what kind of
// build it is, what went wrong, and under which web name each source file
// was copied into the site.  Every copy into the site goes through it, so
// two different files never land on one name.
class BuildContext
{
public:
    enum class Kind { Test, Export, Upload };

    BuildContext(const QString &outputRoot, Kind kind);

    // The context of the running build: the build installs its context with a
    // Scope for as long as it runs, and the styles, links and page objects
    // that write into the site find it here.  None outside a build.
    static BuildContext *current();
    // The running build's context; outside a build, fallback made as a test
    // build into the current folder (the caller keeps it for one call, so
    // nothing outlives that call).
    static BuildContext &currentOr(std::optional<BuildContext> &fallback);

    // Makes a context current for its lifetime and then puts back the one
    // that was current before.
    class Scope
    {
    public:
        explicit Scope(BuildContext &context);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        BuildContext *m_previous;
    };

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

    // Copies a regular source file to a name the site fixes itself
    // ("res/engine.js", "images/sub_menu.gif"); false, and the failure
    // recorded, when it could not.
    bool copyAs(const QString &sourcePath, const QString &relative);

    // Writes a generated text file (WriteFileFromString: Windows-1252, CR LF
    // added) under the output root.  A name reaching outside the root or a
    // failed write is recorded; false then.
    bool writeTextFile(const QString &relative, const QString &text);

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
