// Bindings: which keys and gamepad buttons work each of the player's actions (the four stick
// directions and the named buttons of Input). The InputMapper reads input through them; the
// game's controls page changes them and keeps them in a file of their own. Keys are SDL key
// codes, pad buttons SDL game-controller button numbers, with the two triggers as extra
// buttons past them. An action may have several of each, and a key or button serves one action
// only, so nothing pressed does two things the player did not ask for; the one pair that shares
// by design is the pad's A, which hisses in play and confirms in the menus.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace lc {

enum class Action {
  Up,
  Down,
  Left,
  Right,
  Run,
  Hiss,
  Menu,
  Confirm,
  Back,
  Replay,
  NextTab,
  PreviousTab,
};
inline constexpr int kActionCount = 12;

/// Gamepad buttons by their SDL game-controller numbers; the triggers count as buttons here.
enum class GamepadButton {
  A = 0,
  B = 1,
  X = 2,
  Y = 3,
  Back = 4,
  Guide = 5,
  Start = 6,
  LeftStick = 7,
  RightStick = 8,
  LeftShoulder = 9,
  RightShoulder = 10,
  DpadUp = 11,
  DpadDown = 12,
  DpadLeft = 13,
  DpadRight = 14,
  LeftTrigger = 30,
  RightTrigger = 31,
};

struct Binding {
  std::vector<int> keys;  ///< SDL key codes
  std::vector<int> pad;   ///< GamepadButton numbers
};

struct Bindings {
  std::array<Binding, kActionCount> of;

  Binding& operator[](Action a) { return of[size_t(a)]; }
  const Binding& operator[](Action a) const { return of[size_t(a)]; }

  /// WASD or arrows steer, Shift runs, Space hisses, Escape is the menu, Enter confirms,
  /// Backspace goes back, R replays, Tab and Q switch tabs; on the pad the d-pad steers, the
  /// right trigger runs, A hisses and confirms, Start is the menu, B goes back, Y replays and
  /// the shoulder buttons switch tabs.
  static Bindings Defaults();

  /// The action other than `except` whose keys (or pad buttons) already hold `code` and may
  /// not share it with `except`; none when it is free.
  std::optional<Action> KeyClash(int code, Action except) const;
  std::optional<Action> PadClash(int button, Action except) const;
};

/// The action's name as Input and scripts know it: "Up", "Run", "Confirm", ...
const char* ActionName(Action a);
std::optional<Action> ActionFromName(const std::string& name);

/// A key's name as players read it ("Space", "Left Shift", "W"); SDL's names.
std::string KeyName(int keycode);
/// The key code of a name KeyName gives (any case); none for an unknown name.
std::optional<int> KeyFromName(const std::string& name);
/// A pad button's short name: "A", "Start", "LB", "RT", "D-pad up".
std::string PadButtonName(int button);
std::optional<int> PadButtonFromName(const std::string& name);

}  // namespace lc
