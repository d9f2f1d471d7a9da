// The engine's trigonometric functions against the C library's (glibc, loaded by name: the
// program's own names are the engine's): nanoseconds per call over arguments like the physics
// step's, and the ratio, which is to stay within 1.5.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "support/target.hpp"
#include "support/thread_time.hpp"

namespace {

// Calls between two clock readings; a batch this long spreads the cost of reading the clock
// thinly.
constexpr int kBatch = 4096;
constexpr double kLimit = 1.5;

void* CLibrary() {
  // Opened on first use and kept for the whole run. RTLD_LOCAL keeps the library's names from
  // resolving symbols for libraries loaded later.
  static void* handle = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "libm.so.6: %s\n", dlerror());
    std::abort();
  }
  return handle;
}

// F must match the C function's real signature, as the cast checks nothing. A missing symbol ends
// the program, there being no baseline without it.
template <class F>
F CLibraryFunction(const char* name) {
  void* f = dlsym(CLibrary(), name);
  if (!f) std::abort();
  return reinterpret_cast<F>(f);
}

// The fixed seed gives the same arguments on every run, and so the same ones to both sides.
std::vector<float> Arguments(float lo, float hi) {
  std::vector<float> out;
  unsigned state = 12345;
  for (int i = 0; i < kBatch; ++i) {
    state = state * 1664525u + 1013904223u;
    // Dropping the 8 low bits, the least random of such a generator, leaves 24, which a float
    // holds exactly. The first draw is 342300, or 0.0204 of the range: about -9.59 between -10 and
    // 10.
    out.push_back(lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24));
  }
  return out;
}

// Runs both over the same batch each iteration, on the thread's processor time (the machine is
// shared); manual time is ours.
void Compare(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& theirs) {
  double oursSeconds = 0, theirsSeconds = 0, calls = 0;
  for (auto _ : state) {
    const double t0 = bench_support::ThreadSeconds();
    ours();
    const double t1 = bench_support::ThreadSeconds();
    theirs();
    const double t2 = bench_support::ThreadSeconds();
    oursSeconds += t1 - t0;
    theirsSeconds += t2 - t1;
    calls += kBatch;
    // Only our half is reported as the iteration's time.
    state.SetIterationTime(t1 - t0);
  }
  state.counters["ours_ns"] = oursSeconds / calls * 1e9;
  state.counters["libc_ns"] = theirsSeconds / calls * 1e9;
  // A ratio of summed times: 5 ns against 4 ns per call gives 1.25, which passes.
  bench_support::AtMost(state, "ratio", oursSeconds / theirsSeconds, kLimit);
}

using Unary = float (*)(float);

void CompareUnary(benchmark::State& state, Unary ours, const char* name, float lo, float hi) {
  const std::vector<float> x = Arguments(lo, hi);
  const Unary theirs = CLibraryFunction<Unary>(name);
  // The returned lambda holds x by reference, so x must outlive Compare. Both sides are called
  // through a pointer, so that cost falls on both alike.
  auto run = [&x](Unary f) {
    return [&x, f] {
      float sum = 0;
      for (float v : x) sum += f(v);
      benchmark::DoNotOptimize(sum);
    };
  };
  Compare(state, run(ours), run(theirs));
}

void BM_Sinf(benchmark::State& state) { CompareUnary(state, &sinf, "sinf", -10, 10); }
void BM_Cosf(benchmark::State& state) { CompareUnary(state, &cosf, "cosf", -10, 10); }
// Stays inside ±π/2 (about 1.571), where the tangent has its poles.
void BM_Tanf(benchmark::State& state) { CompareUnary(state, &tanf, "tanf", -1.5f, 1.5f); }
// The arcsine is defined from -1 to 1 only; beyond that the result would be NaN.
void BM_Asinf(benchmark::State& state) { CompareUnary(state, &asinf, "asinf", -1, 1); }
void BM_Acosf(benchmark::State& state) { CompareUnary(state, &acosf, "acosf", -1, 1); }
void BM_Atanf(benchmark::State& state) { CompareUnary(state, &atanf, "atanf", -10, 10); }

void CompareSincosf(benchmark::State& state, float lo, float hi) {
  using Sincos = void (*)(float, float*, float*);
  const std::vector<float> x = Arguments(lo, hi);
  auto run = [&x](Sincos f) {
    return std::function<void()>([&x, f] {
      float sum = 0;
      for (float v : x) {
        float s, c;
        f(v, &s, &c);
        sum += s + c;
      }
      benchmark::DoNotOptimize(sum);
    });
  };
  Compare(state, run(&sincosf), run(CLibraryFunction<Sincos>("sincosf")));
}

void BM_Sincosf(benchmark::State& state) { CompareSincosf(state, -10, 10); }
// Half angles of the small turns a physics step makes.
void BM_SincosfSmallAngles(benchmark::State& state) { CompareSincosf(state, -0.5f, 0.5f); }

void BM_Atan2f(benchmark::State& state) {
  using Binary = float (*)(float, float);
  const std::vector<float> y = Arguments(-10, 10), x = Arguments(-7, 13);
  auto run = [&x, &y](Binary f) {
    return std::function<void()>([&x, &y, f] {
      float sum = 0;
      // Both arrays come from the same draws, so x[i] is about y[i] + 3. Reading x from its end
      // breaks that tie and spreads the pairs over more directions.
      for (int i = 0; i < kBatch; ++i) sum += f(y[static_cast<size_t>(i)], x[static_cast<size_t>(kBatch - 1 - i)]);
      benchmark::DoNotOptimize(sum);
    });
  };
  Compare(state, run(&atan2f), run(CLibraryFunction<Binary>("atan2f")));
}

}  // namespace

// UseManualTime is what makes the benchmark take the time Compare sets; without it both halves
// would count.
BENCHMARK(BM_Sinf)->UseManualTime();
BENCHMARK(BM_Cosf)->UseManualTime();
BENCHMARK(BM_Sincosf)->UseManualTime();
BENCHMARK(BM_SincosfSmallAngles)->UseManualTime();
BENCHMARK(BM_Tanf)->UseManualTime();
BENCHMARK(BM_Asinf)->UseManualTime();
BENCHMARK(BM_Acosf)->UseManualTime();
BENCHMARK(BM_Atanf)->UseManualTime();
BENCHMARK(BM_Atan2f)->UseManualTime();
