#include "platform/app/InputScript.h"

#include <algorithm>

#include "platform/assets/Json.h"
#include "platform/input/Input.h"

namespace lc {

bool InputScript::Parse(const std::string& text, std::string& error) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_array()) {
    error = "the input script must be a JSON list of actions";
    return false;
  }
  actions_.clear();
  next_ = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    const json& a = j[i];
    std::string where = "action " + std::to_string(i);
    if (!a.is_object() || !a.contains("at") || !a["at"].is_number() || a["at"].get<double>() < 0) {
      error = where + ": needs a non-negative number \"at\"";
      return false;
    }
    Action action;
    action.at = a["at"].get<double>();
    if (a.contains("stick")) {
      const json& s = a["stick"];
      if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number()) {
        error = where + ": \"stick\" must be [x, y]";
        return false;
      }
      action.kind = Action::Stick;
      action.stick = glm::clamp(glm::vec2(s[0].get<float>(), s[1].get<float>()), -1.0f, 1.0f);
    } else if (a.contains("press") && a["press"].is_string()) {
      action.kind = Action::Press;
      action.name = a["press"].get<std::string>();
    } else if (a.contains("release") && a["release"].is_string()) {
      action.kind = Action::Release;
      action.name = a["release"].get<std::string>();
    } else if (a.contains("click") && a["click"].is_string()) {
      action.kind = Action::Click;
      action.name = a["click"].get<std::string>();
    } else if (a.contains("pointer") && a["pointer"].is_string()) {
      std::string phase = a["pointer"].get<std::string>();
      const json& p = a.value("position", json());
      if ((phase != "down" && phase != "move" && phase != "up") || !p.is_array() || p.size() != 2 ||
          !p[0].is_number() || !p[1].is_number()) {
        error = where + ": \"pointer\" is down, move or up with a \"position\" [x, y]";
        return false;
      }
      action.kind = Action::Pointer;
      action.pointer.id = a.value("id", 0);
      action.pointer.position = {p[0].get<float>(), p[1].get<float>()};
      action.pointer.phase = phase == "down"   ? PointerPhase::Down
                             : phase == "move" ? PointerPhase::Move
                                               : PointerPhase::Up;
    } else if (a.contains("focus") && a["focus"].is_boolean()) {
      action.kind = Action::Focus;
      action.focus = a["focus"].get<bool>();
    } else {
      error = where +
              ": needs one of \"stick\", \"press\", \"release\", \"click\", \"pointer\", "
              "\"focus\"";
      return false;
    }
    actions_.push_back(std::move(action));
  }
  std::stable_sort(actions_.begin(), actions_.end(),
                   [](const Action& x, const Action& y) { return x.at < y.at; });
  return true;
}

void InputScript::Apply(double now) {
  Input& input = Input::Get();
  while (next_ < actions_.size() && actions_[next_].at <= now + 1e-9) {
    const Action& a = actions_[next_++];
    switch (a.kind) {
      case Action::Stick:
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
    }
  }
  input.SetStick(stick_);
}

}  // namespace lc
