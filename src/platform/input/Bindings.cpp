/*
 * Builds the default controls, finds which action already holds a key or pad button, and turns
 * actions, keys and pad buttons into names and back. Both clash searches run through one template,
 * told which list to read and whether the pad's shared pair applies. They only report a clash and
 * change nothing, so acting on it is left to the caller. Name lookups walk small constant tables
 * in both directions, and keys not found in theirs go on to SDL.
 */
#include "platform/input/Bindings.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/input/InputMapper.h"

namespace lc {

namespace {

// The buttons' names are Input's own (InputMapper.h), spelled once.
constexpr const char* kActionNames[kActionCount] = {
    "Up",        "Down",         "Left",      "Right",       kRunButton,     kHissButton,
    kMenuButton, kConfirmButton, kBackButton, kReplayButton, kNextTabButton, kPreviousTabButton};

struct PadName {
  GamepadButton button;
  const char* name;
};
constexpr PadName kPadNames[] = {
    {GamepadButton::A, "A"},
    {GamepadButton::B, "B"},
    {GamepadButton::X, "X"},
    {GamepadButton::Y, "Y"},
    {GamepadButton::Back, "Back"},
    {GamepadButton::Guide, "Guide"},
    {GamepadButton::Start, "Start"},
    {GamepadButton::LeftStick, "LS"},
    {GamepadButton::RightStick, "RS"},
    {GamepadButton::LeftShoulder, "LB"},
    {GamepadButton::RightShoulder, "RB"},
    {GamepadButton::DpadUp, "D-pad up"},
    {GamepadButton::DpadDown, "D-pad down"},
    {GamepadButton::DpadLeft, "D-pad left"},
    {GamepadButton::DpadRight, "D-pad right"},
    {GamepadButton::LeftTrigger, "LT"},
    {GamepadButton::RightTrigger, "RT"},
};

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char holds for non-ASCII bytes on some platforms.
std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The pad's A both hisses (in play) and confirms (in menus), which never meet.
bool MayShare(Action a, Action b, bool pad) {
  // Matches the two actions in either order, so callers need not care which one is being rebound.
  auto pair = [&](Action x, Action y) { return (a == x && b == y) || (a == y && b == x); };
  return pad && pair(Action::Hiss, Action::Confirm);
}

// `list` picks the keys or the pad buttons of a binding. The result is the first holder in enum
// order, even when several actions hold the code.
template <class F>
std::optional<Action> Clash(const Bindings& b, int code, Action except, bool pad, F list) {
  for (int i = 0; i < kActionCount; ++i) {
    Action a = Action(i);
    // With the defaults, button A (0) asked for Hiss skips Hiss itself and Confirm, and comes out
    // free; asked for Menu it reports Hiss, which precedes Confirm.
    if (a == except || MayShare(a, except, pad)) continue;
    const std::vector<int>& codes = list(b[a]);
    if (std::find(codes.begin(), codes.end(), code) != codes.end()) return a;
  }
  return std::nullopt;
}

}  // namespace

Bindings Bindings::Defaults() {
  Bindings b;
  auto pad = [](GamepadButton g) { return int(g); };
  b[Action::Up] = {{SDLK_w, SDLK_UP}, {pad(GamepadButton::DpadUp)}};
  b[Action::Down] = {{SDLK_s, SDLK_DOWN}, {pad(GamepadButton::DpadDown)}};
  b[Action::Left] = {{SDLK_a, SDLK_LEFT}, {pad(GamepadButton::DpadLeft)}};
  b[Action::Right] = {{SDLK_d, SDLK_RIGHT}, {pad(GamepadButton::DpadRight)}};
  b[Action::Run] = {{SDLK_LSHIFT, SDLK_RSHIFT}, {pad(GamepadButton::RightTrigger)}};
  b[Action::Hiss] = {{SDLK_SPACE}, {pad(GamepadButton::A)}};
  b[Action::Menu] = {{SDLK_ESCAPE}, {pad(GamepadButton::Start)}};
  b[Action::Confirm] = {{SDLK_RETURN, SDLK_KP_ENTER}, {pad(GamepadButton::A)}};
  b[Action::Back] = {{SDLK_BACKSPACE}, {pad(GamepadButton::B)}};
  b[Action::Replay] = {{SDLK_r}, {pad(GamepadButton::Y)}};
  b[Action::NextTab] = {{SDLK_TAB}, {pad(GamepadButton::RightShoulder)}};
  b[Action::PreviousTab] = {{SDLK_q}, {pad(GamepadButton::LeftShoulder)}};
  return b;
}

std::optional<Action> Bindings::KeyClash(int code, Action except) const {
  // Passing false for `pad` switches the shared pair off, so on the keyboard Hiss and Confirm do
  // clash. The lambda's explicit return type keeps it from copying the vector.
  return Clash(*this, code, except, false,
               [](const Binding& b) -> const std::vector<int>& { return b.keys; });
}

std::optional<Action> Bindings::PadClash(int button, Action except) const {
  return Clash(*this, button, except, true,
               [](const Binding& b) -> const std::vector<int>& { return b.pad; });
}

const char* ActionName(Action a) { return kActionNames[size_t(a)]; }

// Exact match, case included, unlike the key and pad button lookups below.
std::optional<Action> ActionFromName(const std::string& name) {
  for (int i = 0; i < kActionCount; ++i)
    if (name == kActionNames[i]) return Action(i);
  return std::nullopt;
}

// The names players know better than SDL's for two keys every menu names.
constexpr struct {
  SDL_Keycode key;
  const char* name;
} kKeyNames[] = {{SDLK_RETURN, "Enter"}, {SDLK_ESCAPE, "Esc"}};

std::string KeyName(int keycode) {
  // The table goes first because SDL has its own names for these keys and would otherwise win.
  for (const auto& k : kKeyNames)
    if (k.key == keycode) return k.name;
  const char* name = SDL_GetKeyName(SDL_Keycode(keycode));
  // SDL gives an empty string for a key it has no name for; the number then stands in, so the
  // result is never empty.
  if (name && *name) return name;
  return "#" + std::to_string(keycode);
}

std::optional<int> KeyFromName(const std::string& name) {
  if (name.empty()) return std::nullopt;
  for (const auto& n : kKeyNames)
    if (Lower(name) == Lower(n.name)) return int(n.key);
  // Names outside the table are left to SDL, so its own "Return" and "Escape" work as well as
  // "Enter" and "Esc".
  SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
  if (k != SDLK_UNKNOWN) return int(k);
  return std::nullopt;
}

std::string PadButtonName(int button) {
  for (const PadName& p : kPadNames)
    if (int(p.button) == button) return p.name;
  // A button missing from the table, say 40, reads "#40".
  return "#" + std::to_string(button);
}

std::optional<int> PadButtonFromName(const std::string& name) {
  for (const PadName& p : kPadNames)
    if (Lower(name) == Lower(p.name)) return int(p.button);
  return std::nullopt;
}

}  // namespace lc
