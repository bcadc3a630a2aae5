/*
 * Turns a JSON list of timed player actions into checked records and feeds them to Input as their
 * times come. Parse refuses the whole script at the first mistake and replaces the stored list
 * only when every action has passed. Apply moves a cursor through that list, so each action runs
 * once; buttons, clicks, pointers and focus go straight to Input, while keys pass through the
 * mapper. The stick's last position is kept between calls.
 */
#include "platform/app/InputScript.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/app/Screen.h"
#include "platform/core/Json.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/input/InputMapper.h"

namespace lc {

namespace {

// Longest script: a minute of one action per frame for an hour is well under this.
constexpr size_t kMaxActions = 1u << 20;
// Latest time an action may name (a week of play); later ones could never run.
constexpr double kMaxAt = 7 * 24 * 3600.0;

// The named buttons of Input: every action but the four stick directions.
bool IsButton(const std::string& name) {
  std::optional<Action> a = ActionFromName(name);
  // Rests on the order of the Action enum: whatever stands before Run is refused, as is a name
  // ActionFromName does not know.
  return a && *a >= Action::Run;
}

// "%g" drops trailing zeros, so messages show 1280 or 0.5 rather than 1280.000000; Parse uses it
// for seconds too.
std::string FormatPixels(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(v));
  return text;
}

// Reads exactly two numbers; a bad element is named by its place, as in "action 3.stick[0]".
glm::vec2 Pair(const json& a, const char* key, const std::string& where) {
  auto it = a.find(key);
  if (it == a.end() || !it->is_array() || it->size() != 2)
    throw DataError(where + ": \"" + key + "\" must be [x, y]");
  return {As<float>((*it)[0], where + "." + key + "[0]"),
          As<float>((*it)[1], where + "." + key + "[1]")};
}

// Builds one action from its JSON object or throws DataError, its message led by `where`. The kind
// is settled before the other fields are looked at, because it decides which of them are allowed.
// `reach` is the largest pointer coordinate accepted on either axis.
InputScript::Action ReadAction(const json& a, const std::string& where, float reach) {
  static const char* const kKinds[] = {"stick",   "press", "release", "click",
                                       "pointer", "focus", "keydown", "keyup"};
  if (!a.is_object()) throw DataError(where + ": expected an object");
  auto at = a.find("at");
  if (at == a.end() || !at->is_number())
    throw DataError(where + ": needs a non-negative number \"at\"");
  InputScript::Action action;
  action.at = As<double>(*at, where + ".at");
  if (action.at < 0 || action.at > kMaxAt)
    throw DataError(where + ".at: must be between 0 and " + std::to_string(int(kMaxAt)) + " s");
  std::string kind;
  for (const char* k : kKinds)
    if (a.contains(k)) {
      // Two kinds in one object would leave their order open, so they must be written as two
      // actions, which may share a time.
      if (!kind.empty()) throw DataError(where + ": has both \"" + kind + "\" and \"" + k + "\"");
      kind = k;
    }
  if (kind.empty())
    throw DataError(
        where +
        ": needs one of \"stick\", \"press\", \"release\", \"click\", \"pointer\", \"focus\", "
        "\"keydown\", \"keyup\"");
  // A misspelt or misplaced field is an error instead of being ignored: "id" passes with "pointer"
  // but not with "press".
  for (auto it = a.begin(); it != a.end(); ++it) {
    const std::string& key = it.key();
    bool known =
        key == "at" || key == kind || (kind == "pointer" && (key == "id" || key == "position"));
    if (!known)
      throw DataError(where + ": unknown field \"" + key + "\" for a " + kind + " action");
  }
  if (kind == "stick") {
    action.kind = InputScript::Action::Stick;
    // Each axis is clamped by itself: [2, -3] becomes [1, -1], and a diagonal [1, 1] keeps its
    // length above 1.
    action.stick = glm::clamp(Pair(a, "stick", where), -1.0f, 1.0f);
  } else if (kind == "press" || kind == "release") {
    action.kind = kind == "press" ? InputScript::Action::Press : InputScript::Action::Release;
    action.name = As<std::string>(a[kind], where + "." + kind);
    if (!IsButton(action.name))
      throw DataError(where + "." + kind + ": unknown button \"" + action.name +
                      "\" (buttons are Run, Hiss, Menu, Confirm, Replay, Back, NextTab and "
                      "PreviousTab)");
  } else if (kind == "click") {
    action.kind = InputScript::Action::Click;
    action.name = As<std::string>(a["click"], where + ".click");
  } else if (kind == "keydown" || kind == "keyup") {
    action.kind = kind == "keydown" ? InputScript::Action::KeyDown : InputScript::Action::KeyUp;
    action.name = As<std::string>(a[kind], where + "." + kind);
    // Names become codes here, so an unknown key fails at parsing and Apply needs no lookup.
    std::optional<int> code = KeyFromName(action.name);
    if (!code) throw DataError(where + "." + kind + ": unknown key \"" + action.name + "\"");
    action.key = *code;
  } else if (kind == "focus") {
    action.kind = InputScript::Action::Focus;
    action.focus = As<bool>(a["focus"], where + ".focus");
  } else {
    std::string phase = As<std::string>(a["pointer"], where + ".pointer");
    if (phase != "down" && phase != "move" && phase != "up")
      throw DataError(where + ".pointer: must be down, move or up");
    action.kind = InputScript::Action::Pointer;
    action.pointer.id = Opt<int>(a, "id", 0, where);
    action.pointer.position = Pair(a, "position", where);
    const glm::vec2 p = action.pointer.position;
    // Both edges count as on the screen. The test is negated as a whole so that a NaN, which fails
    // every comparison, is refused as well.
    if (!(p.x >= 0 && p.y >= 0 && p.x <= reach && p.y <= reach))
      throw DataError(where + ".position: [" + FormatPixels(p.x) + ", " + FormatPixels(p.y) +
                      "] is off the screen (0 to " + FormatPixels(reach) + " pixels)");
    action.pointer.phase = phase == "down"   ? PointerPhase::Down
                           : phase == "move" ? PointerPhase::Move
                                             : PointerPhase::Up;
  }
  return action;
}

}  // namespace

