/*
 * Writes figure and limit as two separate counters without comparing them, so a missed target does
 * not stop the benchmark.
 */
#include "target.hpp"

namespace bench_support {

void AtMost(benchmark::State& state, const std::string& name, double figure, double limit) {
  state.counters[name] = figure;
  state.counters[name + ".max"] = limit;
}

void AtLeast(benchmark::State& state, const std::string& name, double figure, double limit) {
  state.counters[name] = figure;
  state.counters[name + ".min"] = limit;
}

}  // namespace bench_support
