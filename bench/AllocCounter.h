// AllocCounter: counts heap allocations in the benchmark binary (its global operator new is
// replaced), so every benchmark can report allocations per iteration as the counter "allocs".
//
//   static void BM_X(benchmark::State& state) {
//     ... warm up ...
//     AllocScope allocs(state);        // counts from here to the end of the scope
//     for (auto _ : state) { ... }
//   }
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace lc::bench {

/// Allocations made by this process since it started.
uint64_t AllocationCount();
/// Starts or stops writing the call stack of each allocation (only with LANECAT_ALLOC_TRACE set).
void TraceAllocations(bool on);

class AllocScope {
 public:
  explicit AllocScope(benchmark::State& state) : state_(state), start_(AllocationCount()) {
    TraceAllocations(true);
  }
  ~AllocScope() {
    TraceAllocations(false);
    double n = static_cast<double>(AllocationCount() - start_);
    double iterations = state_.iterations() > 0 ? static_cast<double>(state_.iterations()) : 1.0;
    state_.counters["allocs"] = n / iterations;
  }

 private:
  benchmark::State& state_;
  uint64_t start_;
};

}  // namespace lc::bench
