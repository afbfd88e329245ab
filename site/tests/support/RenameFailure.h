#pragma once

#include <QString>

// Makes the system's rename() fail with an input/output error for one target
// path while it lives, so that a test can see what a save does when its last
// step, putting the new file in the old one's place, fails.  Every other
// rename goes through as ever.  The site tests' executable defines rename()
// itself for this (RenameFailure.cpp); Qt's file classes reach it there too.
class RenameFailureScope
{
public:
    explicit RenameFailureScope(const QString &target);
    ~RenameFailureScope();
    RenameFailureScope(const RenameFailureScope &) = delete;
    RenameFailureScope &operator=(const RenameFailureScope &) = delete;
};
