#include "flow/RunReplay.h"

#include "flow/PlayScenesControl.h"
#include "platform/app/Engine.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsSystem.h"
#include "roles/RunCat.h"
#include "run/Course.h"
#include "run/RoundControl.h"
#include "ui/UIControl.h"

namespace {

// A run of a quarter of an hour at 60 frames a second keeps its frames without growing the
// lists, even with the stick moved every frame (a thumb on the touch stick, a circling
// player); longer runs grow them a doubling at a time.
constexpr size_t kReservedFrames = 60 * 60 * 15;
constexpr size_t kReservedEvents = kReservedFrames;

// Every load, in whichever engine runs: the keeper must see the first play scene's start.
const bool kListening = [] {
  lc::SceneManager::Get().AddLoadingListener([](const std::string& key) {
    if (lc::Engine::IsRunning()) RunReplay::Get().Loading(key);
  });
  return true;
}();

// The cat moved off the spot it first stood on by more than this (metres, along the ground).
constexpr float kMoved = 0.1f;

// The label and the fast-forward button while a replay plays; speed 0 hides them.
void ShowControls(int speed) {
  if (UIControl* ui = UIControl::instance.Get()) ui->ShowReplay(speed);
}

}  // namespace

RunReplay& RunReplay::Get() { return lc::Engine::Get().System<RunReplay>(); }

RunReplay* RunReplay::Find() {
  return lc::Engine::IsRunning() ? lc::Engine::Get().FindSystem<RunReplay>() : nullptr;
}

bool RunReplay::Replaying() {
  RunReplay* r = Find();
  return r && r->mode_ == Mode::Replaying;
}

const lc::Input& RunReplay::PlayerInput() {
  RunReplay* r = Find();
  return r && r->swapped_ ? r->real_ : lc::Input::Get();
}

bool RunReplay::Watch() {
  if (!complete_ || mode_ == Mode::Replaying) return false;
  mode_ = Mode::Pending;
  return true;
}

void RunReplay::Loading(const std::string& key) {
  (void)kListening;
  // Nothing that ran before (the title, a demo, the run before) shows in the physics world.
  if (lc::PhysicsSystem* physics = lc::PhysicsSystem::Find()) physics->StartAfresh();
  if (mode_ == Mode::Pending && key == "Play") {
    StartReplay();
    return;
  }
  Course::Get().Loading(key, false);
  if (mode_ == Mode::Replaying) Finish();
  mode_ = Mode::Idle;
  // A run on a held record (the title's demo) is nobody's to watch again.
  InfoMgr* info = InfoMgr::instance.Get();
  if (key == "Play" && !(info && info->recordHeld())) StartRecording();
}

void RunReplay::StartRecording() {
  mode_ = Mode::Recording;
  complete_ = false;
  frames_ = 0;
  speech_.clear();
  tape_.Clear();
  lengths_.clear();
  lengths_.reserve(kReservedFrames);
  tape_.Reserve(kReservedEvents);
  const lc::Time& t = lc::Time::Get();
  firstFrame_ = t.frameCount;
  start_.random = lc::Random::Save();
  start_.deltaTime = t.deltaTime;
  start_.unscaledDeltaTime = t.unscaledDeltaTime;
  start_.timeScale = t.timeScale;
  start_.fixedTimeOwed = t.fixedTimeOwed;
  InfoMgr* info = InfoMgr::instance.Get();
  start_.hasRecord = info && info->SaveInfo;
  if (start_.hasRecord) start_.record = info->CopyRecord();
  start_.course = Course::Seed();
  start_.daily = Course::Daily();
}

