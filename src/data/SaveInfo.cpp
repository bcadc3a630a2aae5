#include "data/SaveInfo.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace {

// A string the code set from elsewhere is written with bad bytes replaced, never refused.
constexpr auto kReplaceBadUtf8 = lc::ordered_json::error_handler_t::replace;

// JSON text of a float: the shortest decimal that reads back to the same 32-bit float. Zero is
// "0" whatever its sign, since JSON reads "-0" back as the integer 0.
void AppendFloat(std::string& out, float value) {
  if (value == 0) value = 0;
  char buf[32];
#if defined(__cpp_lib_to_chars)
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, result.ptr);
#else
  // A C++ library without float to_chars (the browser build's): the same text by hand. The
  // fewest significant digits that read back, then fixed or scientific notation, whichever is
  // shorter (fixed on a tie), as to_chars writes them.
  int digits = 1;
  for (; digits < 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, double(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  char scientific[32];
  std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, double(value));
  const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
  std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exponent), double(value));
  out += std::strlen(buf) <= std::strlen(scientific) ? buf : scientific;
#endif
}

// Pretty-prints like nlohmann's dump(4), except that floats go through AppendFloat (every float
// of the record is a 32-bit one, held exactly in the JSON's double).
void Dump(const lc::ordered_json& j, int depth, std::string& out) {
  // Members sit one level deeper than the bracket that closes them: at depth 0 they get 4 spaces
  // and the closing brace none, at depth 1 they get 8 and 4.
  const std::string indent(static_cast<size_t>(depth + 1) * 4, ' ');
  const std::string closing(static_cast<size_t>(depth) * 4, ' ');
  if (j.is_object()) {
    if (j.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      out += indent;
      // Wrapping the key in a JSON value lets the library add the quotes and escapes.
      out += lc::ordered_json(it.key()).dump(-1, ' ', false, kReplaceBadUtf8);
      out += ": ";
      Dump(it.value(), depth + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += closing + "}";
  } else if (j.is_array()) {
    if (j.empty()) {
      out += "[]";
      return;
    }
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      out += indent;
      Dump(j[i], depth + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += closing + "]";
  } else if (j.is_number_float()) {
    // Narrowing back to float is what keeps the text short: 0.1f held as a double would print as
    // 0.10000000149011612, while the float prints as 0.1.
    AppendFloat(out, static_cast<float>(j.get<double>()));
  } else {
    out += j.dump(-1, ' ', false, kReplaceBadUtf8);
  }
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

void Unlock(std::vector<std::string>& list, const std::string& id) {
  // Keeps the list free of duplicates; an id already owned leaves it unchanged.
  if (Contains(list, id)) {
    lc::Log::Error("皮肤已拥有，不再解锁:" + id);
    return;
  }
  list.push_back(id);
  lc::Log::Info("解锁皮肤:" + id);
}

int Status(const std::vector<std::string>& owned, const std::string& selected,
           const std::string& id) {
  // Ownership is tested first, so an id that is selected but not owned still gives 0.
  if (!Contains(owned, id)) return 0;
  return id == selected ? 2 : 1;
}

// Ranges of the stored numbers: what the game can show and use. A value outside them (or not a
// finite number at all) is replaced by the field's default when read and when written.
struct FloatField {
  const char* key;
  float SaveInfo::*field;
  float lo, hi;
};
constexpr float kMaxFloat = std::numeric_limits<float>::max();
// ToJson and FromJson both loop over this table for range checks, and FromJson reads floats only
// through it. A new float field needs a row here and its own assignment in ToJson, under the same
// key. Both bounds are inclusive.
constexpr FloatField kFloatFields[] = {
    {"Money", &SaveInfo::Money, 0, kMaxFloat},
    {"bestScore", &SaveInfo::bestScore, 0, kMaxFloat},
    {"fieldOfView", &SaveInfo::fieldOfView, 1, 179},
    {"orthographicSize", &SaveInfo::orthographicSize, 0.1f, 1000},
    {"minOrthographicSize", &SaveInfo::minOrthographicSize, 0.1f, 1000},
    {"maxOrthographicSize", &SaveInfo::maxOrthographicSize, 0.1f, 1000},
    {"minPerspectiveSize", &SaveInfo::minPerspectiveSize, 1, 179},
    {"maxPerspectiveSize", &SaveInfo::maxPerspectiveSize, 1, 179},
};

// The finite test turns away NaN and the infinities before the bounds are compared.
bool InRange(float v, const FloatField& f) { return std::isfinite(v) && v >= f.lo && v <= f.hi; }
bool ValidPlayTimes(int32_t v) { return v >= 0; }
// Accepts just the two values that the field's declaration describes, so 2 is refused although it
// lies between them.
bool ValidOrientation(int32_t v) { return v == 1 || v == 3; }
bool ValidLanguage(int32_t v) { return v == 0 || v == 1; }

std::string Text(float v) {
  std::string out;
  AppendFloat(out, v);
  return out;
}

// One error line for a stored value the record cannot use: the file, the field, why, and the
// default that takes its place.
void Replaced(const std::string& file, const std::string& key, const std::string& why,
              const std::string& fallback, const char* how) {
  lc::Log::Error(file + ": " + key + ": " + why + "; the default " + fallback + how);
}

// The readers below take one value of the file into a field, or say why it cannot be one.

std::string ReadFloat(const lc::json& v, const FloatField& f, float& out) {
  // An empty result means that out was set. With any other result out is untouched, and the caller
  // goes on using the default it already holds.
  if (!v.is_number()) return "expected a number, got " + std::string(v.type_name());
  double d = v.get<double>();
  // Checked as a double first: converting one beyond the float range is undefined.
  if (!(std::fabs(d) <= kMaxFloat) || !InRange(static_cast<float>(d), f))
    return v.dump() + " is outside " + Text(f.lo) + " to " + Text(f.hi);
  // The range was tested on the converted float, not on the double. The lower bound 0.1f is
  // slightly more than the double 0.1, so a stored 0.1 would fail against it without the
  // conversion.
  out = static_cast<float>(d);
  return {};
}

std::string ReadInt(const lc::json& v, int64_t lo, int64_t hi, int64_t& out) {
  if (!v.is_number()) return "expected a whole number, got " + std::string(v.type_name());
  // The parser holds a whole number without a minus sign as unsigned, and is_number_integer is
  // true for it as well, so this case must come first. Comparing with hi before the conversion
  // keeps a value above the int64_t range from wrapping to a negative one.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(hi)) return v.dump() + " is above " + std::to_string(hi);
    out = static_cast<int64_t>(u);
  } else if (v.is_number_integer()) {
    out = v.get<int64_t>();
  } else {
    // A number written with a fraction or an exponent arrives as a double: 3.0 is taken as 3, 3.5
    // is refused. The range test precedes the cast because converting a double that int64_t cannot
    // hold is undefined.
    double d = v.get<double>();
    if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi)))
      return v.dump() + " is outside " + std::to_string(lo) + " to " + std::to_string(hi);
    if (std::floor(d) != d) return v.dump() + " is not a whole number";
    out = static_cast<int64_t>(d);
  }
  // Still needed for the lower bound of unsigned values and for both bounds of signed ones. Here
  // out may already hold the refused number, so callers must look at the returned text first.
  if (out < lo || out > hi)
    return v.dump() + " is outside " + std::to_string(lo) + " to " + std::to_string(hi);
  return {};
}

