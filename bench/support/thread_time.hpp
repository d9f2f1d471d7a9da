#pragma once
// The processor time the calling thread has used: unlike the wall clock, it leaves out the time
// other programs on a shared machine had the processor.

#include <ctime>

namespace bench_support {

inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench_support
