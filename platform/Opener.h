#pragma once

#include <QUrl>

// Opening a file, a web address or a mail address with the program that the
// desktop associates with it.  The target always travels as one URL, never
// as a command line, so nothing in it (blanks, quotes, "$(...)", ";") is ever
// read by a shell.  Tests install a recording opener.
class Opener
{
public:
    virtual ~Opener() = default;

    // Whether the associated program could be started.
    [[nodiscard]] virtual bool open(const QUrl &url) = 0;

    // The opener in use: the desktop's unless one was installed.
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