// Moves single keys of a parsed object into fields that already hold their defaults. A missing key
// returns silently; an unusable value logs a line quoting the field's present content, which is
// the default that stays. It keeps references only, so the JSON value and the file name must
// outlive it.
class Reader {
 public:
  Reader(const lc::json& j, const std::string& file) : j_(j), file_(file) {}

  void String(const char* key, std::string& field) {
    const lc::json* v = Find(key);
    if (!v) return;
    if (v->is_string())
      field = v->get<std::string>();
    else
      Replaced(file_, key, "expected a string, got " + std::string(v->type_name()),
               lc::json(field).dump(), " is used");
  }

  // Keeps the entries that are strings; the others are left out, with one line for them all.
  void StringList(const char* key, std::vector<std::string>& field) {
    const lc::json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) {
      Replaced(file_, key, "expected a list of strings, got " + std::string(v->type_name()),
               lc::json(field).dump(), " is used");
      return;
    }
    // Collected apart from the field, so the default entries are replaced and not added to. An
    // empty array therefore gives an empty list, and ["Cat000", 5] gives one entry and a count of
    // one dropped.
    std::vector<std::string> list;
    size_t dropped = 0;
    for (const lc::json& e : *v) {
      if (e.is_string())
        list.push_back(e.get<std::string>());
      else
        ++dropped;
    }
    if (dropped > 0)
      lc::Log::Error(file_ + ": " + key + ": " + std::to_string(dropped) +
                     " entries that are not strings are left out");
    field = std::move(list);
  }

  void Bool(const char* key, bool& field) {
    const lc::json* v = Find(key);
    if (!v) return;
    if (v->is_boolean())
      field = v->get<bool>();
    else
      Replaced(file_, key, "expected true or false, got " + v->dump(), field ? "true" : "false",
               " is used");
  }

  void Float(const FloatField& f, SaveInfo& r) {
    const lc::json* v = Find(f.key);
    if (!v) return;
    // ReadFloat writes the field only on success, so the line below can print it as the fallback.
    std::string why = ReadFloat(*v, f, r.*f.field);
    if (!why.empty()) Replaced(file_, f.key, why, Text(r.*f.field), " is used");
  }

  // A count beyond what the field holds stays at the largest it can (one line says so).
  void Count(const char* key, int32_t& field) {
    const lc::json* v = Find(key);
    if (!v) return;
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Covers counts stored as doubles, such as 3e9, and the next branch those stored as whole
    // numbers, such as 3000000000; both become 2147483647. The rest goes to Int, where -1, 2.5 or
    // a string leaves the default in place.
    if (v->is_number() && !v->is_number_integer() && v->get<double>() > kMax) {
      field = kMax;
    } else if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(kMax)) {
      field = kMax;
    } else {
      Int(key, field, ValidPlayTimes);
      return;
    }
    lc::Log::Error(file_ + ": " + key + ": " + v->dump() + " is more than a count holds; " +
                   std::to_string(kMax) + " is used");
  }

  template <class Valid>
  void Int(const char* key, int32_t& field, Valid valid) {
    const lc::json* v = Find(key);
    if (!v) return;
    int64_t value = 0;
    // ReadInt confines the value to 32 bits, so the casts below lose nothing; valid then narrows
    // it to what the field allows, and runs only if the first check passed.
    std::string why = ReadInt(*v, std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::max(), value);
    if (why.empty() && !valid(static_cast<int32_t>(value))) why = v->dump() + " is not allowed";
    if (why.empty())
      field = static_cast<int32_t>(value);
    else
      Replaced(file_, key, why, std::to_string(field), " is used");
  }

 private:
  const lc::json* Find(const char* key) const {
    // Returns a pointer into the document, not a copy. FromJson has already made sure that the
    // document is an object.
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }
  const lc::json& j_;
  const std::string& file_;
};

