/*
 * Keeps what is physically held and derives the game's controls from it. Key and gamepad handlers
 * update the held keys, pad bits and axes, then call Refresh, which works out the stick and the
 * named buttons afresh and writes just the differences to Input. While Input is capturing, a new
 * press goes to Capture instead of the held state. Mouse and finger events skip Refresh and are
 * pushed straight to Input as pointer events.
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
  // This press stays out of keys_, so it works no action, and a KeyUp right after it is ignored as
  // not held.
  if (input_.capturing()) {
    input_.SetDevice(InputDevice::Keyboard);
    input_.Capture(keycode, -1);
    return;
  }
  keys_.push_back(keycode);
  input_.SetDevice(InputDevice::Keyboard);
  if (keycode == keycode::kW) input_.SetKey("W", true);
  if (keycode == keycode::kE) input_.SetKey("E", true);
  Refresh();
}

void InputMapper::KeyUp(int keycode) {
  if (!Held(keycode)) return;
  std::erase(keys_, keycode);
  if (keycode == keycode::kW) input_.SetKey("W", false);
  if (keycode == keycode::kE) input_.SetKey("E", false);
  Refresh();
}

void InputMapper::GamepadButtonChanged(int button, bool down) {
  // Numbers from LeftTrigger up are refused, as the trigger bits are set from the axes in
  // GamepadAxisChanged.
  if (button < 0 || button >= int(GamepadButton::LeftTrigger)) return;
  uint32_t bit = 1u << button;
  if (down && input_.capturing() && !Pad(button)) {
    input_.SetDevice(InputDevice::Gamepad);
    input_.Capture(-1, button);
    return;
  }
  padButtons_ = down ? (padButtons_ | bit) : (padButtons_ & ~bit);
  if (down) input_.SetDevice(InputDevice::Gamepad);
  Refresh();
}

void InputMapper::GamepadAxisChanged(int axis, int value) {
  if (axis < 0 || axis >= 6) return;
  // -32768 / 32767 falls just below -1, hence the clamp.
  axes_[axis] = std::clamp(float(value) / 32767.0f, -1.0f, 1.0f);
  // The triggers work as buttons past their threshold.
  auto trigger = [&](GamepadAxis a, GamepadButton b) {
    uint32_t bit = 1u << int(b);
    bool down = axes_[int(a)] > kTriggerThreshold;
    if (down && !Pad(int(b)) && input_.capturing()) {
      input_.Capture(-1, int(b));
      down = false;  // taken: it works no action until pressed again
    }
    padButtons_ = down ? (padButtons_ | bit) : (padButtons_ & ~bit);
  };
  trigger(GamepadAxis::TriggerLeft, GamepadButton::LeftTrigger);
  trigger(GamepadAxis::TriggerRight, GamepadButton::RightTrigger);
  // Looks at the reported axis alone, so small drift of a resting stick does not switch the device
  // to Gamepad.
  bool pushed = std::abs(axes_[axis]) > kStickDeadZone;
  if (pushed) input_.SetDevice(InputDevice::Gamepad);
  Refresh();
}

// One held key or button is enough, so with two keys bound to an action, letting go of one keeps
// it active.
bool InputMapper::Active(Action a) const {
  const Binding& b = input_.bindings()[a];
  return std::any_of(b.keys.begin(), b.keys.end(), [&](int k) { return Held(k); }) ||
         std::any_of(b.pad.begin(), b.pad.end(), [&](int p) { return Pad(p); });
}

void InputMapper::Refresh() {
  glm::vec2 digital(0);
  digital.x = float(Active(Action::Right)) - float(Active(Action::Left));
  digital.y = float(Active(Action::Up)) - float(Active(Action::Down));
  // Right and Up together give (1, 1), of length 1.41; normalised to (0.71, 0.71), a diagonal is
  // no faster than a straight push.
  if (glm::length(digital) > 1.0f) digital = glm::normalize(digital);

  // The analogue stick wins when pushed past the dead zone; its Y grows downward.
  glm::vec2 analog(axes_[int(GamepadAxis::LeftX)], -axes_[int(GamepadAxis::LeftY)]);
  float magnitude = glm::length(analog);
  glm::vec2 stick = digital;
  if (magnitude > kStickDeadZone) {
    // Rescales the travel beyond the dead zone to 0..1, so the stick starts from zero instead of
    // jumping: a magnitude of 0.625 gives 0.375 / 0.75 = 0.5.
    float scaled = std::min(1.0f, (magnitude - kStickDeadZone) / (1.0f - kStickDeadZone));
    stick = analog / magnitude * scaled;
  }
  if (stick != stick_) {
    stick_ = stick;
    input_.SetStick(stick);
  }
  for (int i = int(Action::Run); i < kActionCount; ++i) {
    bool down = Active(Action(i));
    if (down != buttons_[i]) input_.SetButton(ActionName(Action(i)), buttons_[i] = down);
  }
}

void InputMapper::MouseButton(bool down, glm::vec2 position) {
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
    // Takes the lowest free id from 1 up: with pointers 1 and 3 down, a new finger becomes 2.
    // Pointer 0 is the mouse.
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
  // Loops over a copy, because KeyUp erases from keys_ while the loop runs.
  for (int k : std::vector<int>(keys_)) KeyUp(k);
  padButtons_ = 0;
  std::fill(std::begin(axes_), std::end(axes_), 0.0f);
  Refresh();
  MouseButton(false, mousePosition_);
  for (const Finger& f : fingers_) input_.PushPointer({f.pointerId, f.position, PointerPhase::Up});
  fingers_.clear();
}

}  // namespace lc
