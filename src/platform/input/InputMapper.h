// InputMapper: turns keyboard, mouse, touch and gamepad events into the controls of a phone
// player (Input) through the player's Bindings (Input keeps them): by default WASD / arrows / d-pad
// / left stick steer the joystick direction, Shift or the right trigger is "Run", Space or A is
// "Hiss", Escape or Start is "Menu", Enter or A is "Confirm", Backspace or B is "Back", R or Y is
// "Replay" (the death screen's replay of the run), Tab / RB and Q / LB are "NextTab" and
// "PreviousTab"; W and E also report as developer keys. The left stick always steers. Mouse
// and fingers become pointers. It tells Input which kind of device the player last used. It
// knows key codes by their SDL values but includes no SDL header, so tests feed it events
// without a window. A value is written to Input only when the mapped state changes, so other
// writers (the on-screen joystick, an input script) are not overwritten every frame.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/input/Bindings.h"
#include "platform/input/Input.h"

namespace lc {

/// Key codes of the mapped keys, equal to SDL's SDLK_* values.
namespace keycode {
inline constexpr int kEscape = 27, kSpace = ' ', kReturn = '\r', kTab = '\t', kBackspace = 8;
inline constexpr int kKeypadEnter = 0x40000058;
inline constexpr int kA = 'a', kD = 'd', kE = 'e', kQ = 'q', kR = 'r', kS = 's', kW = 'w';
inline constexpr int kF11 = 0x40000044;
inline constexpr int kRight = 0x4000004F, kLeft = 0x40000050, kDown = 0x40000051, kUp = 0x40000052;
inline constexpr int kLeftShift = 0x400000E1, kRightShift = 0x400000E5;
}  // namespace keycode

/// Gamepad axes by their SDL game-controller numbers.
enum class GamepadAxis {
  LeftX = 0,
  LeftY = 1,
  RightX = 2,
  RightY = 3,
  TriggerLeft = 4,
  TriggerRight = 5
};

/// The buttons of the phone controls, as Input names them.
inline constexpr const char* kRunButton = "Run";
inline constexpr const char* kHissButton = "Hiss";
inline constexpr const char* kMenuButton = "Menu";
inline constexpr const char* kConfirmButton = "Confirm";
inline constexpr const char* kReplayButton = "Replay";
inline constexpr const char* kBackButton = "Back";
inline constexpr const char* kNextTabButton = "NextTab";
inline constexpr const char* kPreviousTabButton = "PreviousTab";

class InputMapper {
 public:
  static constexpr float kStickDeadZone = 0.25f;  ///< share of the stick's travel ignored
  static constexpr float kTriggerThreshold = 0.5f;

  explicit InputMapper(Input& input) : input_(input) {}

  void KeyDown(int keycode);
  void KeyUp(int keycode);
  void GamepadButtonChanged(int button, bool down);
  /// `value` as SDL reports it: -32768..32767, sticks' Y positive downward, triggers 0..32767.
  void GamepadAxisChanged(int axis, int value);

  /// Mouse (pointer 0), pixels with the origin top-left. Moves count only while pressed, as a
  /// finger would.
  void MouseButton(bool down, glm::vec2 position);
  void MouseMotion(glm::vec2 position);
  /// A finger by the platform's id; pointers 1, 2, ... are given out while fingers are down.
  void Touch(int64_t finger, PointerPhase phase, glm::vec2 position);

  /// Lets go of everything held (the window lost focus): buttons up, stick centred, pointers up.
  void ReleaseAll();

  /// The direction and buttons held now, as last written.
  glm::vec2 stick() const { return stick_; }

 private:
  void Refresh();
  bool Held(int keycode) const;
  bool Pad(int button) const {
    return button >= 0 && button < 32 && ((padButtons_ >> button) & 1u);
  }
  bool Active(Action a) const;

  Input& input_;
  std::vector<int> keys_;    // held key codes
  uint32_t padButtons_ = 0;  // held pad buttons, the triggers past their threshold included
  float axes_[6] = {};
  glm::vec2 stick_{0};
  bool buttons_[kActionCount] = {};  // the named buttons as last written
  bool mouseDown_ = false;
  glm::vec2 mousePosition_{0};
  struct Finger {
    int64_t platformId;
    int pointerId;
    glm::vec2 position;
  };
  std::vector<Finger> fingers_;
};

}  // namespace lc
