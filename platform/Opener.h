#pragma once

#include <QUrl>

#include <functional>

// Opening a file, a web address or a mail address with the program that the
// desktop associates with it.  The target always travels as one URL, never
// as a command line, so nothing in it (blanks, quotes, "$(...)", ";") is ever
// read by a shell.  Tests install a recording opener.
class Opener
{
public:
    // Called on the user-interface thread when what open() started ends in
    // failure after open() has returned: the desktop's launcher found no
    // program for the target, or the program it started could not run.
    using LateFailure = std::function<void()>;

    virtual ~Opener() = default;

    // Whether the associated program could be started.  A failure that shows
    // only later is reported through lateFailure (when given).
    [[nodiscard]] virtual bool open(const QUrl &url, LateFailure lateFailure = {}) = 0;

    // The opener in use: the desktop's unless one was installed (the desktop
    // opener's own source holds this default).
    static Opener &current();
    // Installs an opener (the caller keeps it alive); nullptr restores the default.
    static void install(Opener *opener);
    static Opener *installed();
};

// Installs an opener for the lifetime of the scope, then gives back the one
// it replaced.
class OpenerScope
{
public:
    explicit OpenerScope(Opener &opener) : m_previous(Opener::installed()) { Opener::install(&opener); }
    ~OpenerScope() { Opener::install(m_previous); }
    OpenerScope(const OpenerScope &) = delete;
    OpenerScope &operator=(const OpenerScope &) = delete;

private:
    Opener *m_previous;
};
