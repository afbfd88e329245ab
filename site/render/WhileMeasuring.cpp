/*
 * Keeps a chain of scopes for each thread, linked through m_outer, and runs the innermost one's
 * function on serve(). Scopes must end on the thread that made them, in reverse order, since each
 * destructor puts its outer scope back.
 */
#include "WhileMeasuring.h"

#include <utility>

namespace {

thread_local WhileMeasuring *innermost = nullptr;
thread_local bool serving = false;

// Marks the thread as serving until the call ends, however it ends.
class Serving
{
public:
    Serving() { serving = true; }
    ~Serving() { serving = false; }
    Serving(const Serving &) = delete;
    Serving &operator=(const Serving &) = delete;
};

} // namespace

WhileMeasuring::WhileMeasuring(Serve serve)
    : m_serve(std::move(serve))
    , m_outer(innermost)
{
    innermost = this;
}

WhileMeasuring::~WhileMeasuring()
{
    innermost = m_outer;
}

bool WhileMeasuring::serves()
{
    // An innermost scope with an empty function serves nothing, even if an outer one has something
    // to run.
    return innermost != nullptr && innermost->m_serve && !serving;
}

void WhileMeasuring::serve()
{
    if (!serves())
        return;
    // Marked before the call, so that a serve() from within it returns at once instead of
    // recursing.
    const Serving marked;
    innermost->m_serve();
}
