// Input: what the player is doing this frame, in the terms of a phone player's controls: the
// joystick direction, named buttons (the run and hiss buttons, the menu), pointers (touch or
// mouse) for widgets, a few developer keys, and whether the game has the focus. Backends and the
// simulator's input script write it at the start of each frame; game code and widgets read it.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/input/Bindings.h"

namespace lc {

enum class PointerPhase { Down, Move, Up };

/// The kind of device the player last pressed something on, for hints that name its buttons.
enum class InputDevice { Touch, Keyboard, Gamepad };

struct PointerEvent {
  int id = 0;             ///< one id per finger; the mouse is 0
  glm::vec2 position{0};  ///< screen pixels, origin top-left
  PointerPhase phase = PointerPhase::Down;
};

class Input {
 public:
  static Input& Get();

  /// Starts a frame: forgets last frame's edges, pointer events and clicks.
  void BeginFrame();

  /// Joystick direction from keys, gamepad or a script, components in [-1, 1].
  void SetStick(glm::vec2 direction) {
    if (direction != stick_ && direction != glm::vec2(0)) {
      pressed_ = true;
      stickPush_ = direction;
    }
    stick_ = direction;
  }
  glm::vec2 stick() const { return stick_; }
  /// The last new way the stick was pushed since the frame began, even if it came back within
  /// the frame (a key tapped faster than a frame); zero when it was not pushed.
  glm::vec2 stickPush() const { return stickPush_; }

  void SetButton(const std::string& name, bool down);
  bool GetButton(const std::string& name) const;
  bool GetButtonDown(const std::string& name) const;
  bool GetButtonUp(const std::string& name) const;
  /// Takes this frame's press of a button for the caller: later readers no longer see it go
  /// down (the focus pressing a widget with Enter, so the screen does not also act on it).
  void ConsumeButtonDown(const std::string& name);

  /// Developer keys by name ("W", "E"); reported only while developer keys are on, so that
  /// they never fight WASD steering in a normal game.
  void SetKey(const std::string& key, bool down);
  bool GetKeyDown(const std::string& key) const;
  void SetDeveloperKeys(bool on) { developerKeys_ = on; }
  bool developerKeys() const { return developerKeys_; }

  void PushPointer(const PointerEvent& e) {
    if (e.phase == PointerPhase::Down) {
      pressed_ = true;
      device_ = InputDevice::Touch;
    }
    pointers_.push_back(e);
  }
  const std::vector<PointerEvent>& pointerEvents() const { return pointers_; }

  /// A click on the widget at an object path ("Canvas/MenuList/Restart"), from scripts.
  void PushClick(const std::string& path) {
    pressed_ = true;
    clicks_.push_back(path);
  }
  const std::vector<std::string>& clicks() const { return clicks_; }

  /// Whether the player can see and reach the game: the window has the focus and is not
  /// minimised, the phone app is in the foreground. A backend sets it; always true headless
  /// unless a script says otherwise.
  void SetFocus(bool focused) {
    if (focused != focused_) focusChanged_ = true;
    if (!focused && focused_) focusLost_ = true;
    focused_ = focused;
  }
  bool hasFocus() const { return focused_; }
  /// True in the frame the focus was gained or lost.
  bool focusChanged() const { return focusChanged_; }
  /// True in the frame the focus was lost, even if it came back within the frame: the game
  /// pauses on it.
  bool focusLost() const { return focusLost_; }

  /// Whether a keyboard is there to play with (the desktop backend says so), so that the game
  /// can name keys rather than on-screen controls.
  void SetKeyboard(bool present) { keyboard_ = present; }
  bool hasKeyboard() const { return keyboard_; }

  /// The keys and pad buttons of each action; the backends read input through them, and a
  /// change holds from the next key or button event on.
  void SetBindings(const Bindings& bindings) { bindings_ = bindings; }
  const Bindings& bindings() const { return bindings_; }

  /// The next key or pad button pressed is taken whole for the controls page, mapped to no
  /// action; `TakeCapture` then hands it over once.
  void BeginCapture() {
    capturing_ = true;
    capturedKey_ = capturedPad_ = -1;
  }
  void EndCapture() { capturing_ = false; }
  bool capturing() const { return capturing_; }
  /// A backend hands over what was pressed while capturing (one of the two, -1 for the other).
  void Capture(int keycode, int padButton) {
    capturing_ = false;
    capturedKey_ = keycode;
    capturedPad_ = padButton;
  }
  /// The key code or pad button captured since BeginCapture; false while nothing is.
  bool TakeCapture(int& keycode, int& padButton) {
    if (capturedKey_ < 0 && capturedPad_ < 0) return false;
    keycode = capturedKey_;
    padButton = capturedPad_;
    capturedKey_ = capturedPad_ = -1;
    return true;
  }

  void SetDevice(InputDevice device) { device_ = device; }
  InputDevice device() const { return device_; }
  /// Whether a gamepad is connected (the backend says so).
  void SetGamepads(int count) { gamepads_ = count; }
  int gamepads() const { return gamepads_; }

  void Reset();

  /// Something was pressed since the frame began: a button or key went down, a pointer touched,
  /// a click came, or the stick was pushed a new way. Letting go is not a press.
  bool pressed() const { return pressed_; }

 private:
  struct ButtonState {
    bool down = false, pressed = false, released = false;
  };
  glm::vec2 stick_{0};
  glm::vec2 stickPush_{0};
  std::unordered_map<std::string, ButtonState> buttons_;
  std::unordered_map<std::string, ButtonState> keys_;
  std::vector<PointerEvent> pointers_;
  std::vector<std::string> clicks_;
  bool developerKeys_ = false;
  bool focused_ = true;
  bool focusChanged_ = false;
  bool focusLost_ = false;
  bool keyboard_ = false;
  bool pressed_ = false;
  InputDevice device_ = InputDevice::Touch;
  Bindings bindings_ = Bindings::Defaults();
  int gamepads_ = 0;
  bool capturing_ = false;
  int capturedKey_ = -1, capturedPad_ = -1;
};

}  // namespace lc
