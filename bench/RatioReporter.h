#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

// Keeps the console output and remembers each run's processor time per
// iteration, for a summary of ratios printed after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> secondsPerIteration;

    // Processor time, which a busy machine disturbs less than wall time; with
    // --benchmark_repetitions the fastest repetition, the one least disturbed
    // by other work.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.iterations <= 0) {
                continue;
            }
            const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
                secondsPerIteration[run.run_name.str()] = seconds;
                haveMinimum.insert(run.run_name.str());
            } else if (run.run_type == Run::RT_Iteration && haveMinimum.count(run.run_name.str()) == 0) {
                secondsPerIteration[run.run_name.str()] = seconds;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration of a run, or 0 when it was filtered out.
    double seconds(const std::string& name) const
    {
        const auto found = secondsPerIteration.find(name);
        return found == secondsPerIteration.end() ? 0.0 : found->second;
    }

private:
    std::set<std::string> haveMinimum;
};

// The "min" statistic over repetitions.
inline double fastest(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}
