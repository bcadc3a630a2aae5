// RunReplay: the player's last run kept in memory so that the death screen can show it again,
// bit for bit. From the moment the play scene starts to load it keeps what the run starts
// from (the random state, the frame's timing, the record and the missions, the input held)
// and then every frame's length and input as the game read them, until the death screen is
// up. "Watch replay" loads the play scene again from that start and feeds it the kept frames:
// the same lanes, cars, cat path and death.
//
// While a replay plays the player's own input does not reach the run. Holding the run button
// (its key, its pad button, or the replay's own fast-forward button on the screen) shows the
// run twice as fast, and four times after a second held; any other press (key, click, touch)
// ends the replay and brings the death screen back at once over the stilled field; a lost
// focus pauses it (the pause menu opens) and it goes on when the menu closes. A replay that
// reaches its end hands the game back once its death screen has settled. A replay counts
// nothing: it runs on a held record (InfoMgr::HoldRecord) that goes back as it was when it ends.
//
// Going fast changes only what is drawn: every kept frame still runs, one to an engine frame,
// with its own length and input, and the frames between two drawn ones are left out of the
// picture (EngineSystem::ShowFrame) and not held to the frame rate. So the run goes exactly as
// it went, to the same death in the same frame. Time in which the run stood still (its pause
// menu, the tutorial) is not drawn at all, and until the cat first moves the run is shown at
// the fastest speed: nobody wants to watch a cat stand.
//
// The title's demo is not the player's run and is not kept. An engine system, so that it can
// set a frame's length and read and write the frame's input before any scene sees it.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "data/InfoMgr.h"
#include "platform/app/EngineSystem.h"
#include "platform/app/InputTape.h"
#include "platform/input/Input.h"

class RunReplay : public lc::EngineSystem {
 public:
  /// The running engine's replay keeper, made on first use.
  static RunReplay& Get();
  /// The keeper if the running engine has one.
  static RunReplay* Find();
  /// A replay is being shown (or paused) in the running engine.
  static bool Replaying();

  /// A whole run, from its start to its death screen, is kept and can be watched.
  bool HasRun() const { return complete_; }
  /// The next load of the play scene plays the kept run; false when there is none.
  bool Watch();
  /// The death screen came up with `speech` as its text: a kept run ends here.
  void DeathScreenUp(const std::string& speech);
  /// The death screen's speech is all there: a replay that reached its end hands over.
  void Settled();
  /// Frames of the kept run, its load frame first.
  int64_t frames() const { return frames_; }
  /// While a run is being kept: the frame of it the engine runs now (0 is the load frame);
  /// -1 otherwise.
  int64_t KeptFrame() const;
  /// The game's random stream where the run being kept started.
  uint64_t StartRandom() const { return start_.random; }

  /// How a replay goes faster: kept frames to a drawn one.
  static constexpr int kFast = 2, kFaster = 4;
  /// Held this many drawn frames (a second on screen), fast becomes faster.
  static constexpr int kFasterAfter = 60;
  /// Kept frames to a drawn one in the replay now: 1 at the run's own pace.
  int speed() const { return speed_; }
  /// The player's own input: while a replay plays, Input holds the kept run's in the frame's
  /// middle (for the run to read); a hint naming the player's keys reads this.
  static const lc::Input& PlayerInput();

  /// What a run starts from, besides the save record: the random stream, the load frame's
  /// timing, the course and the input held.
  struct RunStart {
    uint64_t random = 0;  ///< the game's random stream at the load
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, fixedTimeOwed = 0;
    uint64_t course = 0;  ///< Course::Seed() of the run; 0 for none
    std::string daily;    ///< Course::Daily() of the run
    lc::Input input;      ///< as the game read it in the load frame
  };
  /// A kept run in a form that can outlive the session (BestRuns.h keeps the best on disk).
  struct Kept : RunStart {
    std::string record;  ///< the save record it started from, as the save file holds it
    lc::InputTape tape;
    std::vector<float> lengths;
    int64_t frames = 0;
    std::string speech;
  };
  /// The whole kept run; false when there is none.
  bool Export(Kept& out) const;
  /// `run` becomes the kept run, to be watched with Watch().
  void Import(const Kept& run);

  /// Every scene load, before the scene is built: a play scene starts a kept run or a replay.
  void Loading(const std::string& key);

  int Order() const override { return -90; }  // after the demo's driver, before widgets
  float FrameSeconds(float seconds) override;
  void BeginFrame() override;
  void LateFrame(float dt, float unscaledDt) override;
  bool ShowFrame() override;

 private:
  enum class Mode { Idle, Recording, Pending, Replaying };
  void StartRecording();
  void StartReplay();
  /// Ends a replay: the record goes back, the label goes, the game has the player's input.
  void Finish();
  /// A press ended the replay early: the field stands still under the death screen.
  void Skip();
  /// Reads the player's fast-forward (the run button, the screen's button) from `input`;
  /// true when they pressed anything else, which ends the replay.
  bool ReadPlayer(const lc::Input& input);
  /// Until the cat first moves (or dies where it stood) the replay runs at its fastest.
  void FollowLeadIn();

  struct Start : RunStart {
    InfoMgr::RecordCopy record;
    bool hasRecord = false;
  };
  Mode mode_ = Mode::Idle;
  Start start_;
  lc::InputTape tape_;
  std::vector<float> lengths_;  ///< per kept frame, from the load frame
  int64_t firstFrame_ = 0;      ///< the engine frame that loaded the kept run
  int64_t frames_ = 0;
  bool complete_ = false;
  std::string speech_;  ///< the kept run's death-screen text

  // Playing back.
  int64_t next_ = 0;          ///< the kept frame the next engine frame plays
  int64_t playing_ = -1;      ///< the kept frame this engine frame plays; -1 while paused
  bool pausing_ = false;      ///< the player's focus went: the next frame opens the pause menu
  bool paused_ = false;       ///< the pause menu has the game
  bool deathScreen_ = false;  ///< the replay's death screen is up
  lc::Input replayInput_;     ///< what the run reads, frame by frame
  lc::Input real_;            ///< the player's own input, given back at the frame's end
  bool swapped_ = false;      ///< Input holds replayInput_ this frame

  // How fast it is shown.
  int speed_ = 1;
  int sinceShown_ = 0;       ///< kept frames run since the last drawn one
  int heldShown_ = 0;        ///< drawn frames while the player holds fast-forward
  int fastPointer_ = -1;     ///< the finger (or mouse) on the fast-forward button; -1 for none
  bool held_ = false;        ///< the player holds fast-forward this frame
  bool leadIn_ = false;      ///< the cat has not moved yet
  bool catSeen_ = false;     ///< catStart_ holds where the cat first stood
  glm::vec2 catStart_{0};    ///< its ground position then (x, z)
};
