/*
 * Turns the JSON form of an animation state machine into a checked AnimatorController and
 * registers the loader that reads such files for the asset store. Names are resolved to vector
 * indices while building, so parameters are read first, then states, then the default state and
 * the transitions that refer to them. The first problem found abandons the half-built controller:
 * the result is null and the error says which entry was at fault.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>

#include "platform/assets/AssetStore.h"
#include "platform/core/Files.h"

namespace lc {

namespace {
// A controller is a few states (the shipped ones under a dozen); names are looked up one by
// one, so a list far beyond this would stall the load.
constexpr size_t kMaxStates = 256;
constexpr size_t kMaxTransitions = 1024;
constexpr size_t kMaxEvents = 64;
}  // namespace

// Returns the index of the first match, or -1. Transitions and the default state keep these
// indices, so reordering or erasing states after loading would redirect them.
int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return int(i);
  return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return int(i);
  return -1;
}

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const json& j,
                                                                 std::string& error) {
  auto c = std::make_unique<AnimatorController>();
  try {
    if (!j.is_object()) {
      error = "a controller is a JSON object";
      return nullptr;
    }
    // Held in a named local because the items() view below only refers to it; iterating over a
    // temporary would leave the view dangling.
    const json parameters = j.value("parameters", json::object());
    // Parameters share the limit set for states.
    if (parameters.size() > kMaxStates)
      throw DataError("parameters: more than " + std::to_string(kMaxStates) + " entries");
    for (auto& [name, type] : parameters.items()) {
      AnimatorParameter p;
      p.name = name;
      std::string t = type.get<std::string>();
      if (t == "trigger")
        p.type = AnimatorParameterType::Trigger;
      else if (t == "bool")
        p.type = AnimatorParameterType::Bool;
      else {
        error = "parameter \"" + name + "\": unknown type \"" + t + "\"";
        return nullptr;
      }
      c->parameters.push_back(std::move(p));
    }
    for (const json& s : OptArray(j, "states", {}, kMaxStates)) {
      AnimatorState state;
      state.name = Opt<std::string>(s, "name", "");
      std::string where = "state \"" + state.name + "\"";
      // The state is not yet in the list, so the lookup sees only earlier ones: the second of two
      // states named "Idle" is rejected.
      if (state.name.empty() || c->FindState(state.name) >= 0) {
        error = where + ": states need unique names";
        return nullptr;
      }
      state.length = Opt<float>(s, "length", 1.0f, where);
      state.loop = Opt<bool>(s, "loop", false, where);
      state.speed = Opt<float>(s, "speed", 1.0f, where);
      // Written as a negation so that a NaN is refused along with zero and negative lengths.
      if (!(state.length > 0)) {
        error = where + ": length must be positive";
        return nullptr;
      }
      for (const json& e : OptArray(s, "events", {}, kMaxEvents)) {
        AnimatorEvent ev;
        ev.time = Opt<float>(e, "time", 0.0f, where + " event");
        ev.function = Opt<std::string>(e, "call", "", where + " event");
        // Both ends count as inside: with length 2, events at 0 and 2 pass and one at 2.1 fails.
        if (ev.function.empty() || ev.time < 0 || ev.time > state.length) {
          error = where + ": an event needs \"call\" and a time within the state";
          return nullptr;
        }
        state.events.push_back(std::move(ev));
      }
      // A stable sort keeps events that share a time in their written order.
      std::stable_sort(
          state.events.begin(), state.events.end(),
          [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
      const json& tracks = OptArray(s, "tracks");
      for (size_t i = 0; i < tracks.size(); ++i) {
        AnimatorTrack track;
        if (!ReadAnimatorTrack(tracks[i], track, where + " track " + std::to_string(i), error))
          return nullptr;
        state.tracks.push_back(std::move(track));
      }
      c->states.push_back(std::move(state));
    }
    // Without a "default" entry, defaultState stays 0, which is a valid index only if at least one
    // state exists.
    if (c->states.empty()) {
      error = "a controller needs states";
      return nullptr;
    }
    if (j.contains("default")) {
      c->defaultState = c->FindState(j["default"].get<std::string>());
      if (c->defaultState < 0) {
        error = "unknown default state \"" + j["default"].get<std::string>() + "\"";
        return nullptr;
      }
    }
    for (const json& t : OptArray(j, "transitions", {}, kMaxTransitions)) {
      AnimatorTransition tr;
      std::string from = Opt<std::string>(t, "from", "Any");
      std::string to = Opt<std::string>(t, "to", "");
      std::string where = "transition " + from + " -> " + to;
      // kAnyState and a failed lookup are both -1, so the check below must compare the text: a
      // misspelt "Wlak" would otherwise become a transition from every state. A state named "Any"
      // cannot be singled out as a source.
      tr.from = from == "Any" ? AnimatorTransition::kAnyState : c->FindState(from);
      tr.to = c->FindState(to);
      if ((from != "Any" && tr.from < 0) || tr.to < 0) {
        error = where + ": unknown state";
        return nullptr;
      }
      tr.exitTime = Opt<float>(t, "exitTime", -1.0f, where);
      tr.toSelf = Opt<bool>(t, "toSelf", false, where);
      for (const json& w : OptArray(t, "when")) {
        std::string cond = w.get<std::string>();
        AnimatorCondition ac;
        // "!Move" becomes parameter "Move" with the required value false.
        if (!cond.empty() && cond[0] == '!') {
          ac.value = false;
          cond = cond.substr(1);
        }
        ac.parameter = c->FindParameter(cond);
        if (ac.parameter < 0) {
          error = where + ": unknown parameter \"" + cond + "\"";
          return nullptr;
        }
        if (!ac.value &&
            c->parameters[size_t(ac.parameter)].type == AnimatorParameterType::Trigger) {
          error = where + ": a trigger cannot be negated";
          return nullptr;
        }
        tr.conditions.push_back(ac);
      }
      // Any negative exit time counts as none, so -0.5 with no conditions is rejected too.
      if (tr.conditions.empty() && tr.exitTime < 0) {
        error = where + ": needs \"when\" or \"exitTime\"";
        return nullptr;
      }
      c->transitions.push_back(std::move(tr));
    }
  } catch (const std::exception& e) {
    // Wrongly typed values end up here, such as a number where get<std::string>() expects text.
    error = DescribeLoadError(e);
    return nullptr;
  }
  return c;
}

namespace {
std::unique_ptr<Asset> LoadController(const std::string& path, std::string& error) {
  json j;
  if (!ReadJsonFile(path, j, error)) return nullptr;
  auto c = AnimatorController::FromJson(j, error);
  if (!c) error = path + ": " + error;
  return c;
}
// Initialising this constant performs the registration during static initialisation, so no
// explicit call is needed.
const bool kRegistered = [] {
  AssetStore::RegisterLoader("Animators", ".json", LoadController);
  return true;
}();
}  // namespace

}  // namespace lc
