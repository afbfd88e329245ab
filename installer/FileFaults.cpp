/*
 * Keeps one rule for the whole process; check asks it, and scopes swap it in and out, so nested
 * scopes must end in the reverse order of their start.
 */
#include "FileFaults.h"

#include <cerrno>
#include <utility>

namespace {

FileFaults::Rule &currentRule()
{
    static FileFaults::Rule rule;
    return rule;
}

} // namespace

namespace FileFaults {

int check(const QString &path)
{
    if (!currentRule())
        return 0;
    const int error = currentRule()(path);
    if (error != 0)
        errno = error;
    return error;
}

} // namespace FileFaults

FileFaultScope::FileFaultScope(FileFaults::Rule rule)
    : m_previous(std::exchange(currentRule(), std::move(rule)))
{
}

FileFaultScope::~FileFaultScope()
{
    currentRule() = std::move(m_previous);
}
