#include "benchmark_ratio.h"

#include <cstdio>
#include <map>
#include <vector>

namespace testing_support {
namespace {

struct Comparison {
    std::string label;
    std::string measured;
    std::string baseline;
    Clock clock;
};

std::vector<Comparison>& Comparisons() {
    static std::vector<Comparison> comparisons;
    return comparisons;
}

// The console's report, keeping each run's CPU and wall times by name.
class TimeKeeper : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            times_[{run.benchmark_name(), Clock::Cpu}] = run.GetAdjustedCPUTime();
            times_[{run.benchmark_name(), Clock::Wall}] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median of repeated runs, else the single run's time; 0 when it did not run.
    double TimeOf(const std::string& name, Clock clock) const {
        for (const std::string& key : {name + "_median", name}) {
            if (const auto found = times_.find({key, clock}); found != times_.end())
                return found->second;
        }
        return 0;
    }

private:
    std::map<std::pair<std::string, Clock>, double> times_;
};

}  // namespace

benchmark::internal::Benchmark* Measure(const std::string& name,
                                        std::function<void(benchmark::State&)> run) {
    return benchmark::RegisterBenchmark(name.c_str(), std::move(run))
        ->Unit(benchmark::kMicrosecond);
}

void Compare(const std::string& label, const std::string& measured, const std::string& baseline,
             Clock clock) {
    Comparisons().push_back({label, measured, baseline, clock});
}

int RunMeasurements(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeKeeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();
    std::printf("\n%-44s %12s\n", "operation against its baseline", "time ratio");
    for (const Comparison& comparison : Comparisons()) {
        const double measured = keeper.TimeOf(comparison.measured, comparison.clock);
        const double baseline = keeper.TimeOf(comparison.baseline, comparison.clock);
        if (measured > 0 && baseline > 0)
            std::printf("%-44s %12.2f\n", comparison.label.c_str(), measured / baseline);
    }
    return 0;
}

}  // namespace testing_support
