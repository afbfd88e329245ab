/*
 * While a RenameFailureScope holds a target path, this executable's rename() refuses that path
 * with EIO and passes other calls on to the C library.
 */
#include "RenameFailure.h"

#include <QFile>

#include <cerrno>
#include <dlfcn.h>
#include <string>

namespace {

std::string failingTarget;

} // namespace

RenameFailureScope::RenameFailureScope(const QString &target)
{
    failingTarget = QFile::encodeName(target).toStdString();
}

RenameFailureScope::~RenameFailureScope()
{
    failingTarget.clear();
}

// Stands in front of the C library's rename() for the whole executable.
extern "C" int rename(const char *from, const char *to) noexcept
{
    using SystemRename = int (*)(const char *, const char *);
    // RTLD_NEXT looks past this definition; finding this one again would make the call below
    // recurse without end.
    static const auto systemRename = reinterpret_cast<SystemRename>(dlsym(RTLD_NEXT, "rename"));
    if (!failingTarget.empty() && failingTarget == to) {
        errno = EIO;
        return -1;
    }
    return systemRename(from, to);
}
