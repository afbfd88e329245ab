#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "SiteNotice.h"
#include "WebFonts.h"

#include <optional>

class ImageSurface;
class QIODevice;

// What one build of the web site shares: where it writes, what kind of
// build it is, what went wrong, and under which web name each source file
// was copied into the site.  Every copy into the site goes through it, so
// two different files never land on one name; so does every picture the
// build loads from the author's disk, so that the record of a holder's last
// build (a Recorder) knows every file it took.
//
// What went wrong comes in two sorts.  A failure breaks the site itself (a
// page, "main.css", a script, "config.php", a program or model file could
// not be written) and makes the build return False.  A warning tells of a
// file the project refers to (the icon, the link cursor, a linked file...)
// that could not be copied or loaded, or of text that lost characters on
// the way into the site: the site works without it and the build goes on
// and returns True.  The build report lists both.
class BuildContext
{
public:
    enum class Kind { Test, Export, Upload };

    // What a warning is about.
    enum class WarningKind {
        Icon,           // the site's icon
        Cursor,         // the link style's cursor
        Bullet,         // the sub-menu column's bullet
        LinkedFile,     // a file a link opens
        IntroFile,      // the intro page's picture, animation, sound or flags
        ModelPicture,   // a picture of the custom model's areas
        ObjectFile,     // a file a page object shows
        ObjectContent,  // a page object whose content could not be built
        LostCharacters, // text Windows-1252 cannot hold, written as "?"
        TextPicture,    // a picture or object in a text that cannot be drawn
        TableColumns,   // columns of a table that do not fit its box, left out
        NoBrowserPlays, // a movie, video or sound in a format no current browser plays
        ManualOnlyLink, // a link (favourites, home page) current browsers leave to the visitor
        DeletedPage,    // a link to a page the site no longer holds
        TextHeight,     // a text too costly to lay out, given a height that holds it whole
        TextHeightInOneBrowser, // typed HTML measured by Chromium alone
        TypedRulesReachOut, // a typed style sheet that reaches outside its text's box
    };

    struct Warning
    {
        WarningKind kind;
        // The source file, or the written file for lost characters; for an
        // object's content, the object's page file.
        QString file;
        // Why: the system's error, the characters that were lost, or the
        // columns of a table that were left out.
        QString reason;
        // The page object concerned, as its page's key, "/" and its own key
        // ("pg002/2_01"); empty where no object is concerned.
        QString object = QString();

        bool operator==(const Warning &) const = default;
    };

    // What broke a site, as the build's report lists it: a file that could
    // not be written or what else stopped the build, and why in words where
    // that is known.
    struct Failure
    {
        QString what;
        QString cause = QString();

        bool operator==(const Failure &) const = default;
    };

    // Where a copy into the site went, and why it failed when it did.
    struct Copy
    {
        // The copy's name as pages refer to it ("images/logo.gif").
        QString relative;
        // The system's error ("53: File not found"), or nothing.
        std::optional<QString> error;
    };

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
    //
    // The build claims the name of every file the project refers to before it
    // builds anything, in one fixed order, so that the names depend on the
    // project alone and a build of some pages gives each file the name a
    // build of all of them gives it.
    //
    // Names an earlier build into the same folder gave (keepWebNames) stay
    // with their sources: no other source takes them, so adding, deleting or
    // moving pages never renames a file, and a build of one page never
    // writes a name another page shows under another source.
    QString webNameFor(const QString &sourcePath);
    // The names an earlier build into this folder gave, by sourceId.  Names
    // already taken (the site's own files) are not kept.
    void keepWebNames(const QHash<QString, QString> &nameOfSource);
    // The names to keep for the next build, by sourceId: those given in this
    // build and, with keepUnused, those kept from before that this build did
    // not use (a build of some pages leaves the others' names alone).
    QHash<QString, QString> webNamesToKeep(bool keepUnused) const;
    // What a source file is known by in the folder's record: a digest of its
    // path, so that the record names no file of the author's computer.
    static QString sourceId(const QString &sourcePath);
    // Every name under the output root the build wrote or asked the path of
    // (outputPath), "/"-separated.
    const QSet<QString> &writtenNames() const { return m_written; }
    // Notes a name written under the output root by other means.
    void noteWritten(const QString &relative) const;
    // The names written (as writtenNames) while each page was built, by
    // page key: the page's file and what its objects wrote.
    const QHash<QString, QSet<QString>> &writtenNamesByPage() const { return m_writtenByPage; }
    // How many times webNameFor answered so far, and its answers since an
    // earlier count: the names one part of the project claimed.
    qsizetype claimedCount() const { return m_namesGiven.size(); }
    QStringList claimedSince(qsizetype count) const { return m_namesGiven.mid(count); }

