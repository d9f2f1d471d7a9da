#pragma once

#include <cstdint>

namespace bench_support {

// Counts calls to global operator new while this program runs (see alloc_counter.cpp).
uint64_t AllocationCount();

}  // namespace bench_support