// The two ends of a setting's range: a lower end above the upper one makes both the defaults.
void CheckEnds(SaveInfo& r, float SaveInfo::*lo, float SaveInfo::*hi, const char* loKey,
               const char* hiKey, const std::string& file, const char* how) {
  // Equal ends are accepted. A lone stored end can also clash with the other's default:
  // minOrthographicSize 20 with no maximum in the file meets 18, so the pair goes back to 10 and
  // 18. Run it after the range checks, since a NaN would make the comparison false.
  if (r.*lo <= r.*hi) return;
  const SaveInfo defaults;
  lc::Log::Error(file + ": " + loKey + ", " + hiKey + ": " + Text(r.*lo) + " is above " +
                 Text(r.*hi) + "; the defaults " + Text(defaults.*lo) + " and " +
                 Text(defaults.*hi) + how);
  r.*lo = defaults.*lo;
  r.*hi = defaults.*hi;
}

void CheckAllEnds(SaveInfo& r, const std::string& file, const char* how) {
  CheckEnds(r, &SaveInfo::minOrthographicSize, &SaveInfo::maxOrthographicSize,
            "minOrthographicSize", "maxOrthographicSize", file, how);
  CheckEnds(r, &SaveInfo::minPerspectiveSize, &SaveInfo::maxPerspectiveSize, "minPerspectiveSize",
            "maxPerspectiveSize", file, how);
}