void RunReplay::StartReplay() {
  if (InfoMgr* info = InfoMgr::instance.Get(); info && info->SaveInfo) {
    info->HoldRecord();
    if (start_.hasRecord) info->PutRecord(start_.record);
  }
  lc::Random::Restore(start_.random);
  Course::Get().Begin(start_.course, start_.daily);
  // The load frame's own timing: its fixed steps fall as they fell the first time.
  lc::Time& t = lc::Time::Get();
  t.time += start_.deltaTime - t.deltaTime;
  t.unscaledTime += start_.unscaledDeltaTime - t.unscaledDeltaTime;
  t.deltaTime = start_.deltaTime;
  t.unscaledDeltaTime = start_.unscaledDeltaTime;
  t.timeScale = start_.timeScale;
  t.fixedTimeOwed = start_.fixedTimeOwed;
  mode_ = Mode::Replaying;
  playing_ = 0;
  next_ = 1;
  paused_ = pausing_ = false;
  deathScreen_ = false;
  speed_ = 1;
  sinceShown_ = heldShown_ = 0;
  fastPointer_ = -1;
  held_ = false;
  leadIn_ = true;
  catSeen_ = false;
}

float RunReplay::FrameSeconds(float seconds) {
  if (mode_ != Mode::Replaying) return seconds;
  if (pausing_) {
    // A frame of no time between two kept ones, in which the pause menu opens.
    playing_ = -1;
    return 0;
  }
  if (paused_) {
    // The pause menu still has the game: the kept frames wait.
    UIControl* ui = UIControl::instance.Get();
    lc::GameObject* menu = ui ? ui->MenuList.Get() : nullptr;
    if (menu && menu->activeSelf()) {
      playing_ = -1;
      return seconds;
    }
    paused_ = false;
  }
  if (next_ >= frames_) {
    playing_ = -1;
    return seconds;
  }
  playing_ = next_++;
  return lengths_[size_t(playing_)];
}

void RunReplay::BeginFrame() {
  lc::Input& input = lc::Input::Get();
  if (mode_ == Mode::Recording) {
    const int64_t k = lc::Time::Get().frameCount - firstFrame_;
    if (k == 0) start_.input = input;
    tape_.Capture(input, k);
    lengths_.push_back(lc::Time::Get().unscaledDeltaTime);
    return;
  }
  if (mode_ != Mode::Replaying || paused_) return;  // paused: the player works the menu

  real_ = input;
  if (pausing_) {
    // The player looked away last frame: the run pauses as a played one does, and waits.
    pausing_ = false;
    paused_ = true;
    replayInput_.BeginFrame();
    const bool had = replayInput_.hasFocus();
    replayInput_.SetFocus(false);
    replayInput_.SetFocus(had);
    input = replayInput_;
    swapped_ = true;
    return;
  }
  // The press that asked for the replay is not one that ends it.
  if (ReadPlayer(input) && playing_ != 0) {
    Skip();
    // The press only ends the replay: no widget or key reader may take it as its own.
    input.BeginFrame();
    return;
  }
  FollowLeadIn();
  if (!held_) heldShown_ = 0;
  speed_ = held_ ? (heldShown_ >= kFasterAfter ? kFaster : kFast) : 1;
  if (leadIn_) speed_ = kFaster;
  if (playing_ == 0) {
    replayInput_ = start_.input;
  } else {
    replayInput_.BeginFrame();
    if (playing_ > 0) tape_.Apply(replayInput_, playing_, false);
  }
  // Pausing in the middle of a kept frame would change what the rest of it does: the pause
  // comes in a frame of its own.
  if (input.focusLost()) pausing_ = true;
  input = replayInput_;
  swapped_ = true;
  ShowControls(speed_);
}

bool RunReplay::ReadPlayer(const lc::Input& input) {
  bool other = input.stickPush() != glm::vec2(0) || !input.clicks().empty();
  for (int a = int(lc::Action::Run) + 1; a < lc::kActionCount; ++a)
    other = other || input.GetButtonDown(lc::ActionName(lc::Action(a)));
  UIControl* ui = UIControl::instance.Get();
  for (const lc::PointerEvent& e : input.pointerEvents()) {
    if (e.phase == lc::PointerPhase::Down) {
      if (fastPointer_ < 0 && ui && ui->OnFastForward(e.position))
        fastPointer_ = e.id;
      else
        other = true;
    } else if (e.phase == lc::PointerPhase::Up && e.id == fastPointer_) {
      fastPointer_ = -1;
    }
  }
  held_ = input.GetButton(lc::ActionName(lc::Action::Run)) || fastPointer_ >= 0;
  return other;
}

