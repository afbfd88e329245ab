#pragma once

#include "MeasuringMessages.h"

#include <QString>

#include <map>
#include <memory>

class BrowserMeasurer;
class DivMeasurer;

// The measuring process's side (lumbra-measurer): reads requests from its
// standard input and writes a reply for each to its standard output
// (MeasuringMessages), measuring each text with a DivMeasurer of the blank
// page asked for, in the folder asked for.  While it measures a text the
// process may use the processor time and the memory the request allows,
// and no more: the system ends it past the time (SIGXCPU), and refuses it
// memory past the rest (the reply then says so, and the process ends, its
// state no longer to be trusted).  Under AddressSanitizer, whose shadow
// memory takes terabytes of address space, memory is not limited.  It
// dumps no core.
class MeasuringService
{
public:
    MeasuringService();
    ~MeasuringService();
    MeasuringService(const MeasuringService &) = delete;
    MeasuringService &operator=(const MeasuringService &) = delete;

    // Serves requests from in until it closes; writes replies to out.  The
    // process's exit code: 0 when in closed, 1 on a broken message or once
    // memory ran out.
    [[nodiscard]] int serve(int in, int out);

private:
    [[nodiscard]] MeasuringMessages::Reply measuredTyped(const MeasuringMessages::Request &request);

    std::map<QString, std::unique_ptr<DivMeasurer>> m_measurers; // by blank page
    std::unique_ptr<BrowserMeasurer> m_browser;
};
