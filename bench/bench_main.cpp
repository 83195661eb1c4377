// Runs the benchmarks, then prints each comparison of the suite as the ratio
// of two medians measured in this same run.
#include "bench/comparisons.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Records the median real time of each benchmark, keyed by its function name, and still prints the
// usual console table.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Only median aggregates are stored. A benchmark run without repetitions has no
            // median, so any comparison that uses it is skipped below.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // The time is in the benchmark's own unit, ms or µs, as the closing note says.
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-44s %12s %12s %8s %s\n", "comparison (medians, same run)", "measured", "baseline",
                "ratio", "target");
    for (const auto& c : studio::bench::comparisons()) {
        const auto m = reporter.medians.find(c.measured);
        const auto b = reporter.medians.find(c.baseline);
        // Skips a pair when either benchmark has no median, for example because a filter left it
        // out. It also skips a non-positive baseline, which would divide by zero in the default
        // ratio.
        if (m == reporter.medians.end() || b == reporter.medians.end() || b->second <= 0) {
            continue;
        }
        // Example: measured 30 ms over a baseline of 10 ms gives 3.00. Inverted, with measured 5
        // µs and baseline 60 µs, it gives 12.00, a speed-up.
        const double ratio = c.inverted ? b->second / m->second : m->second / b->second;
        std::printf("%-44s %12.1f %12.1f %8.2f %s\n", c.title, m->second, b->second, ratio, c.target);
    }
    std::printf(
        "(times in the unit of each benchmark above; ratio = measured/baseline unless the target says "
        "speed-up)\n");
    benchmark::Shutdown();
}
