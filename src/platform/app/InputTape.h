// InputTape: the input a run read, frame by frame, kept so that it can be fed to the game again
// and the game reads exactly the same. Each frame it notes only what changed against the frame
// before: the stick, the edges of the buttons and developer keys, pointer events, widget clicks,
// the focus and the screen. Playing a frame back turns the state left by the frame before into
// the state the run read.
//
// Events are small fixed records in one growing list, so a tape kept during every run costs
// next to nothing per frame. A recording file (Recording.h) writes a tape as JSON and reads it
// back; the death screen's replay (RunReplay.h) keeps one in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace lc {

class Input;

class InputTape {
 public:
  /// Forgets every event; the next Capture notes the stick and the screen whatever they are.
  void Clear();
  /// Room for `events` events, so that keeping them allocates nothing until then.
  void Reserve(size_t events) { events_.reserve(events); }
  /// Notes what `input` (as the game is about to read it in `frame`) changed since the last
  /// capture. Frames must not go back.
  void Capture(const Input& input, int64_t frame);
  /// Writes the events of `frame` into `input`, which holds the state after the frame before
  /// with this frame's edges cleared. `screen`: also resize the screen as recorded.
  void Apply(Input& input, int64_t frame, bool screen);
  /// The frame of the last event; 0 when there is none.
  int64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
  size_t size() const { return events_.size(); }

  /// The events as [frame, kind, ...] arrays, the recording file's form.
  ordered_json ToJson() const;
  /// Reads that form; false with a reason naming the event and its field that is wrong
  /// ("events[12][4]: ..."). Frames must not go back nor pass `lastFrame`.
  bool FromJson(const json& events, std::string& error, int64_t lastFrame = INT64_MAX);

 private:
  enum class Kind : uint8_t { Stick, Button, Key, Pointer, Click, Focus, Screen };
  struct Event {
    int64_t frame = 0;
    Kind kind = Kind::Stick;
    uint8_t name = 0;  ///< Button: index into the buttons; Key: into the keys
    bool down = false, pressed = false, released = false;  ///< Button; Focus: down, pressed
    int32_t id = 0, phase = 0;                             ///< Pointer; Screen: width, height
    int32_t extra = 0;   ///< Screen: orientation; Click: index into texts_
    float x = 0, y = 0;  ///< Stick, Pointer
  };
  void Seek(int64_t frame);

  std::vector<Event> events_;
  std::vector<std::string> texts_;  ///< click paths
  size_t next_ = 0;                 ///< the first event not yet applied
  // What the game read at the last capture, to note only changes.
  bool started_ = false;
  float stickX_ = 0, stickY_ = 0;
  bool focus_ = true;
  int width_ = 0, height_ = 0, orientation_ = -1;
};

}  // namespace lc