bool InputScript::Parse(const std::string& text, std::string& error) {
  json j;
  if (!ParseJson(text, j, error, true)) return false;
  if (!j.is_array()) {
    error = "the input script must be a JSON list of actions";
    return false;
  }
  if (j.size() > kMaxActions) {
    error = "more than " + std::to_string(kMaxActions) + " actions";
    return false;
  }
  // A finger is on the screen in either orientation: its longer side bounds both axes.
  const float reach = float(std::max(Screen::width(), Screen::height()));
  // Filled apart from actions_, so a script that fails halfway leaves the one already loaded as it
  // was.
  std::vector<Action> actions;
  try {
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string where = "action " + std::to_string(i);
      actions.push_back(ReadAction(j[i], where, reach));
      // Written in the order they happen: a script out of order is a slip, never a meaning.
      if (i > 0 && actions[i].at < actions[i - 1].at)
        throw DataError(where + ".at: " + FormatPixels(float(actions[i].at)) +
                        " s comes before action " + std::to_string(i - 1) + "'s " +
                        FormatPixels(float(actions[i - 1].at)) + " s (actions go in time order)");
    }
  } catch (const std::exception& e) {
    error = DescribeLoadError(e);
    return false;
  }
  // One key action anywhere is enough to switch off the script's own stick for the whole run.
  keys_ = std::any_of(actions.begin(), actions.end(), [](const Action& a) {
    return a.kind == Action::KeyDown || a.kind == Action::KeyUp;
  });
  actions_ = std::move(actions);
  next_ = 0;
  return true;
}

// Runs everything that has come due since the last call, in script order: with actions at 0.50 and
// 0.51, a call at 0.516 runs both. The small tolerance lets an action run on its frame even when
// rounding in the summed time leaves `now` a hair short of it.
void InputScript::Apply(double now) {
  Input& input = Input::Get();
  while (next_ < actions_.size() && actions_[next_].at <= now + 1e-9) {
    const Action& a = actions_[next_++];
    switch (a.kind) {
      case Action::Stick:
        // Only remembered here; of several stick actions due in one call, the last one counts.
        stick_ = a.stick;
        break;
      case Action::Press:
        input.SetButton(a.name, true);
        break;
      case Action::Release:
        input.SetButton(a.name, false);
        break;
      case Action::Click:
        input.PushClick(a.name);
        break;
      case Action::Pointer:
        input.PushPointer(a.pointer);
        break;
      case Action::Focus:
        input.SetFocus(a.focus);
        break;
      case Action::KeyDown:
        mapper_.KeyDown(a.key);
        break;
      case Action::KeyUp:
        mapper_.KeyUp(a.key);
        break;
    }
  }
  // Sent on every call, not just on a change, so a direction holds until the next stick action.
  // With keys in the script it is left out, as it would overwrite the steering that comes from the
  // keys.
  if (!keys_) input.SetStick(stick_);
}

}  // namespace lc
