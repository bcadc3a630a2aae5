/*
 * Records the player's input frame by frame and later drives Input with it again. Capture compares
 * Input and Screen with what it last saw and appends events for what changed or happened, so after
 * the first frame a quiet one adds nothing; Apply finds one frame's events and replays them
 * through Input's own calls. Playback relies on events_ being in frame order, with next_ as its
 * position. An event's fields mean different things for different kinds, and Capture, Apply,
 * ToJson and FromJson must agree on them.
 */
#include "platform/app/InputTape.h"

#include <iterator>
#include <map>

#include "platform/app/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputMapper.h"

namespace lc {

namespace {

// The buttons and developer keys a player can work; scripts and backends use these names.
const char* const kButtons[] = {kRunButton,    kHissButton,    kMenuButton,
                                kConfirmButton, kReplayButton,  kBackButton,
                                kNextTabButton, kPreviousTabButton};
const char* const kKeys[] = {"W", "E"};
// A name's position is the number of its Kind, and kShapes in FromJson follows the same order; a
// new kind has to go into all three at the same place.
const char* const kKinds[] = {"stick", "button", "key", "pointer", "click", "focus", "screen"};

// These numbers are what a saved tape holds, so changing them would change the meaning of existing
// tapes.
int PhaseNumber(PointerPhase p) {
  return p == PointerPhase::Down ? 0 : p == PointerPhase::Move ? 1 : 2;
}
PointerPhase PhaseOf(int n) {
  return n == 0 ? PointerPhase::Down : n == 1 ? PointerPhase::Move : PointerPhase::Up;
}

// Drives a button through the presses and releases that leave it as recorded this frame.
void ReplayButton(Input& input, const char* name, bool down, bool pressed, bool released) {
  bool now = input.GetButton(name);
  // Both edges happened within the frame, so the button is flipped and flipped back, then set to
  // its recorded end if that differs. From up, a tap that ends up runs true, false; one that ends
  // down runs true, false, true.
  if (pressed && released) {
    input.SetButton(name, !now);
    input.SetButton(name, now);
    if (now != down) input.SetButton(name, down);
  } else if (pressed || released) {
    input.SetButton(name, down);
  }
}

template <size_t N>
int IndexOf(const char* const (&names)[N], const std::string& name) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return int(i);
  return -1;
}

}  // namespace

// Resets the remembered state to values that make the next Capture write the stick and the screen,
// giving a tape a known start. Focus is assumed held, so it is written only if that is not so.
void InputTape::Clear() {
  events_.clear();
  texts_.clear();
  next_ = 0;
  started_ = false;
  stickX_ = stickY_ = 0;
  focus_ = true;
  width_ = height_ = 0;
  orientation_ = -1;
}

