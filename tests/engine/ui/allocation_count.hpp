#pragma once

#include <cstdint>

namespace ui_testing {

// Heap allocations (calls of the global operator new) made on this thread since construction.
// This test program replaces operator new to count them (allocation_count.cpp).
class AllocationCount {
 public:
  AllocationCount();
  uint64_t made() const;

 private:
  uint64_t _start;
};

}  // namespace ui_testing
