/*
 * Translates the player's controls between Input's bindings and a JSON file of readable names.
 * Loading starts from the defaults and replaces an action only when its whole entry is usable,
 * then settles keys and buttons claimed by two actions. Problems are gathered as text on the way
 * and logged by Load, so a bad entry never stops the rest from being used.
 */
#include "data/BindingsFile.h"

#include <optional>

#include "platform/core/Files.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace BindingsFile {

namespace {
constexpr size_t kMaxBytes = 64 * 1024;  // a dozen actions' names; anything larger is not ours
}  // namespace

std::string Path() { return lc::Files::Join(lc::Files::PersistentDataPath(), kFileName); }

// The ordered JSON type keeps the actions in their enum order, where the plain one would sort them
// by name.
std::string ToJson(const lc::Bindings& bindings) {
  lc::ordered_json j = lc::ordered_json::object();
  for (int i = 0; i < lc::kActionCount; ++i) {
    const lc::Binding& b = bindings.of[size_t(i)];
    lc::ordered_json keys = lc::ordered_json::array(), pad = lc::ordered_json::array();
    for (int k : b.keys) keys.push_back(lc::KeyName(k));
    for (int p : b.pad) pad.push_back(lc::PadButtonName(p));
    j[lc::ActionName(lc::Action(i))] = {{"keys", keys}, {"pad", pad}};
  }
  return j.dump(2) + "\n";
}

lc::Bindings FromJson(const std::string& text, std::vector<std::string>& problems) {
  lc::Bindings out = lc::Bindings::Defaults();
  lc::json j;
  std::string error;
  if (!lc::ParseJson(text, j, error)) {
    problems.push_back(error);
    return out;
  }
  if (!j.is_object()) {
    problems.push_back("expected an object of actions");
    return out;
  }
  // An unknown action is only reported; the loop below looks up the known names and passes over
  // it.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!lc::ActionFromName(it.key())) problems.push_back(it.key() + ": unknown action");
  for (int i = 0; i < lc::kActionCount; ++i) {
    const std::string name = lc::ActionName(lc::Action(i));
    auto entry = j.find(name);
    if (entry == j.end()) {
      problems.push_back(name + ": missing");
      continue;
    }
    // Filled apart from the result, so an entry that fails halfway leaves the action's default
    // whole.
    lc::Binding b;
    bool usable = entry->is_object();
    if (!usable) problems.push_back(name + ": expected an object with \"keys\" and \"pad\"");
    // Stops at the first bad name. An empty list is accepted and leaves the action with no key or
    // no button.
    auto list = [&](const char* field, std::vector<int>& codes, auto lookup) {
      auto l = entry->find(field);
      if (l == entry->end() || !l->is_array()) {
        problems.push_back(name + "." + field + ": expected a list of names");
        return false;
      }
      for (size_t n = 0; n < l->size(); ++n) {
        const std::string where = name + "." + field + "[" + std::to_string(n) + "]";
        std::optional<int> code =
            (*l)[n].is_string() ? lookup((*l)[n].template get<std::string>()) : std::nullopt;
        if (!code) {
          problems.push_back(where + ": unknown " + (field[0] == 'k' ? "key " : "pad button ") +
                             (*l)[n].dump());
          return false;
        }
        codes.push_back(*code);
      }
      return true;
    };
    // The order matters: list() calls find on the entry, which must be an object by then. A bad
    // "keys" list also ends the check, so "pad" is not looked at.
    usable = usable && list("keys", b.keys, lc::KeyFromName) &&
             list("pad", b.pad, lc::PadButtonFromName);
    if (usable) out.of[size_t(i)] = std::move(b);
  }
  // A key or button written for two actions (by hand) works the first one only.
  for (int i = 0; i < lc::kActionCount; ++i) {
    lc::Binding& b = out.of[size_t(i)];
    const std::string name = lc::ActionName(lc::Action(i));
    // Only a clash with a lower-numbered action drops the key. If actions 1 and 3 both name Space,
    // action 1 sees 3 and keeps it, while action 3 sees 1 and loses it. Defaults kept above go
    // through the same test, so an action missing from the file can lose its default key to an
    // earlier one.
    std::erase_if(b.keys, [&](int k) {
      std::optional<lc::Action> other = out.KeyClash(k, lc::Action(i));
      bool drop = other && int(*other) < i;
      if (drop)
        problems.push_back(name + ".keys: " + lc::KeyName(k) + " is " + lc::ActionName(*other) +
                           "'s");
      return drop;
    });
    std::erase_if(b.pad, [&](int p) {
      std::optional<lc::Action> other = out.PadClash(p, lc::Action(i));
      bool drop = other && int(*other) < i;
      if (drop)
        problems.push_back(name + ".pad: " + lc::PadButtonName(p) + " is " +
                           lc::ActionName(*other) + "'s");
      return drop;
    });
  }
  return out;
}

void Load() {
  const std::string path = Path();
  lc::Bindings bindings = lc::Bindings::Defaults();
  if (lc::Files::Exists(path)) {
    std::string text, error;
    if (!lc::Files::ReadAllText(path, text, error, kMaxBytes)) {
      lc::Log::Error(error);
    } else {
      std::vector<std::string> problems;
      bindings = FromJson(text, problems);
      for (const std::string& p : problems) lc::Log::Error(path + ": " + p);
    }
  }
  // Reached on each path, so Input gets the defaults when the file is absent or unreadable.
  lc::Input::Get().SetBindings(bindings);
}

bool Save(std::string& error) {
  return lc::Files::WriteAllText(Path(), ToJson(lc::Input::Get().bindings()), error);
}

}  // namespace BindingsFile
