/*
 * Starts, pauses, ends and reloads a run in the play scene, and prepares the sounds it needs.
 * Awake claims Instance, initialises the run controller and the interface, applies the saved
 * camera and the language, and only then calls StartGame. Death passes through GameOver to the
 * interface, while Restart clears shared state and leaves the scene change to a task one frame
 * later. The sound methods share PlayASound, which applies the mute setting.
 */
#include "flow/PlayScenesControl.h"

#include "cat/CameraFollow.h"
#include "data/InfoMgr.h"
#include "data/LanguageControl.h"
#include "flow/RunTrace.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Joystick.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"
#include "roles/RunCat.h"
#include "run/Course.h"
#include "run/RoundControl.h"
#include "ui/UIControl.h"

lc::Ref<PlayScenesControl> PlayScenesControl::Instance;

void PlayScenesControl::Awake() {
  lc::Log::Info("PSC Awake");
  if (Instance && Instance.Get() != this) {
    // One controller per play scene: a second one takes itself away and does nothing else.
    lc::GameObject::Destroy(gameObject());
    // Returning here matters: the code below would initialise the run a second time and take over
    // Instance.
    return;
  }
  lc::Log::Info("PSC init");
  Instance = this;
  if (RoundControl* rc = RC.Get())
    rc->Init();
  else
    lc::Log::Error("PlayScenesControl: no run controller");
  if (UIControl* uc = UC.Get())
    uc->Init();
  else
    lc::Log::Error("PlayScenesControl: no interface");
  ApplySavedProjection();
  // PauseGame leaves the scale at 0 and Restart does not raise it, so a run restarted while paused
  // would otherwise begin frozen.
  lc::Time::Get().timeScale = 1;
  if (LanguageControl* lang = LanguageControl::instance.Get()) {
    lang->GetAllBodyInScene();
    lang->FreshLanguage();
  }
  StartGame();
}

// Without a save record or a main camera the projection stays as it was. Only the value belonging
// to the chosen mode is written: size for orthographic, field of view for perspective.
void PlayScenesControl::ApplySavedProjection() {
  InfoMgr* info = InfoMgr::instance.Get();
  lc::Camera* cam = lc::Camera::main();
  if (!info || !info->SaveInfo || !cam) return;
  const SaveInfo& save = *info->SaveInfo;
  cam->orthographic = save.cameraIsOrthographic;
  if (save.cameraIsOrthographic)
    cam->orthographicSize = save.orthographicSize;
  else
    cam->fieldOfView = save.fieldOfView;
}

// Needs the Init calls made in Awake. The tutorial opens only when playTimes is 0 and the course
// has no daily date, so a first run on "2027-01-04" goes without it.
void PlayScenesControl::StartGame() {
  if (RoundControl* rc = RC.Get()) rc->StartGame();
  if (CameraFollow* cf = CF.Get()) cf->StartFollow();
  InfoMgr* info = InfoMgr::instance.Get();
  // The daily challenge is a course to race on: no tutorial stands in the way.
  if (info && info->SaveInfo && info->SaveInfo->playTimes == 0 && Course::Daily().empty())
    if (UIControl* uc = UC.Get()) uc->OpenTutorial();
}

// Stops the camera but leaves the time scale alone. The trace gets the plain reason, while the
// screen prefers the cat's deathScreenLabel and falls back to the reason when that is empty or no
// cat is found.
void PlayScenesControl::GameOver(const std::string& reason) {
  if (RunTrace* trace = RunTrace::current.Get()) trace->NoteDeath(reason);
  if (CameraFollow* cf = CF.Get()) cf->isActive = false;
  // The trace and the missions keep the death's key; the screen may tell more of it.
  const RoundControl* rc = RC.Get();
  const RunCat* cat = rc ? rc->Cat.Get() : nullptr;
  const std::string& caption =
      cat && !cat->deathScreenLabel.empty() ? cat->deathScreenLabel : reason;
  if (UIControl* uc = UC.Get()) uc->ShowDead(caption);
}

