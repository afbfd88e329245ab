#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The usual console report, keeping besides it the fastest real time (in
// seconds) of each benchmark, so that a benchmark compared with a peer can
// print both figures and their ratio after the run.  Header only.
class FastestRunReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const double time = run.real_accumulated_time / double(run.iterations);
            const std::string name = run.run_name.function_name;
            if (!seconds.count(name) || time < seconds[name])
                seconds[name] = time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};
