/*
 * Replaces the program's global operator new and delete with versions built on malloc and free,
 * where new adds one to a shared counter. While tracing is on, new also writes its call stack to a
 * file that the first traced allocation opens.
 */
#include "alloc_counter.hpp"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<bool> g_tracing{false};
int g_traceFile = -2;  // -2: not opened yet, -1: no trace asked for
// Per thread: backtrace may itself allocate, and without this flag that allocation would enter
// TraceOne again.
thread_local bool t_inTrace = false;

void TraceOne() {
  if (g_traceFile == -2) {
    const char* path = std::getenv("PLUXO_ALLOC_TRACE");
    g_traceFile = path ? ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
  }
  if (g_traceFile < 0) return;
  void* frames[24];
  const int n = ::backtrace(frames, 24);
  ::backtrace_symbols_fd(frames, n, g_traceFile);
  (void)!::write(g_traceFile, "--\n", 3);
}
}  // namespace

namespace bench_support {
uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
void TraceAllocations(bool on) { g_tracing.store(on); }
void TraceMark(const char* text) {
  if (g_traceFile >= 0) {
    (void)!::write(g_traceFile, text, __builtin_strlen(text));
  }
}
}  // namespace bench_support

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_tracing.load(std::memory_order_relaxed) && !t_inTrace) {
    t_inTrace = true;
    TraceOne();
    t_inTrace = false;
  }
  // malloc(0) may return null, which would end in bad_alloc here, so a request for zero bytes
  // takes one.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
