/*
 * Keeps the held state of buttons and keys by name and derives each frame's press and release
 * edges from it. BeginFrame must run before the frame's input is written, or it would wipe the new
 * edges.
 */
#include "platform/input/Input.h"

namespace lc {

Input& Input::Get() {
  static Input input;
  return input;
}

void Input::BeginFrame() {
  // Only the edges go; `down` stays, so a held button remains held across frames.
  for (auto& [name, b] : buttons_) b.pressed = b.released = false;
  for (auto& [name, k] : keys_) k.pressed = k.released = false;
  pointers_.clear();
  clicks_.clear();
  stickPush_ = glm::vec2(0);
  focusChanged_ = false;
  focusLost_ = false;
  pressed_ = false;
}

namespace {
template <class Map>
bool SetState(Map& map, const std::string& name, bool down) {
  auto& b = map[name];
  const bool pressed = down && !b.down;
  // Edges are only set here, never cleared, so a tap within one frame reports both press and
  // release. A repeated down while held adds no edge.
  if (pressed) b.pressed = true;
  if (!down && b.down) b.released = true;
  b.down = down;
  return pressed;
}
template <class Map, class F>
bool Read(const Map& map, const std::string& name, F f) {
  // Uses find, as operator[] would add an entry for every name asked about.
  auto it = map.find(name);
  return it != map.end() && f(it->second);
}
}  // namespace

void Input::SetButton(const std::string& name, bool down) {
  if (SetState(buttons_, name, down)) pressed_ = true;
}
bool Input::GetButton(const std::string& name) const {
  return Read(buttons_, name, [](auto& b) { return b.down; });
}
bool Input::GetButtonDown(const std::string& name) const {
  return Read(buttons_, name, [](auto& b) { return b.pressed; });
}
bool Input::GetButtonUp(const std::string& name) const {
  return Read(buttons_, name, [](auto& b) { return b.released; });
}

void Input::ConsumeButtonDown(const std::string& name) {
  if (auto it = buttons_.find(name); it != buttons_.end()) it->second.pressed = false;
}

void Input::SetKey(const std::string& key, bool down) {
  if (SetState(keys_, key, down)) pressed_ = true;
}
bool Input::GetKeyDown(const std::string& key) const {
  return developerKeys_ && Read(keys_, key, [](auto& b) { return b.pressed; });
}

void Input::Reset() { *this = Input(); }

}  // namespace lc
