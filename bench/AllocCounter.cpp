/*
 * Replaces the global operator new and delete with malloc and free, adding one to a shared atomic
 * counter per request before the memory is obtained. AllocationCount reads that counter, and
 * TraceAllocations sets the flag that makes Count also dump the call stack.
 */
#include "AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> gAllocations{0};
std::atomic<bool> gTracing{false};
// Kept per thread, so an operator new reached from within the dump is still counted but does not
// start another dump.
thread_local bool tInTrace = false;

// With LANECAT_ALLOC_TRACE set, every allocation inside an AllocScope writes its call stack to
// standard error (without allocating), to find what a non-zero "allocs" counter counts.
void Count() {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (!gTracing.load(std::memory_order_relaxed) || tInTrace) return;
  tInTrace = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  const char line[] = "allocation:\n";
  (void)!write(2, line, sizeof line - 1);
  backtrace_symbols_fd(frames, n, 2);
  tInTrace = false;
}
}  // namespace

namespace lc::bench {
uint64_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
void TraceAllocations(bool on) {
  static const bool wanted = std::getenv("LANECAT_ALLOC_TRACE") != nullptr;
  gTracing.store(on && wanted, std::memory_order_relaxed);
}
}  // namespace lc::bench

void* operator new(std::size_t size) {
  Count();
  // malloc(0) may return null, which would be thrown as bad_alloc here, so a zero size asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Count();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
  return ::operator new(size, t);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
