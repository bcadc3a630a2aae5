// Json: the JSON library used for templates, scenes, information assets and the save file,
// with readers for the engine's value types (vectors as arrays, colours as arrays or "#RRGGBB").
//
// Every loader reads its file through the same checked readers: text is parsed with a cap on
// size and nesting depth, and each value is converted with its type and range checked. A value
// that cannot be used throws `DataError` naming the field ("segments: expected a whole number"),
// which the loader turns into one error line naming the file as well. Nothing read from a file
// can abort the process or reach an unchecked conversion.
#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace lc {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

/// A value in a data file that cannot be used; the message starts with the field's name.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Deepest nesting of arrays and objects any data file may have. The deepest shipped file
/// nests well under half of it; deeper text is refused before it is parsed into a tree that
/// recursive code would walk.
inline constexpr int kMaxJsonDepth = 64;
/// Largest data file read as text (bytes).
inline constexpr size_t kMaxJsonBytes = 16u << 20;

/// Parses `text` as one JSON document within the caps above. False with the reason on failure.
/// `refuseDuplicateKeys`: an object naming a key twice is refused too (the parser would keep
/// the last one silently).
bool ParseJson(std::string_view text, json& out, std::string& error,
               bool refuseDuplicateKeys = false);
/// Reads and parses a whole JSON file; false with "path: reason" on failure.
bool ReadJsonFile(const std::string& path, json& out, std::string& error);

/// Turns whatever a loader threw into one line: DataError messages as they are, the JSON
/// library's own messages without their internal prefix.
std::string DescribeLoadError(const std::exception& e);

/// `j` as a T (bool, a whole or floating number type, std::string), with its type and range
/// checked; throws DataError("field: expected ...") otherwise. Floats must be finite.
template <class T>
T As(const json& j, std::string_view field);

/// As<T>, and within [lo, hi]; throws DataError("field: expected ... from lo to hi") otherwise.
template <class T>
T AsIn(const json& j, std::string_view field, T lo, T hi);

/// The member `key` of object `obj`; throws DataError("prefix.key: missing") when absent.
const json& Need(const json& obj, const char* key, std::string_view prefix = {});

/// The member `key` of object `obj` as a T, or `fallback` when `obj` has no such member.
template <class T>
T Opt(const json& obj, const char* key, T fallback, std::string_view prefix = {}) {
  if (!obj.is_object())
    throw DataError(std::string(prefix.empty() ? "value" : prefix) + ": expected an object");
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  return As<T>(*it, std::string(prefix) + (prefix.empty() ? "" : ".") + key);
}

/// Most entries a list in a data file may have unless its loader says otherwise: far above
/// any shipped list, low enough that a list repeated by mistake fails at once instead of
/// slowing every load to a halt.
inline constexpr size_t kMaxListEntries = 4096;

/// The member `key` of `obj` as an array (an empty one when absent); throws when it is there
/// but is not an array, or has more than `maxEntries` entries.
const json& OptArray(const json& obj, const char* key, std::string_view prefix = {},
                     size_t maxEntries = kMaxListEntries);

/// Reads [x, y] / [x, y, z] / [r, g, b(, a)] or "#RRGGBB(AA)"; missing components keep
/// `fallback`. Anything else (a non-number component, a value out of float range, more
/// components than the type has) throws DataError naming `field`.
glm::vec2 ReadVec2(const json& j, glm::vec2 fallback = {0, 0}, std::string_view field = "value");
glm::vec3 ReadVec3(const json& j, glm::vec3 fallback = {0, 0, 0}, std::string_view field = "value");
glm::vec4 ReadVec4(const json& j, glm::vec4 fallback = {0, 0, 0, 1},
                   std::string_view field = "value");
glm::vec4 ReadColor(const json& j, glm::vec4 fallback = {1, 1, 1, 1},
                    std::string_view field = "value");

// ---------------------------------------------------------------------------------------------

namespace json_detail {
[[noreturn]] void Fail(std::string_view field, const char* expected, const json& got);
}

template <class T>
T As(const json& j, std::string_view field) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) json_detail::Fail(field, "true or false", j);
    return j.get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) json_detail::Fail(field, "a string", j);
    return j.get<std::string>();
  } else if constexpr (std::is_integral_v<T>) {
    using L = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
      auto v = j.get<uint64_t>();
      if (v > static_cast<uint64_t>(L::max()))
        json_detail::Fail(field, "a smaller whole number", j);
      return static_cast<T>(v);
    }
    if (j.is_number_integer()) {
      auto v = j.get<int64_t>();
      if ((std::is_unsigned_v<T> && v < 0) ||
          (std::is_signed_v<T> &&
           (v < static_cast<int64_t>(L::min()) || v > static_cast<int64_t>(L::max()))))
        json_detail::Fail(field, "a whole number in range", j);
      return static_cast<T>(v);
    }
    if (j.is_number_float()) {
      double v = j.get<double>();
      // Written as 12.0: fine when whole and in range. The upper bound is compared as
      // L::max() + 1, which a double holds exactly (L::max() itself may round up past it).
      if (std::isfinite(v) && v == std::floor(v) && v >= static_cast<double>(L::min()) &&
          v < static_cast<double>(L::max() / 2 + 1) * 2.0)
        return static_cast<T>(v);
      json_detail::Fail(field, "a whole number in range", j);
    }
    json_detail::Fail(field, "a whole number", j);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) json_detail::Fail(field, "a number", j);
    double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > static_cast<double>(std::numeric_limits<T>::max()))
      json_detail::Fail(field, "a finite number in range", j);
    return static_cast<T>(v);
  } else {
    static_assert(sizeof(T) == 0, "As<T>: unsupported type");
  }
}

template <class T>
T AsIn(const json& j, std::string_view field, T lo, T hi) {
  T v = As<T>(j, field);
  if (v < lo || v > hi) {
    auto shown = [](T x) {
      if constexpr (std::is_floating_point_v<T>) {
        std::string s = std::to_string(x);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
      } else {
        return std::to_string(x);
      }
    };
    json_detail::Fail(field, ("a number from " + shown(lo) + " to " + shown(hi)).c_str(), j);
  }
  return v;
}

}  // namespace lc
