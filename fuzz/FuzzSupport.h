// FuzzSupport: what the libFuzzer harnesses share: the input as text or as a JSON document, a
// quiet log, and a check that fails the run loudly (a property the loader must keep, not a crash
// it avoided).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace lc::fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

/// The input as a JSON document; false (nothing to load) when it is not JSON at all.
inline bool Document(const uint8_t* data, size_t size, json& doc) {
  std::string error;
  return ParseJson(Text(data, size), doc, error);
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