void RunReplay::FollowLeadIn() {
  if (!leadIn_) return;
  RoundControl* round = RoundControl::Instance.Get();
  RunCat* cat = round ? round->Cat.Get() : nullptr;
  if (!cat || !cat->isAlive) {
    leadIn_ = !catSeen_;  // a cat that died where it stood dies at the run's own pace
    return;
  }
  const glm::vec3 at = cat->transform().position();
  const glm::vec2 ground(at.x, at.z);
  if (!catSeen_) {
    catStart_ = ground;
    catSeen_ = true;
  }
  leadIn_ = glm::distance(ground, catStart_) <= kMoved;
}

bool RunReplay::ShowFrame() {
  // The player's own frames (the pause menu over a replay, the game after one) are drawn.
  if (mode_ != Mode::Replaying || playing_ <= 0) return true;
  // The run stood still here (its pause menu, the tutorial): nothing to watch. The first frame
  // it goes on again is drawn.
  if (lc::Time::Get().timeScale == 0) {
    sinceShown_ = kFaster;
    return false;
  }
  if (++sinceShown_ < speed_) return false;
  sinceShown_ = 0;
  if (held_) ++heldShown_;
  return true;
}

void RunReplay::LateFrame(float, float) {
  if (!swapped_) return;
  lc::Input::Get() = real_;
  swapped_ = false;
}

int64_t RunReplay::KeptFrame() const {
  return mode_ == Mode::Recording ? lc::Time::Get().frameCount - firstFrame_ : -1;
}

bool RunReplay::Export(Kept& out) const {
  if (!complete_) return false;
  static_cast<RunStart&>(out) = start_;
  out.record = start_.hasRecord ? start_.record.record.ToJson() : std::string();
  out.tape = tape_;
  out.lengths = lengths_;
  out.frames = frames_;
  out.speech = speech_;
  return true;
}

void RunReplay::Import(const Kept& run) {
  if (mode_ == Mode::Replaying) Finish();
  mode_ = Mode::Idle;
  static_cast<RunStart&>(start_) = run;
  // The missions are not kept with a run: they count nothing in a replay.
  InfoMgr* info = InfoMgr::instance.Get();
  start_.hasRecord = false;
  std::string error;
  if (info && info->SaveInfo && !run.record.empty()) {
    start_.record = info->CopyRecord();
    start_.hasRecord = ::SaveInfo::FromJson(run.record, start_.record.record, error);
  }
  tape_ = run.tape;
  lengths_ = run.lengths;
  frames_ = std::min<int64_t>(run.frames, int64_t(lengths_.size()));
  speech_ = run.speech;
  complete_ = frames_ > 0;
}

void RunReplay::DeathScreenUp(const std::string& speech) {
  if (mode_ == Mode::Replaying) {
    deathScreen_ = true;
    return;
  }
  if (mode_ != Mode::Recording) return;
  frames_ = lc::Time::Get().frameCount - firstFrame_ + 1;
  speech_ = speech;
  complete_ = true;
  mode_ = Mode::Idle;
}

void RunReplay::Settled() {
  if (mode_ == Mode::Replaying && deathScreen_ && playing_ < 0 && !paused_) Finish();
}

void RunReplay::Skip() {
  UIControl* ui = UIControl::instance.Get();
  // Short of its death screen, the field stops where the replay was.
  if (!deathScreen_)
    if (PlayScenesControl* psc = PlayScenesControl::Instance.Get()) psc->PauseGame();
  Finish();
  if (ui) ui->ShowKeptResult(speech_);
}

void RunReplay::Finish() {
  mode_ = Mode::Idle;
  paused_ = pausing_ = false;
  speed_ = 1;
  held_ = leadIn_ = false;
  fastPointer_ = -1;
  ShowControls(0);
  if (InfoMgr* info = InfoMgr::instance.Get()) info->ReleaseRecord();
  if (UIControl* ui = UIControl::instance.Get()) ui->ReplayEnded();
}
