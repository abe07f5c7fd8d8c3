#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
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

// Registers a benchmark timed in microseconds, with the "min" statistic that
// the reporter prefers when repetitions are asked for.
template <typename... Arguments>
void registerTimed(const std::string& name, Arguments&&... arguments)
{
    benchmark::RegisterBenchmark(name.c_str(), std::forward<Arguments>(arguments)...)
        ->Unit(benchmark::kMicrosecond)
        ->ComputeStatistics("min", fastest);
}

// Runs the registered benchmarks with the command line's flags, reporting to
// `reporter`. --help prints `about` before the flags. False for a flag that
// is not known, which the library has reported.
inline bool runBenchmarks(int argc, char** argv, const char* about, RatioReporter& reporter)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::printf("%s\n\n", about);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return false;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}
