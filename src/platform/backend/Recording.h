// Recording: a run kept as what made it, so that it can be played again bit for bit. It holds
// the seed, a hash of the content (every file under assets/), the save the run started from,
// the clock's start, the length of every frame, and every input event with its frame, as the
// game read them after the backend (and any script or autopilot) wrote them. Once a second it
// keeps a hash of the world's state (every active volume's pose, the time, the scene), and at
// the end one more: a replay compares its own and names the first second that differs.
//
// The desktop game and the simulator both record (`--record FILE`) and replay (`--replay
// FILE`); a recording of either plays in the other. The backends below wrap the program's own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/app/InputTape.h"
#include "platform/core/Clock.h"
#include "platform/core/Json.h"

namespace lc {

/// How a run started: what a replay must set up before the engine's first frame.
struct RecordingStart {
  uint64_t seed = 1;
  std::string content;   ///< ContentHash() of the recording build
  bool hasSave = false;  ///< a save file existed at the start
  std::string save;      ///< its text
  DateTime clock;        ///< the clock at the start; it then runs with unscaled time
  std::string scene;     ///< the scene gone to after the title ("" stays on the title)
  bool invulnerable = false;
  std::string madeWith;  ///< the command line that made it, to make it again
};

/// FNV-1a (64 bits) of every file under the asset root, path and bytes, in path order.
std::string ContentHash();
/// The world's state as a hash: the frame, the time, the scene, and the pose of every active
/// volume in hierarchy order.
std::string StateHash();
/// Pins the clock to `start` plus the unscaled time run since the engine started.
void PinClock(const DateTime& start);

/// Wraps a backend and records what the game reads from it.
class RecordingBackend : public BackendWrapper {
 public:
  RecordingBackend(std::unique_ptr<Backend> inner, RecordingStart start);
  bool PollEvents() override;

  /// Adds the content hash and the final state hash and writes the recording; false with a
  /// reason.
  bool Save(const std::string& path, const std::string& content, std::string& error);

 private:
  void Capture();
  RecordingStart start_;
  InputTape tape_;
  ordered_json hashes_ = ordered_json::array();
  std::vector<std::pair<float, long long>> frameTimes_;  ///< run-length: seconds, frames
  int64_t frames_ = 0;
};

/// A recording read back.
struct Recording {
  RecordingStart start;
  bool keyboard = false, developerKeys = false;
  int64_t frames = 0;
  /// The frames' lengths as the file keeps them, run-length: seconds, frames in a row.
  std::vector<std::pair<float, int64_t>> frameTimes;
  std::vector<std::pair<int64_t, std::string>> hashes;  ///< frame, state hash
  std::string finalHash;
  InputTape events;  ///< played back frame by frame; it keeps its place

  /// Most frames a recording may hold: as many as the simulator runs at most.
  static constexpr int64_t kMaxFrames = 1000000000;

  /// Reads a recording file; false with one line naming the file and the field that is wrong.
  /// Every field is checked for its type and range before anything is sized by it, so no file
  /// can crash the reader or make it allocate more than its own size in memory.
  bool Load(const std::string& path, std::string& error);
  /// The same from the file's text; `path` only names it in the error.
  bool Parse(const std::string& text, const std::string& path, std::string& error);
  /// The length of frame `frame` (from 0) in seconds; 1/60 past the recorded frames.
  float FrameTime(int64_t frame) const;

 private:
  std::vector<int64_t> frameEnds_;  ///< the frame after each run of frameTimes
};

/// Wraps a backend and replays a recording through it: the backend's own input is read (a
/// window still closes) but the game sees only the recorded input and frame times.
class ReplayBackend : public BackendWrapper {
 public:
  ReplayBackend(std::unique_ptr<Backend> inner, Recording& recording);
  bool Start(std::string& error) override;
  bool PollEvents() override;
  float FrameSeconds() override;

  /// All recorded frames have run.
  bool Done() const;
  /// Empty while the replay agrees with the recording; else what differed first.
  const std::string& mismatch() const { return mismatch_; }
  /// Call after the last frame: compares the final state; returns a line saying how it went,
  /// and sets mismatch() when it differs.
  std::string Finish();

 private:
  Recording& rec_;
  size_t nextHash_ = 0;
  std::string mismatch_;
  std::string content_;  ///< ContentHash() of the assets it plays with
};

/// What --record FILE and --replay FILE do around a program's run, the same in the desktop game
/// and the simulator: set up before the engine starts, wrap the backend, tell the frame loop
/// when to stop, and at the end save the recording or judge the replay.
class RecordSession {
 public:
  struct Run {
    uint64_t seed = 1;
    std::string dataDir;  ///< a replay gets a fresh folder with the recorded save
    std::string scene;
    bool invulnerable = false;
    DateTime clock;  ///< where the clock starts (pinned) when recording
  };

  /// Before Engine::Init. At most one of the paths is set; `madeWith` is the command line.
  /// A replay replaces what `run` says with the recording's. False with a reason.
  bool Prepare(const std::string& recordPath, const std::string& replayPath,
               const std::string& madeWith, Run& run, std::string& error);
  /// The backend to give the engine: `inner`, wrapped to record or replay.
  std::unique_ptr<Backend> Wrap(std::unique_ptr<Backend> inner);
  bool replaying() const { return replay_ != nullptr; }
  /// After each frame: a replay has run its frames or gone astray.
  bool Stop() const;
  /// After the last frame: writes the recording, or prints the replay's verdict. Returns the
  /// exit status: 0, or 1 when the recording cannot be written or the replay differs.
  int Finish(const char* program);

 private:
  std::string recordPath_;
  RecordingStart start_;
  Recording recording_;
  RecordingBackend* record_ = nullptr;
  ReplayBackend* replay_ = nullptr;
  bool replayWanted_ = false;
};

}  // namespace lc
