/*
 * Keeps one shared record of the input: setters raise pressed and released edges beside the held
 * state, and BeginFrame clears the edges and event lists but not what is held.
 */
#include "platform/input/Input.h"

namespace lc {

Input& Input::Get() {
  static Input input;
  return input;
}

void Input::BeginFrame() {
  for (auto& [name, b] : buttons_) b.pressed = b.released = false;
  for (auto& [name, k] : keys_) k.pressed = k.released = false;
  pointers_.clear();
  clicks_.clear();
  focusChanged_ = false;
  focusLost_ = false;
}

namespace {
// Edges come from changes of state only. A tap that starts and ends within one frame leaves
// pressed and released both true, so it is not lost.
template <class Map>
void SetState(Map& map, const std::string& name, bool down) {
  auto& b = map[name];
  if (down && !b.down) b.pressed = true;
  if (!down && b.down) b.released = true;
  b.down = down;
}
// Uses find, so asking for an unknown name gives false and adds no entry.
template <class Map, class F>
bool Read(const Map& map, const std::string& name, F f) {
  auto it = map.find(name);
  return it != map.end() && f(it->second);
}
}  // namespace

void Input::SetButton(const std::string& name, bool down) { SetState(buttons_, name, down); }
bool Input::GetButton(const std::string& name) const {
  return Read(buttons_, name, [](auto& b) { return b.down; });
}
bool Input::GetButtonDown(const std::string& name) const {
  return Read(buttons_, name, [](auto& b) { return b.pressed; });
}
bool Input::GetButtonUp(const std::string& name) const {
  return Read(buttons_, name, [](auto& b) { return b.released; });
}

void Input::SetKey(const std::string& key, bool down) { SetState(keys_, key, down); }
bool Input::GetKeyDown(const std::string& key) const {
  return developerKeys_ && Read(keys_, key, [](auto& b) { return b.pressed; });
}

// Also turns developer keys off and sets the focus back to true.
void Input::Reset() { *this = Input(); }

}  // namespace lc