void PlayScenesControl::Restart() {
  if (CameraFollow* cf = CF.Get()) cf->isActive = false;
  if (InfoMgr* info = InfoMgr::instance.Get()) info->ClearAllEvent();
  if (ResControl* res = ResControl::instance.Get()) res->ClearSelf();
  // Returns at the task's first wait, so Restart ends before the scene is switched.
  DelayJump();
}

// One frame between clearing and switching, so the clearing is complete; passes while paused.
lc::Task PlayScenesControl::DelayJump() {
  co_await lc::NextFrame();
  // Looked up again after the wait, not carried over from before it.
  if (ResControl* res = ResControl::instance.Get()) res->GoPlayScene();
}

void PlayScenesControl::PauseGame() { lc::Time::Get().timeScale = 0; }

void PlayScenesControl::ContinueGame() { lc::Time::Get().timeScale = 1; }

// Gives null when there is no resource manager, no pooled object or no AudioBoy on it, so callers
// must check.
AudioBoy* PlayScenesControl::GetAAudioBoy() {
  ResControl* res = ResControl::instance.Get();
  lc::GameObject* o = res ? res->GetObjByName("AudioBoy", &gameObject()) : nullptr;
  return o ? o->GetComponent<AudioBoy>() : nullptr;
}

AudioBoy* PlayScenesControl::PlayASound(const std::vector<std::string>& playList, bool loop,
                                        bool recyleOnEnd) {
  ResControl* res = ResControl::instance.Get();
  if (!res) return nullptr;
  AudioBoy* boy = res->PlayASound(playList, loop, recyleOnEnd);
  if (!boy) return nullptr;
  InfoMgr* info = InfoMgr::instance.Get();
  // Set on each call to either true or false, so a player used before does not keep an old mute
  // state. With no save record the sound is not muted.
  boy->SetMute(info && info->SaveInfo && info->SaveInfo->isMute);
  return boy;
}

namespace {
// Kept, so that a laugh does not build a list of clip names each time.
const std::vector<std::string> laugh{"帝皇私人笑声"};
}  // namespace

AudioBoy* PlayScenesControl::PlayPickUpItemSound(ItemType type) {
  // Not started here: the caller has to call Play, unlike the car knock below, which starts at
  // once.
  return PlayASound(PickUpClipList(type, normalItemSonudList), false, true);
}

AudioBoy* PlayScenesControl::PlayCarKnockSound(const glm::vec3& /*position*/) {
  AudioBoy* boy = PlayASound(carKnockSoundList, false, true);
  if (boy) boy->Play();
  return boy;
}

void PlayScenesControl::PlayCatHaha() { DelayHaha(); }

lc::Joystick* PlayScenesControl::MoveStickWidget() { return MoveStick.Get(); }

lc::Task PlayScenesControl::DelayHaha() {
  co_await lc::Delay(1000);
  // The mute setting is read after the delay, so muting during that second silences the laugh too.
  if (AudioBoy* boy = PlayASound(laugh, false, true)) boy->Play();
}

// The quoted names are separate from the C++ identifiers: renaming a member, even the oddly
// spelled normalItemSonudList, does not rename its registered entry.
LC_REGISTER_COMPONENT(PlayScenesControl, "PlayScenesControl",
                      .Field("RC", &PlayScenesControl::RC)
                          .Field("UC", &PlayScenesControl::UC)
                          .Field("CF", &PlayScenesControl::CF)
                          .Field("MoveStick", &PlayScenesControl::MoveStick)
                          .Field("normalItemSonudList", &PlayScenesControl::normalItemSonudList)
                          .Field("carKnockSoundList", &PlayScenesControl::carKnockSoundList)
                          .Method("Restart", &PlayScenesControl::Restart)
                          .Method("PauseGame", &PlayScenesControl::PauseGame)
                          .Method("ContinueGame", &PlayScenesControl::ContinueGame)
                          .Method("PlayCatHaha", &PlayScenesControl::PlayCatHaha))