    // Copies a file the project refers to into folder (relative to the output
    // root, "" for the root) under its web name and returns the name as pages
    // refer to it ("images/logo.gif").  A failed copy is a warning of kind;
    // the name is returned all the same, so the page keeps its reference.
    QString copyIntoSite(const QString &sourcePath, const QString &folder, WarningKind kind);
    // The same copy, with no warning recorded: for the callers that report
    // a failed copy their own way.
    [[nodiscard]] Copy tryCopyIntoSite(const QString &sourcePath, const QString &folder);
    // How the pages use a picture copied into the site as it is: shown (a
    // flag, a background, the site's icon), or as the mouse pointer, whose
    // file may also be an animated cursor.
    enum class PictureUse { Shown, Pointer };
    // The same copy of a picture that goes into the pages as it is, judged
    // first by its header: a file that holds no picture, or one too large,
    // is not copied but told as a failed copy is.  Where it went, and why
    // the site lacks it where it does.
    Copy copyPictureIntoSite(const QString &sourcePath, const QString &folder, WarningKind kind,
                             PictureUse use = PictureUse::Shown);
    // The same under a name the site fixes ("favicon.ico"); false, and a
    // warning of kind, when the site lacks it.
    bool copyPictureAs(const QString &sourcePath, const QString &relative, WarningKind kind);
    // Loads a file the project refers to into surface (IPPLoadImage): false,
    // after a line in the error log, when it could not.  The file's bytes
    // are kept until the next picture is read, so that a copy of the same
    // file that follows (the picture copied as it is) reads it no second
    // time.
    bool loadPicture(ImageSurface &surface, const QString &sourcePath) const;
    // Whether a file the project refers to reads as a picture all through
    // (PictureReadError's number, 0 for a good one): read once in the build,
    // the answer kept for the rest of it, the bytes as loadPicture keeps
    // them.
    int pictureReadError(const QString &sourcePath) const;
    // Notes a file the project refers to that the build reads by other
    // means than the copies and loadPicture, which note theirs.
    void noteSourceFile(const QString &sourcePath) const;

    // Copies one of the site's own files (a program or model file) to a name
    // the site fixes ("res/engine.js"); false, and a failure, when it could
    // not.
    bool copyAs(const QString &sourcePath, const QString &relative);
    // Copies a file the project refers to under a name the site fixes
    // ("favicon.ico", "images/sub_menu.gif"); false, and a warning of kind,
    // when it could not.
    bool copyAs(const QString &sourcePath, const QString &relative, WarningKind kind);
    // The same copy under a fixed name, with nothing recorded: why it failed,
    // or nothing.  For the callers that report a failed copy their own way.
    [[nodiscard]] std::optional<QString> tryCopyAs(const QString &sourcePath, const QString &relative) const;

    // Writes a generated text file (WriteFileFromString: Windows-1252, CR LF
    // added) under the output root.  Pages, scripts and style sheets are
    // written in ASCII (GeneratedFileAsAscii), so that they read right
    // whatever charset a server announces.  A name reaching outside the root
    // or a failed write is a failure (false); characters the code page
    // cannot hold (left only in PHP code) are written as "?" and reported as
    // a warning.  The font families the text names are noted for the site's
    // web fonts.
    bool writeTextFile(const QString &relative, const QString &text);

    // The font families the texts written so far name.
    WebFonts &webFonts() { return m_webFonts; }

    // Why a NoBrowserPlays warning is given: a Flash movie, or a video or
    // sound of another format.
    static QString NoBrowserPlaysReason(bool flash);

    // The page object being built, as Warning::object names it: a warning
    // added meanwhile without an object of its own (a linked file's, say)
    // names this one, so that the report says on which page it is.
    class ObjectScope
    {
    public:
        ObjectScope(BuildContext *context, const QString &object);
        ~ObjectScope();
        ObjectScope(const ObjectScope &) = delete;
        ObjectScope &operator=(const ObjectScope &) = delete;

    private:
        BuildContext *m_context;
        QString m_previous;
    };

    // Whether the page being built lays its typed texts out in the
    // browsers as a whole (PageLayout): a text of typed HTML then leaves its
    // height to the page's measure.
    [[nodiscard]] bool typedTextsMeasuredByPage() const { return m_typedTextsMeasuredByPage; }
    void setTypedTextsMeasuredByPage(bool byPage) { m_typedTextsMeasuredByPage = byPage; }

