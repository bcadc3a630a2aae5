// FuzzSupport: what the libFuzzer harnesses share: the input as text, a quiet log, and a
// check that fails the run loudly (a property the loader must keep, not a crash it avoided).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace lc::fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

/// Once per process: the log stays silent, as a loader's error lines are expected here.
inline void Quiet() { Log::SetEcho(false); }

/// Stops the run with a report when a property the loader promises does not hold.
inline void Require(bool holds, const char* what, const std::string& detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace lc::fuzz