// A value the JSON parser cannot take although the text around it is sound: a number beyond
// any double (1e400) or a bare NaN or Infinity (written by other JSON writers). Each becomes
// null, so that its field alone falls back to its default; returns the literals replaced.
// Strings are skipped whole (their escapes included); nothing else is touched.
std::vector<std::string> NullDamagedLiterals(std::string& text) {
  std::vector<std::string> replaced;
  std::string out;
  out.reserve(text.size());
  auto word = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  };
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      size_t j = i + 1;
      while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
      j = std::min(j + 1, text.size());
      out.append(text, i, j - i);
      i = j;
      continue;
    }
    if (!word(c)) {
      out += c;
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && word(text[j])) ++j;
    const std::string token = text.substr(i, j - i);
    std::string bare = token;
    if (!bare.empty() && (bare[0] == '-' || bare[0] == '+')) bare.erase(0, 1);
    std::transform(bare.begin(), bare.end(), bare.begin(),
                   [](unsigned char ch) { return char(std::tolower(ch)); });
    bool damaged = bare == "nan" || bare == "inf" || bare == "infinity";
    if (!damaged && (std::isdigit(static_cast<unsigned char>(bare.empty() ? 'x' : bare[0])))) {
      double v = 0;
      auto [end, ec] =
          std::from_chars(token.data() + (token[0] == '-'), token.data() + token.size(), v);
      damaged = ec == std::errc::result_out_of_range && end == token.data() + token.size() &&
                std::fabs(std::strtod(token.c_str(), nullptr)) > 1;
    }
    if (damaged && replaced.size() < 64) {
      replaced.push_back(token.substr(0, 40));
      out += "null";
    } else {
      out += token;
    }
    i = j;
  }
  if (!replaced.empty()) text = std::move(out);
  return replaced;
}

}  // namespace

SaveInfo SaveInfo::NewRecord() {
  lc::Log::Info("新建存档");
  return SaveInfo{};
}

void SaveInfo::UnlockCatSkin(const std::string& skinId) { Unlock(unlockSkinId, skinId); }
void SaveInfo::UnlockDogSkin(const std::string& skinId) { Unlock(unlockDogSkinList, skinId); }

int SaveInfo::CheckCatSkinStatus(const std::string& id) const {
  return Status(unlockSkinId, currentSkinId, id);
}
int SaveInfo::CheckDogSkinStatus(const std::string& id) const {
  return Status(unlockDogSkinList, currentDogSkinID, id);
}

void SaveInfo::AddPlayTimes(int32_t /*time*/) {
  if (playTimes < std::numeric_limits<int32_t>::max()) playTimes += 1;  // saturates
}

