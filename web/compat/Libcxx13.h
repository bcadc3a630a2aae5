// What C++20 code here uses and libc++ 13 (emscripten 3.1's) lacks: std::bit_cast, and float
// std::to_chars (SaveInfo falls back on its own when __cpp_lib_to_chars is not defined).
#pragma once
#include <version>

#if defined(__cplusplus) && !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
