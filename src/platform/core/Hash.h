// Hash: a 64-bit FNV-1a digest for what must be recognised again byte for byte — the state of a
// run in recordings and determinism checks, the recipe behind a cached clip. Fast and stable
// across builds and machines; not for anything that needs resistance to deliberate collisions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace lc {

struct Fnv1a {
  uint64_t value = 1469598103934665603ull;

  void Bytes(const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  /// The object representation of `v` (a number or a plain struct without padding).
  template <class T>
  void Value(T v) {
    Bytes(&v, sizeof v);
  }
  /// Sixteen lower-case hex digits.
  std::string Hex() const {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value));
    return buf;
  }
};

}  // namespace lc
