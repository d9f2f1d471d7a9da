#pragma once

#include <cstdint>

namespace bench_support {

// Counts calls to global operator new while this program runs (see alloc_counter.cpp).
uint64_t AllocationCount();
// While on, and when PLUXO_ALLOC_TRACE names a file, appends each allocation's call stack to it.
void TraceAllocations(bool on);
void TraceMark(const char* text);

}  // namespace bench_support