// Call once per frame, with `f` never falling, after the frame's input has arrived: the edges,
// clicks and pointer events read here belong to the current frame.
void InputTape::Capture(const Input& input, int64_t f) {
  Event e;
  e.frame = f;
  const glm::vec2 stick = input.stick();
  if (!started_ || stick.x != stickX_ || stick.y != stickY_) {
    e.kind = Kind::Stick;
    e.x = stickX_ = stick.x;
    e.y = stickY_ = stick.y;
    events_.push_back(e);
  }
  started_ = true;
  // Only edges are recorded; a button that is merely held adds no event.
  for (size_t i = 0; i < std::size(kButtons); ++i)
    if (input.GetButtonDown(kButtons[i]) || input.GetButtonUp(kButtons[i])) {
      Event b{f,
              Kind::Button,
              uint8_t(i),
              input.GetButton(kButtons[i]),
              input.GetButtonDown(kButtons[i]),
              input.GetButtonUp(kButtons[i])};
      events_.push_back(b);
    }
  // Only the press is kept for these keys, never the release; Apply makes up for that.
  for (size_t i = 0; i < std::size(kKeys); ++i)
    if (input.GetKeyDown(kKeys[i])) events_.push_back(Event{f, Kind::Key, uint8_t(i)});
  for (const PointerEvent& p : input.pointerEvents()) {
    Event pe{f, Kind::Pointer};
    pe.id = p.id;
    pe.phase = PhaseNumber(p.phase);
    pe.x = p.position.x;
    pe.y = p.position.y;
    events_.push_back(pe);
  }
  for (const std::string& path : input.clicks()) {
    Event c{f, Kind::Click};
    // The path itself goes into texts_, and the event carries its index.
    c.extra = int32_t(texts_.size());
    texts_.push_back(path);
    events_.push_back(c);
  }
  // A loss is noted even when the focus is back by the end of the frame; `pressed` holds the loss
  // and `down` the final state.
  if (input.focusChanged() || input.focusLost() || input.hasFocus() != focus_)
    events_.push_back(Event{f, Kind::Focus, 0, input.hasFocus(), input.focusLost()});
  focus_ = input.hasFocus();
  if (Screen::width() != width_ || Screen::height() != height_ ||
      Screen::orientation() != orientation_) {
    width_ = Screen::width();
    height_ = Screen::height();
    orientation_ = Screen::orientation();
    Event s{f, Kind::Screen};
    // For a screen event, `id` is the width, `phase` the height and `extra` the orientation.
    s.id = width_;
    s.phase = height_;
    s.extra = orientation_;
    events_.push_back(s);
  }
}

// Moves next_ to the first event at or after `frame`, going on from where it stands. With events
// at frames 1, 3, 3 and 7 and frame 3 already played, asking for 5 stays at the last event, while
// asking for 3 again rewinds and stops at the second.
void InputTape::Seek(int64_t frame) {
  // Back to the start when asked for an earlier frame (a tape played again).
  if (next_ > 0 && (next_ > events_.size() || events_[next_ - 1].frame >= frame)) next_ = 0;
  while (next_ < events_.size() && events_[next_].frame < frame) ++next_;
}

// Replays the events of exactly this frame; those of frames passed over are skipped, not caught
// up. With `screen` false, recorded screen changes are left out.
void InputTape::Apply(Input& input, int64_t frame, bool screen) {
  Seek(frame);
  for (; next_ < events_.size() && events_[next_].frame == frame; ++next_) {
    const Event& e = events_[next_];
    switch (e.kind) {
      case Kind::Stick:
        input.SetStick({e.x, e.y});
        break;
      case Kind::Button:
        ReplayButton(input, kButtons[e.name], e.down, e.pressed, e.released);
        break;
      case Kind::Key:
        // Let go first: the tape holds no releases, so the key may still be down from its last
        // replayed press and would show no new one.
        input.SetKey(kKeys[e.name], false);
        input.SetKey(kKeys[e.name], true);
        break;
      case Kind::Pointer:
        input.PushPointer({e.id, {e.x, e.y}, PhaseOf(e.phase)});
        break;
      case Kind::Click:
        input.PushClick(texts_[size_t(e.extra)]);
        break;
      case Kind::Focus:
        // Lost and regained within one frame: the loss has to be played before the return, or
        // Input would not see it.
        if (e.pressed && e.down) input.SetFocus(false);
        input.SetFocus(e.down);
        break;
      case Kind::Screen:
        if (!screen) break;
        // The orientation goes first because setting it can swap width and height; the recorded
        // size then has the last word.
        Screen::SetOrientation(e.extra);
        Screen::SetSize(e.id, e.phase);
        break;
    }
  }
}

