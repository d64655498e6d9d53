// Benchmarks measured against baselines of the same run: the program registers its operations
// and their baselines, and after the runs the ratio of each pair is printed (the medians' when
// the runs are repeated).
#pragma once

#include <functional>
#include <string>

#include <benchmark/benchmark.h>

namespace testing_support {

// Registers a benchmark under `name`, timed in microseconds.
benchmark::internal::Benchmark* Measure(const std::string& name,
                                        std::function<void(benchmark::State&)> run);
// Which time a comparison takes: the CPU's (steady on a shared machine), or the wall clock's
// for work that waits, such as on the disk.
enum class Clock { Cpu, Wall };

// After the runs, prints how many times the baseline's time the measured run took.
void Compare(const std::string& label, const std::string& measured, const std::string& baseline,
             Clock clock = Clock::Cpu);
// Runs the benchmarks chosen on the command line, then prints the ratios.
int RunMeasurements(int argc, char** argv);

}  // namespace testing_support