std::string SaveInfo::ToJson() const {
  // What the file could not give back is not written either: such a value goes out as its
  // field's default.
  SaveInfo r = *this;
  // The repairs are made on the copy r, so the live record keeps its values even when others are
  // written.
  const SaveInfo defaults;
  const char* kWritten = " is written";
  for (const FloatField& f : kFloatFields)
    if (!InRange(r.*f.field, f)) {
      Replaced(kFileName, f.key,
               Text(r.*f.field) + " is outside " + Text(f.lo) + " to " + Text(f.hi),
               Text(defaults.*f.field), kWritten);
      r.*f.field = defaults.*f.field;
    }
  // Comes after the single range checks, because a default put in for one end may not fit the
  // other end.
  CheckAllEnds(r, kFileName, kWritten);
  // The caller passes the verdict in ok, so one helper serves fields with different rules.
  auto checkInt = [&](const char* key, int32_t& field, int32_t fallback, bool ok) {
    if (ok) return;
    Replaced(kFileName, key, std::to_string(field) + " is not allowed", std::to_string(fallback),
             kWritten);
    field = fallback;
  };
  checkInt("playTimes", r.playTimes, defaults.playTimes, ValidPlayTimes(r.playTimes));
  checkInt("screenOrientation", r.screenOrientation, defaults.screenOrientation,
           ValidOrientation(r.screenOrientation));
  // Checked and written as a plain integer, so r.language itself is not corrected; the assignment
  // below must use this variable.
  int32_t language = static_cast<int32_t>(r.language);
  checkInt("language", language, static_cast<int32_t>(defaults.language), ValidLanguage(language));

  // The ordered type keeps keys in the order of insertion, so these assignments fix the order in
  // the file. Floats are widened to double, which is exact and lets Dump recover them.
  lc::ordered_json j;
  j["currentSkinId"] = r.currentSkinId;
  j["unlockSkinId"] = r.unlockSkinId;
  j["currentDogSkinID"] = r.currentDogSkinID;
  j["unlockDogSkinList"] = r.unlockDogSkinList;
  j["Money"] = static_cast<double>(r.Money);
  j["bestScore"] = static_cast<double>(r.bestScore);
  j["playTimes"] = r.playTimes;
  j["screenOrientation"] = r.screenOrientation;
  j["cameraIsOrthographic"] = r.cameraIsOrthographic;
  j["fieldOfView"] = static_cast<double>(r.fieldOfView);
  j["orthographicSize"] = static_cast<double>(r.orthographicSize);
  j["isMute"] = r.isMute;
  j["minOrthographicSize"] = static_cast<double>(r.minOrthographicSize);
  j["maxOrthographicSize"] = static_cast<double>(r.maxOrthographicSize);
  j["minPerspectiveSize"] = static_cast<double>(r.minPerspectiveSize);
  j["maxPerspectiveSize"] = static_cast<double>(r.maxPerspectiveSize);
  j["language"] = language;
  std::string out;
  Dump(j, 0, out);
  out += "\n";
  return out;
}

bool SaveInfo::FromJson(const std::string& text, SaveInfo& out, std::string& error,
                        const std::string& file) {
  lc::json j;
  if (!lc::ParseJson(text, j, error)) {
    // Sound text with a literal the parser cannot hold costs that literal's field only.
    std::string salvaged = text;
    std::string ignored;
    const std::vector<std::string> literals = NullDamagedLiterals(salvaged);
    if (literals.empty() || !lc::ParseJson(salvaged, j, ignored)) return false;
    for (const std::string& literal : literals)
      lc::Log::Error(file + ": the value " + literal +
                     " is not a number JSON can hold; its field falls back to its default");
  }
  if (!j.is_object()) {
    error = "expected an object, got " + std::string(j.type_name());
    return false;
  }
  SaveInfo r;
  Reader read(j, file);
  read.String("currentSkinId", r.currentSkinId);
  read.StringList("unlockSkinId", r.unlockSkinId);
  read.String("currentDogSkinID", r.currentDogSkinID);
  read.StringList("unlockDogSkinList", r.unlockDogSkinList);
  for (const FloatField& f : kFloatFields) read.Float(f, r);
  read.Count("playTimes", r.playTimes);
  read.Int("screenOrientation", r.screenOrientation, ValidOrientation);
  read.Bool("cameraIsOrthographic", r.cameraIsOrthographic);
  read.Bool("isMute", r.isMute);
  int32_t language = static_cast<int32_t>(r.language);
  read.Int("language", language, ValidLanguage);
  r.language = static_cast<Language>(language);
  CheckAllEnds(r, file, " are used");
  // A skin in use is one the player owns: any other (a paid skin never bought) is the default.
  const SaveInfo defaults;
  auto owned = [&](const char* key, std::string& current, std::vector<std::string>& unlocked,
                   const std::string& fallback) {
    if (std::find(unlocked.begin(), unlocked.end(), fallback) == unlocked.end())
      unlocked.insert(unlocked.begin(), fallback);
    if (std::find(unlocked.begin(), unlocked.end(), current) != unlocked.end()) return;
    Replaced(file, key,
             lc::json(current).dump(-1, ' ', false, lc::json::error_handler_t::replace) +
                 " is not unlocked",
             lc::json(fallback).dump(), " is used");
    current = fallback;
  };
  owned("currentSkinId", r.currentSkinId, r.unlockSkinId, defaults.currentSkinId);
  owned("currentDogSkinID", r.currentDogSkinID, r.unlockDogSkinList, defaults.currentDogSkinID);
  out = std::move(r);
  return true;
}
