// The recording reader (`--replay FILE` in both programs): any text is a recording whose every
// field is in range, or an error naming the file and the field; a recording that loads plays
// back its frame times and input without a fault.
#include "FuzzSupport.h"
#include "platform/app/Screen.h"
#include "platform/backend/Recording.h"
#include "platform/input/Input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lc::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lc::Recording recording;
  std::string error;
  if (!recording.Parse(lc::fuzz::Text(data, size), "fuzz.json", error)) {
    lc::fuzz::Require(error.rfind("fuzz.json: ", 0) == 0 && error.size() > 11,
                      "a refused recording names the file and a reason", error);
    return 0;
  }
  int64_t covered = 0;
  for (const auto& [dt, n] : recording.frameTimes) covered += n;
  lc::fuzz::Require(covered == recording.frames, "the frame times cover the frames");
  lc::fuzz::Require(recording.events.lastFrame() <= recording.frames,
                    "no event lies past the last frame");
  // Played back as a replay would: a frame's time and input, a stretch from the start and the
  // last event's frame.
  lc::Input input;
  const int64_t played = std::min<int64_t>(recording.frames, 120);
  for (int64_t f = 0; f <= played; ++f) {
    const float dt = recording.FrameTime(f);
    lc::fuzz::Require(dt >= 0 && dt <= 0.1f, "a frame's time is one the engine can count");
    input.BeginFrame();
    recording.events.Apply(input, f, true);
  }
  input.BeginFrame();
  recording.events.Apply(input, recording.events.lastFrame(), true);
  lc::fuzz::Require(lc::Screen::width() > 0 && lc::Screen::height() > 0, "the screen has a size");
  return 0;
}
