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
const char* const kKinds[] = {"stick", "button", "key", "pointer", "click", "focus", "screen"};

int PhaseNumber(PointerPhase p) {
  return p == PointerPhase::Down ? 0 : p == PointerPhase::Move ? 1 : 2;
}
PointerPhase PhaseOf(int n) {
  return n == 0 ? PointerPhase::Down : n == 1 ? PointerPhase::Move : PointerPhase::Up;
}

// Drives a button through the presses and releases that leave it as recorded this frame.
void ReplayButton(Input& input, const char* name, bool down, bool pressed, bool released) {
  bool now = input.GetButton(name);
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
    c.extra = int32_t(texts_.size());
    texts_.push_back(path);
    events_.push_back(c);
  }
  if (input.focusChanged() || input.focusLost() || input.hasFocus() != focus_)
    events_.push_back(Event{f, Kind::Focus, 0, input.hasFocus(), input.focusLost()});
  focus_ = input.hasFocus();
  if (Screen::width() != width_ || Screen::height() != height_ ||
      Screen::orientation() != orientation_) {
    width_ = Screen::width();
    height_ = Screen::height();
    orientation_ = Screen::orientation();
    Event s{f, Kind::Screen};
    s.id = width_;
    s.phase = height_;
    s.extra = orientation_;
    events_.push_back(s);
  }
}

void InputTape::Seek(int64_t frame) {
  // Back to the start when asked for an earlier frame (a tape played again).
  if (next_ > 0 && (next_ > events_.size() || events_[next_ - 1].frame >= frame)) next_ = 0;
  while (next_ < events_.size() && events_[next_].frame < frame) ++next_;
}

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
        if (e.pressed && e.down) input.SetFocus(false);
        input.SetFocus(e.down);
        break;
      case Kind::Screen:
        if (!screen) break;
        Screen::SetOrientation(e.extra);
        Screen::SetSize(e.id, e.phase);
        break;
    }
  }
}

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

bool InputTape::FromJson(const json& events, std::string& error, int64_t lastFrame) {
  Clear();
  if (!events.is_array()) {
    error = "events: expected a list, got " + std::string(events.type_name());
    return false;
  }
  // Each kind with the number of its fields, so that playing back never meets a field it
  // cannot read.
  static const size_t kSizes[] = {2, 4, 1, 4, 1, 2, 3};
  // Where a pointer may be: the largest screen and as far again beyond it (a mouse dragged
  // out of the window keeps reporting).
  constexpr float kReach = 2.0f * Screen::kMaxSide;
  int64_t last = 0;
  try {
    for (size_t i = 0; i < events.size(); ++i) {
      const json& e = events[i];
      const std::string at = "events[" + std::to_string(i) + "]";
      auto field = [&at](size_t k) { return at + "[" + std::to_string(k) + "]"; };
      if (!e.is_array() || e.size() < 2)
        throw DataError(at + ": an event is not [frame, kind, ...]");
      Event r;
      r.frame = As<int64_t>(e[0], field(0) + " (frame)");
      if (r.frame < last)
        throw DataError(field(0) + ": an out-of-order event (frame " + std::to_string(r.frame) +
                        " after " + std::to_string(last) + ")");
      if (r.frame > lastFrame)
        throw DataError(field(0) + ": an event at frame " + std::to_string(r.frame) +
                        ", past the last frame " + std::to_string(lastFrame));
      const int kind = IndexOf(kKinds, As<std::string>(e[1], field(1)));
      if (kind < 0) throw DataError(field(1) + ": an event of an unknown kind " + e[1].dump());
      r.kind = Kind(kind);
      if (e.size() != kSizes[kind] + 2)
        throw DataError(at + ": a malformed " + kKinds[kind] + " event (" +
                        std::to_string(kSizes[kind]) + " values after the kind, got " +
                        std::to_string(e.size() - 2) + ")");
      auto name = [&](const auto& names, size_t k) {
        const int n = IndexOf(names, As<std::string>(e[k], field(k)));
        if (n < 0) throw DataError(field(k) + ": a malformed event, unknown name " + e[k].dump());
        return uint8_t(n);
      };
      switch (r.kind) {
        case Kind::Stick:
          r.x = AsIn(e[2], field(2), -1.0f, 1.0f);
          r.y = AsIn(e[3], field(3), -1.0f, 1.0f);
          break;
        case Kind::Button:
          r.name = name(kButtons, 2);
          r.down = As<bool>(e[3], field(3));
          r.pressed = As<bool>(e[4], field(4));
          r.released = As<bool>(e[5], field(5));
          break;
        case Kind::Key:
          r.name = name(kKeys, 2);
          break;
        case Kind::Pointer:
          r.id = As<int32_t>(e[2], field(2) + " (pointer id)");
          r.phase = AsIn(e[3], field(3) + " (phase)", 0, 2);
          r.x = AsIn(e[4], field(4), -kReach, kReach);
          r.y = AsIn(e[5], field(5), -kReach, kReach);
          break;
        case Kind::Click: {
          std::string path = As<std::string>(e[2], field(2));
          if (path.size() > 1024) throw DataError(field(2) + ": a path longer than 1024 bytes");
          r.extra = int32_t(texts_.size());
          texts_.push_back(std::move(path));
          break;
        }
        case Kind::Focus:
          r.down = As<bool>(e[2], field(2));
          r.pressed = As<bool>(e[3], field(3));
          break;
        case Kind::Screen:
          r.id = AsIn(e[2], field(2) + " (width)", 1, Screen::kMaxSide);
          r.phase = AsIn(e[3], field(3) + " (height)", 1, Screen::kMaxSide);
          r.extra = As<int32_t>(e[4], field(4) + " (orientation)");
          if (r.extra != Screen::kPortrait && r.extra != Screen::kLandscapeLeft)
            throw DataError(field(4) +
                            " (orientation): expected 1 (portrait) or 3 (landscape), got " +
                            std::to_string(r.extra));
          break;
      }
      events_.push_back(r);
      last = r.frame;
    }
  } catch (const DataError& e) {
    error = e.what();
    Clear();
    return false;
  }
  return true;
}

}  // namespace lc
