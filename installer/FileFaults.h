#pragma once

#include <QString>
#include <functional>

// A seam in front of every change the installer makes to the disk (a file
// written, a folder made, a file removed): the tests put a rule there that
// makes chosen paths fail with a system error number (a full disk, a folder
// that cannot be written) or that stops the program at a chosen point, as a
// crash would.  Without a rule nothing ever fails here.
namespace FileFaults {

// The rule: the errno value to fail path with, 0 to go on.  It may throw.
using Rule = std::function<int(const QString &path)>;

// What the rule says of path: 0 (go on), or the errno value to fail with,
// which is also left in errno.
int check(const QString &path);

} // namespace FileFaults

// Puts a rule in place for the lifetime of the scope, then gives back the one
// it replaced.
class FileFaultScope
{
public:
    explicit FileFaultScope(FileFaults::Rule rule);
    ~FileFaultScope();
    FileFaultScope(const FileFaultScope &) = delete;
    FileFaultScope &operator=(const FileFaultScope &) = delete;

private:
    FileFaults::Rule m_previous;
};