// Writes each event as [frame, kind, fields...]. Buttons and keys go out by name rather than
// index, so their tables can be reordered without spoiling saved tapes.
ordered_json InputTape::ToJson() const {
  ordered_json out = ordered_json::array();
  for (const Event& e : events_) {
    const char* kind = kKinds[int(e.kind)];
    switch (e.kind) {
      case Kind::Stick:
        out.push_back({e.frame, kind, e.x, e.y});
        break;
      case Kind::Button:
        out.push_back({e.frame, kind, kButtons[e.name], e.down, e.pressed, e.released});
        break;
      case Kind::Key:
        out.push_back({e.frame, kind, kKeys[e.name]});
        break;
      case Kind::Pointer:
        out.push_back({e.frame, kind, e.id, e.phase, e.x, e.y});
        break;
      case Kind::Click:
        out.push_back({e.frame, kind, texts_[size_t(e.extra)]});
        break;
      case Kind::Focus:
        out.push_back({e.frame, kind, e.down, e.pressed});
        break;
      case Kind::Screen:
        out.push_back({e.frame, kind, e.id, e.phase, e.extra});
        break;
    }
  }
  return out;
}

bool InputTape::FromJson(const json& events, std::string& error) {
  Clear();
  if (!events.is_array()) {
    error = "\"events\" is not a list";
    return false;
  }
  // Each kind with the types of its fields, so that playing back never meets a field it
  // cannot read.
  static const char* const kShapes[] = {"nn", "sbbb", "s", "nnnn", "s", "bb", "nnn"};
  int64_t last = 0;
  for (const json& e : events) {
    if (!e.is_array() || e.size() < 2 || !e[0].is_number_integer() || !e[1].is_string()) {
      error = "an event is not [frame, kind, ...]";
      return false;
    }
    const int kind = IndexOf(kKinds, e[1].get<std::string>());
    if (kind < 0) {
      error = "an event of an unknown kind " + e[1].dump();
      return false;
    }
    const std::string shape = kShapes[kind];
    // A stick event, "nn", must have 4 entries. Frames may repeat but not fall, as Seek needs, and
    // starting `last` at 0 refuses negative ones. Once the length is wrong, `ok` stops the loop
    // before it reads past the end.
    bool ok = e.size() == shape.size() + 2 && e[0].get<int64_t>() >= last;
    for (size_t i = 0; ok && i < shape.size(); ++i) {
      const json& v = e[i + 2];
      ok = shape[i] == 'n' ? v.is_number() : shape[i] == 's' ? v.is_string() : v.is_boolean();
    }
    Event r{e[0].get<int64_t>(), Kind(kind)};
    if (ok) {
      switch (r.kind) {
        case Kind::Stick:
          r.x = e[2].get<float>();
          r.y = e[3].get<float>();
          break;
        case Kind::Button: {
          const int name = IndexOf(kButtons, e[2].get<std::string>());
          ok = name >= 0;
          // The 0 only keeps the index in range; with an unknown name `ok` is false and the event
          // is never stored.
          r.name = uint8_t(name < 0 ? 0 : name);
          r.down = e[3].get<bool>();
          r.pressed = e[4].get<bool>();
          r.released = e[5].get<bool>();
          break;
        }
        case Kind::Key: {
          const int name = IndexOf(kKeys, e[2].get<std::string>());
          ok = name >= 0;
          r.name = uint8_t(name < 0 ? 0 : name);
          break;
        }
        case Kind::Pointer:
          r.id = e[2].get<int32_t>();
          r.phase = e[3].get<int32_t>();
          // PhaseOf would take any other number for Up, so it is refused here.
          ok = r.phase >= 0 && r.phase <= 2;
          r.x = e[4].get<float>();
          r.y = e[5].get<float>();
          break;
        case Kind::Click:
          r.extra = int32_t(texts_.size());
          texts_.push_back(e[2].get<std::string>());
          break;
        case Kind::Focus:
          r.down = e[2].get<bool>();
          r.pressed = e[3].get<bool>();
          break;
        case Kind::Screen:
          r.id = e[2].get<int32_t>();
          r.phase = e[3].get<int32_t>();
          r.extra = e[4].get<int32_t>();
          break;
      }
    }
    if (!ok) {
      error = "a malformed or out-of-order event " + e.dump();
      Clear();
      return false;
    }
    events_.push_back(r);
    last = r.frame;
  }
  return true;
}

}  // namespace lc
