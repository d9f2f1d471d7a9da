#pragma once
// Speed and allocation targets that can fail. A benchmark records each figure it promises as a
// counter under its own name, with the limit beside it under "<name>.max" or "<name>.min";
// scripts/bench.sh reads both back from --benchmark_format=json and reports pass or miss.

#include <benchmark/benchmark.h>

#include <string>

namespace bench_support {

// `figure` must not exceed `limit`.
void AtMost(benchmark::State& state, const std::string& name, double figure, double limit);
// `figure` must reach at least `limit`.
void AtLeast(benchmark::State& state, const std::string& name, double figure, double limit);

}  // namespace bench_support
