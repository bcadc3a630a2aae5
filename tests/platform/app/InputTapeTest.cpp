// The input tape: what a run read, played back frame by frame, reads the same, in memory and
// through the recording file's JSON form; a malformed event is refused with a reason.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/app/InputTape.h"
#include "platform/input/Input.h"

namespace lc {
namespace {

// Frames of input as a backend would write them, each onto the state the last one left.
const std::vector<std::function<void(Input&)>> kFrames = {
    [](Input& in) {
      in.SetStick({0, 1});
    },
    [](Input& in) {
      in.SetButton("Run", true);
      in.PushPointer({1, {120, 640}, PointerPhase::Down});
    },
    [](Input& in) {
      in.SetButton("Hiss", true);
      in.SetButton("Hiss", false);  // pressed and let go within the frame
      in.PushPointer({1, {160, 600}, PointerPhase::Move});
      in.SetFocus(false);
      in.SetFocus(true);  // lost and back within the frame: still a loss
    },
    [](Input& in) {
      in.SetButton("Run", false);
      in.PushClick("Canvas/ResultList/WatchReplayBtn");
      in.PushPointer({1, {160, 600}, PointerPhase::Up});
      in.SetStick({-0.5f, 0.25f});
    },
    [](Input& in) {
      in.SetKey("W", true);
      in.SetButton("Replay", true);
    },
};

// What game code can read of a frame's input.
struct Reading {
  glm::vec2 stick;
  std::vector<bool> buttons;
  bool key;
  std::vector<PointerEvent> pointers;
  std::vector<std::string> clicks;
  bool focus, focusLost;

  explicit Reading(const Input& in)
      : stick(in.stick()),
        key(in.GetKeyDown("W")),
        pointers(in.pointerEvents()),
        clicks(in.clicks()),
        focus(in.hasFocus()),
        focusLost(in.focusLost()) {
    for (const char* b : {"Run", "Hiss", "Menu", "Confirm", "Replay"})
      buttons.insert(buttons.end(), {in.GetButton(b), in.GetButtonDown(b), in.GetButtonUp(b)});
  }
  bool operator==(const Reading& o) const {
    bool same = stick == o.stick && buttons == o.buttons && key == o.key && clicks == o.clicks &&
                focus == o.focus && focusLost == o.focusLost &&
                pointers.size() == o.pointers.size();
    for (size_t i = 0; same && i < pointers.size(); ++i)
      same = pointers[i].id == o.pointers[i].id && pointers[i].phase == o.pointers[i].phase &&
             pointers[i].position == o.pointers[i].position;
    return same;
  }
};

TEST(InputTape, PlaysBackWhatEachFrameReadInMemoryAndThroughItsJson) {
  Input live;
  live.SetDeveloperKeys(true);
  InputTape tape;
  std::vector<Reading> read;
  for (size_t f = 0; f < kFrames.size(); ++f) {
    live.BeginFrame();
    kFrames[f](live);
    tape.Capture(live, int64_t(f + 1));
    read.emplace_back(live);
  }
  InputTape fromFile;
  std::string error;
  ASSERT_TRUE(fromFile.FromJson(json::parse(tape.ToJson().dump()), error)) << error;
  for (InputTape* played : {&tape, &fromFile}) {
    Input again;
    again.SetDeveloperKeys(true);
    for (size_t f = 0; f < kFrames.size(); ++f) {
      again.BeginFrame();
      played->Apply(again, int64_t(f + 1), false);
      EXPECT_TRUE(Reading(again) == read[f]) << "frame " << f + 1;
    }
  }
}

TEST(InputTape, RefusesAMalformedEventWithAReason) {
  const struct {
    const char* events;
    const char* reason;
  } cases[] = {
      {R"([[1, "stick", 0]])", "malformed"},
      {R"([[1, "button", "Jump", true, true, false]])", "malformed"},
      {R"([[2, "stick", 0, 1], [1, "stick", 1, 0]])", "out-of-order"},
      {R"([[1, "wiggle"]])", "unknown kind"},
      {R"([{"frame": 1}])", "not [frame, kind"},
  };
  for (const auto& c : cases) {
    InputTape tape;
    std::string error;
    EXPECT_FALSE(tape.FromJson(json::parse(c.events), error)) << c.events;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.events << ": " << error;
    EXPECT_EQ(tape.size(), 0u) << "a refused tape kept events";
  }
}

}  // namespace
}  // namespace lc
