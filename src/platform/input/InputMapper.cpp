/*
 * Records raw device state (held keys, pad buttons, axes) and lets Refresh derive the controls
 * from all of it after each change. Refresh compares the result with what it last wrote and passes
 * on the differences only. Mouse and finger events skip Refresh and go to Input directly as
 * pointer events.
 */
#include "platform/input/InputMapper.h"

#include <algorithm>
#include <cmath>

namespace lc {

bool InputMapper::Held(int keycode) const {
  return std::find(keys_.begin(), keys_.end(), keycode) != keys_.end();
}

void InputMapper::KeyDown(int keycode) {
  if (Held(keycode)) return;  // key repeat
  keys_.push_back(keycode);
  if (keycode == keycode::kW) input_.SetKey("W", true);
  if (keycode == keycode::kE) input_.SetKey("E", true);
  Refresh();
}

void InputMapper::KeyUp(int keycode) {
  // Ignores a key not recorded as held, such as one let go by ReleaseAll before its real release
  // arrives.
  if (!Held(keycode)) return;
  std::erase(keys_, keycode);
  if (keycode == keycode::kW) input_.SetKey("W", false);
  if (keycode == keycode::kE) input_.SetKey("E", false);
  Refresh();
}

void InputMapper::GamepadButtonChanged(int button, bool down) {
  // Keeps the shift below within the 32 bits of the mask.
  if (button < 0 || button >= 32) return;
  uint32_t bit = 1u << button;
  padButtons_ = down ? (padButtons_ | bit) : (padButtons_ & ~bit);
  Refresh();
}

void InputMapper::GamepadAxisChanged(int axis, int value) {
  if (axis < 0 || axis >= 6) return;
  // The clamp matters at the negative end: -32768 / 32767 is slightly below -1.
  axes_[axis] = std::clamp(float(value) / 32767.0f, -1.0f, 1.0f);
  Refresh();
}

void InputMapper::Refresh() {
  auto key = [&](int a, int b) { return Held(a) || Held(b); };
  glm::vec2 digital(0);
  // Opposite directions held together cancel to 0.
  digital.x = float(key(keycode::kD, keycode::kRight) || Pad(GamepadButton::DpadRight)) -
              float(key(keycode::kA, keycode::kLeft) || Pad(GamepadButton::DpadLeft));
  digital.y = float(key(keycode::kW, keycode::kUp) || Pad(GamepadButton::DpadUp)) -
              float(key(keycode::kS, keycode::kDown) || Pad(GamepadButton::DpadDown));
  // Keeps diagonals no faster than straight lines: (1, 1) becomes about (0.71, 0.71).
  if (glm::length(digital) > 1.0f) digital = glm::normalize(digital);

  // The analogue stick wins when pushed past the dead zone; its Y grows downward.
  glm::vec2 analog(axes_[int(GamepadAxis::LeftX)], -axes_[int(GamepadAxis::LeftY)]);
  float magnitude = glm::length(analog);
  glm::vec2 stick = digital;
  if (magnitude > kStickDeadZone) {
    // Rescales the travel left after the dead zone to 0..1, so the stick starts from 0 without a
    // jump: with a dead zone of 0.25, a push of 0.625 gives 0.375 / 0.75 = 0.5.
    float scaled = std::min(1.0f, (magnitude - kStickDeadZone) / (1.0f - kStickDeadZone));
    stick = analog / magnitude * scaled;
  }
  if (stick != stick_) {
    stick_ = stick;
    input_.SetStick(stick);
  }

  bool run = key(keycode::kLeftShift, keycode::kRightShift) ||
             axes_[int(GamepadAxis::TriggerRight)] > kTriggerThreshold;
  bool hiss = Held(keycode::kSpace) || Pad(GamepadButton::A);
  bool menu = Held(keycode::kEscape) || Pad(GamepadButton::Start);
  if (run != run_) input_.SetButton(kRunButton, run_ = run);
  if (hiss != hiss_) input_.SetButton(kHissButton, hiss_ = hiss);
  bool confirm = key(keycode::kReturn, keycode::kKeypadEnter) || Pad(GamepadButton::A);
  if (menu != menu_) input_.SetButton(kMenuButton, menu_ = menu);
  if (confirm != confirm_) input_.SetButton(kConfirmButton, confirm_ = confirm);
  bool replay = Held(keycode::kR) || Pad(GamepadButton::Y);
  if (replay != replay_) input_.SetButton(kReplayButton, replay_ = replay);
}

void InputMapper::MouseButton(bool down, glm::vec2 position) {
  // Stored even when no event follows, so that ReleaseAll can lift the pointer at its latest
  // place.
  mousePosition_ = position;
  if (down == mouseDown_) return;
  mouseDown_ = down;
  input_.PushPointer({0, position, down ? PointerPhase::Down : PointerPhase::Up});
}

void InputMapper::MouseMotion(glm::vec2 position) {
  mousePosition_ = position;
  if (mouseDown_) input_.PushPointer({0, position, PointerPhase::Move});
}

void InputMapper::Touch(int64_t finger, PointerPhase phase, glm::vec2 position) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(),
                         [&](const Finger& f) { return f.platformId == finger; });
  if (phase == PointerPhase::Down) {
    if (it != fingers_.end()) return;
    // Takes the lowest free number, leaving 0 to the mouse. With 1 and 2 down, lifting 1 makes the
    // next finger 1 again while 2 keeps its number.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const Finger& f) { return f.pointerId == id; }))
      ++id;
    fingers_.push_back({finger, id, position});
    input_.PushPointer({id, position, PointerPhase::Down});
    return;
  }
  if (it == fingers_.end()) return;  // a finger that went down before we listened
  it->position = position;
  input_.PushPointer({it->pointerId, position, phase});
  if (phase == PointerPhase::Up) fingers_.erase(it);
}

void InputMapper::ReleaseAll() {
  // Walks a copy because KeyUp erases from keys_. Going through KeyUp also releases the developer
  // keys.
  for (int k : std::vector<int>(keys_)) KeyUp(k);
  padButtons_ = 0;
  std::fill(std::begin(axes_), std::end(axes_), 0.0f);
  Refresh();
  MouseButton(false, mousePosition_);
  for (const Finger& f : fingers_) input_.PushPointer({f.pointerId, f.position, PointerPhase::Up});
  fingers_.clear();
}

}  // namespace lc