    // The page being built, by its key: the names written meanwhile are
    // the page's (writtenNamesByPage).
    class PageScope
    {
    public:
        PageScope(BuildContext &context, const QString &pageKey);
        ~PageScope();
        PageScope(const PageScope &) = delete;
        PageScope &operator=(const PageScope &) = delete;

    private:
        BuildContext &m_context;
    };

    // What keeps the record of a holder's last build (HolderBuild): what
    // the build of one holder (a page object, the intro page) reports and,
    // in a Test, which files of the author's it takes and which names and
    // texts it writes in the Test folder.
    class Recorder
    {
    public:
        // A build starts; withFiles in a Test.
        virtual void Start(bool withFiles) = 0;
        // A warning the holder gives, also one given before in this build.
        virtual void AddRow(const Warning &row) = 0;
        // A file the holder copies, loads or notes, by its absolute path.
        virtual void AddFile(const QString &path) = 0;
        // A name the holder writes under the output root, "/"-separated.
        virtual void AddWritten(const QString &relative) = 0;
        // A text the holder writes there, for the font families it names.
        virtual void AddText(const QString &text) = 0;

    protected:
        ~Recorder() = default;
    };

    // Records into recorder while it lives.  Holders are built one at a
    // time: a recording started meanwhile records in its place until it
    // ends.
    class Recording
    {
    public:
        Recording(BuildContext &context, Recorder &recorder);
        ~Recording();
        Recording(const Recording &) = delete;
        Recording &operator=(const Recording &) = delete;

    private:
        BuildContext &m_context;
        Recorder *m_previous;
    };

    void addFailure(const QString &what) { m_failures.append(what); }
    // A warning already given is not given again: what the build writes
    // twice (a slide's link, on the slide shown and on its hidden copy) is
    // one thing to the person reading the report.
    void addWarning(WarningKind kind, const QString &file, const QString &reason = QString(),
                    const QString &object = QString());
    // A link, a form or a button that names a page the site no longer
    // holds: page by its name (Site::DeletedPageName where the holder keeps
    // only its key), what the visitor gets instead, and the holder where it
    // is no page object being built.
    void addDeletedPageWarning(const QString &page, const QString &instead, const QString &holder = QString());
    // What broke the site.
    const QStringList &failures() const { return m_failures; }
    // What the site does without.
    const QList<Warning> &warnings() const { return m_warnings; }
    bool failed() const { return !m_failures.isEmpty(); }
    // What the person is to be told once the build is over, in order.
    void addNotice(SiteNotice::Kind kind, const QString &text) { m_notices.append({kind, text}); }
    const SiteNotices &notices() const { return m_notices; }

private:
    static QString sourceKey(const QString &sourcePath);
    // Where a file the project refers to goes in folder, under its web name.
    QString relativeNameFor(const QString &sourcePath, const QString &folder);
    QString freeWebName(const QString &webName) const;
    bool nameTaken(const QString &webName) const;
    // The copy itself; the reason it failed, or nothing.  The file's bytes
    // come from content, a device open at their start, when given; else from
    // the picture last read, when it was this file; else from the file.
    std::optional<QString> copyFile(const QString &sourcePath, const QString &relative,
                                    QIODevice *content = nullptr) const;
    // The copy of a picture that goes into the pages as it is, judged first
    // by its header and copied from the file as the judgement left it: a
    // file that holds no picture, or one too large, is not copied, and why
    // is given as a failed copy's reason.  A file missing or unreadable is
    // told by the copy.
    std::optional<QString> copyJudgedPicture(const QString &sourcePath, const QString &relative, PictureUse use) const;

    QString m_outputRoot;
    Kind m_kind;
    QStringList m_failures;
    QList<Warning> m_warnings;
    SiteNotices m_notices;
    QHash<QString, QString> m_webNameOfSource;
    QSet<QString> m_takenWebNames;
    QStringList m_namesGiven;
    // Kept names by source id, and the ids holding them.
    QHash<QString, QString> m_keptNames;
    QHash<QString, QString> m_keptFor;
    QHash<QString, QString> m_givenById;
    mutable QSet<QString> m_written;
    mutable QHash<QString, QSet<QString>> m_writtenByPage;
    QString m_pageInBuild;
    bool m_typedTextsMeasuredByPage = false;
    QString m_objectInBuild;
    Recorder *m_recording = nullptr;
    WebFonts m_webFonts;
    // The picture file read last (its resolved path) and its bytes.
    mutable QString m_lastReadPath;
    mutable QByteArray m_lastReadBytes;
    // pictureReadError's answers, by resolved path.
    mutable QHash<QString, int> m_readErrors;
};
