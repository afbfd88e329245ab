#pragma once

#include <functional>

// What a thread does while the measuring process (MeasuringProcess) lays
// out a text for it: the build, on the interface thread, lets the
// program's windows live as it does between its steps (BuildPulse), so
// that a text the process takes seconds over neither freezes the progress
// window nor leaves its old picture where it was dragged.  A scope: it
// holds for the thread that makes it, until it ends; without one a thread
// only waits.
class WhileMeasuring
{
public:
    using Serve = std::function<void()>;

    explicit WhileMeasuring(Serve serve);
    ~WhileMeasuring();
    WhileMeasuring(const WhileMeasuring &) = delete;
    WhileMeasuring &operator=(const WhileMeasuring &) = delete;

    // Whether this thread has something to serve while it waits: a scope
    // holds, and the thread is not serving already (a measure asked from
    // within what it serves only waits).
    [[nodiscard]] static bool serves();
    // Serves it once, when serves() says so.
    static void serve();

private:
    Serve m_serve;
    WhileMeasuring *m_outer;
};
