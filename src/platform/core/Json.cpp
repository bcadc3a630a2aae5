/*
 * Builds a JSON tree from text under limits on size and nesting, then hands out members, lists,
 * vectors and colours from it with their shape checked. ReadJsonFile loads the text and passes it
 * to ParseJson, which drives CheckedBuilder and reports failure through its return value and the
 * error string. The readers further down work on a finished tree and throw DataError instead, so
 * their caller needs a try block and can use DescribeLoadError for the message.
 */
#include "platform/core/Json.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Files.h"

namespace lc {
namespace json_detail {

// A number is quoted by value and anything else only by its type name, so a huge string or object
// cannot flood the message: 1.5 reads "got 1.5", a list reads "got array".
void Fail(std::string_view field, const char* expected, const json& got) {
  std::string what = got.is_number() ? got.dump() : got.type_name();
  throw DataError(std::string(field) + ": expected " + expected + ", got " + what);
}

}  // namespace json_detail

namespace {

// Overwrites only the components the list has, so [0.5] over a fallback of (0, 0, 0, 1) gives
// (0.5, 0, 0, 1) and an empty list gives the fallback unchanged.
template <int N, class V>
V ReadArray(const json& j, V v, std::string_view field) {
  if (!j.is_array()) json_detail::Fail(field, "a list of numbers", j);
  if (j.size() > static_cast<size_t>(N))
    throw DataError(std::string(field) + ": expected at most " + std::to_string(N) +
                    " numbers, got " + std::to_string(j.size()));
  for (int i = 0; i < N && i < static_cast<int>(j.size()); ++i)
    v[i] = As<float>(j[i], std::string(field) + "[" + std::to_string(i) + "]");
  return v;
}

}  // namespace

namespace {

// The library's own tree builder, with the depth cap and the key check on top. A SAX handler
// stops at the first level too many, before a tree exists that destructors and copies would
// recurse over; the library's callback parser would do the same but rescans every array each
// time an element of it ends, which makes a list of 100k objects take minutes.
class CheckedBuilder : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  using Base = nlohmann::detail::json_sax_dom_parser<json>;
  // The true lets the base class throw on a syntax error, which ParseJson catches to report the
  // library's own message.
  CheckedBuilder(json& out, bool refuseDuplicateKeys)
      : Base(out, true), keysChecked_(refuseDuplicateKeys) {}

  // Deeper runs first so that a refused level adds nothing to the tree; returning false makes the
  // parser stop. end_object must undo both the count and the key set pushed here.
  bool start_object(std::size_t n) {
    if (!Deeper()) return false;
    if (keysChecked_) keys_.emplace_back();
    return Base::start_object(n);
  }
  bool end_object() {
    --depth_;
    if (keysChecked_) keys_.pop_back();
    return Base::end_object();
  }
  bool start_array(std::size_t n) { return Deeper() && Base::start_array(n); }
  bool end_array() {
    --depth_;
    return Base::end_array();
  }
  // The insert fails for a key already met in the innermost open object, so the same name in a
  // nested or sibling object is accepted.
  bool key(std::string& k) {
    if (keysChecked_ && !keys_.back().insert(k).second) {
      duplicate_ = k;
      return false;
    }
    return Base::key(k);
  }

  bool tooDeep() const { return tooDeep_; }
  const std::string& duplicate() const { return duplicate_; }

 private:
  bool Deeper() {
    if (++depth_ < kMaxJsonDepth) return true;
    tooDeep_ = true;
    return false;
  }
  bool keysChecked_;
  int depth_ = 0;
  bool tooDeep_ = false;
  std::string duplicate_;
  std::vector<std::set<std::string>> keys_;  // the keys met so far in each open object
};

}  // namespace

bool ParseJson(std::string_view text, json& out, std::string& error, bool refuseDuplicateKeys) {
  if (text.size() > kMaxJsonBytes) {
    error = "larger than " + std::to_string(kMaxJsonBytes >> 20) + " MiB";
    return false;
  }
  try {
    json parsed;
    CheckedBuilder builder(parsed, refuseDuplicateKeys);
    const bool whole = json::sax_parse(text.begin(), text.end(), &builder);
    // Both refusals also make sax_parse return false, so they are told apart before the general
    // message for an unfinished parse.
    if (builder.tooDeep()) {
      error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      return false;
    }
    if (!builder.duplicate().empty()) {
      error = "the key \"" + builder.duplicate().substr(0, 100) + "\" is given twice in one object";
      return false;
    }
    if (!whole) {
      error = "not a JSON document";
      return false;
    }
    // Reached only on success, so out keeps its old content after a failure.
    out = std::move(parsed);
  } catch (const std::exception& e) {
    error = DescribeLoadError(e);
    return false;
  }
  return true;
}

bool ReadJsonFile(const std::string& path, json& out, std::string& error) {
  std::string text;
  if (!Files::ReadAllText(path, text, error)) return false;
  if (!ParseJson(text, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

std::string DescribeLoadError(const std::exception& e) {
  std::string what = e.what();
  // "[json.exception.type_error.302] type must be ..." reads better without its tag.
  if (what.rfind("[json.exception.", 0) == 0) {
    size_t close = what.find("] ");
    if (close != std::string::npos) what = what.substr(close + 2);
  }
  return what;
}

const json& Need(const json& obj, const char* key, std::string_view prefix) {
  if (!obj.is_object()) json_detail::Fail(prefix.empty() ? "value" : prefix, "an object", obj);
  auto it = obj.find(key);
  if (it == obj.end())
    throw DataError(std::string(prefix) + (prefix.empty() ? "" : ".") + key + ": missing");
  return *it;
}

const json& OptArray(const json& obj, const char* key, std::string_view prefix, size_t maxEntries) {
  // Static because a reference to it is returned and must outlive the call. A member that is
  // present but null does not count as absent and fails the list check below.
  static const json empty = json::array();
  if (!obj.is_object()) json_detail::Fail(prefix.empty() ? "value" : prefix, "an object", obj);
  auto it = obj.find(key);
  if (it == obj.end()) return empty;
  const std::string field = std::string(prefix) + (prefix.empty() ? "" : ".") + key;
  if (!it->is_array()) json_detail::Fail(field, "a list", *it);
  if (it->size() > maxEntries)
    throw DataError(field + ": more than " + std::to_string(maxEntries) + " entries (" +
                    std::to_string(it->size()) + ")");
  return *it;
}

glm::vec2 ReadVec2(const json& j, glm::vec2 fallback, std::string_view field) {
  return ReadArray<2>(j, fallback, field);
}
glm::vec3 ReadVec3(const json& j, glm::vec3 fallback, std::string_view field) {
  return ReadArray<3>(j, fallback, field);
}
glm::vec4 ReadVec4(const json& j, glm::vec4 fallback, std::string_view field) {
  return ReadArray<4>(j, fallback, field);
}

glm::vec4 ReadColor(const json& j, glm::vec4 fallback, std::string_view field) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    bool hex = (s.size() == 6 || s.size() == 8) &&
               s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    if (!hex) json_detail::Fail(field, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", j);
    unsigned long v = std::strtoul(s.c_str(), nullptr, 16);
    // Six digits get an opaque alpha, whatever the fallback's is: "#FF8000" becomes 0xFF8000FF,
    // which unpacks to about (1, 0.502, 0, 1).
    if (s.size() == 6) v = (v << 8) | 0xff;
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
            (v & 0xff) / 255.0f};
  }
  return ReadArray<4>(j, fallback, field);
}

}  // namespace lc
