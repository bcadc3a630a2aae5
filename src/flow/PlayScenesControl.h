// PlayScenesControl: the controller of the play scene. When the scene loads it wires the run
// controller, the in-play interface, the saved camera projection and the scene's texts
// together and starts the run; it ends the run on the cat's death, restarts by reloading the
// scene, pauses by the game time scale, and offers the scene's sound shortcuts. Every other
// play-scene component reaches it through Instance.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "common/ItemType.h"
#include "platform/core/Component.h"
#include "platform/tasks/Task.h"
#include "roles/CatScene.h"
#include "roles/SceneSounds.h"

namespace lc {
class Joystick;
}

class AudioBoy;
class CameraFollow;
class RoundControl;
class UIControl;

// It plays the play scene's sounds (SceneSounds) and its part for the cat (CatScene).
class PlayScenesControl : public lc::Component, public SceneSounds, public CatScene {
 public:
  /// The controller of the current play scene; none once its scene has gone.
  static lc::Ref<PlayScenesControl> Instance;

  lc::Ref<RoundControl> RC;         ///< the run controller
  lc::Ref<UIControl> UC;            ///< the in-play interface
  lc::Ref<CameraFollow> CF;         ///< the camera follower; its isActive switches following
  lc::Ref<lc::Joystick> MoveStick;  ///< the steering stick, read by the cat at birth
  /// Clips for pick-ups that have no sound of their own.
  std::vector<std::string> normalItemSonudList = NormalItemSoundList();
  /// Clips for a car hitting the cat or a dog.
  std::vector<std::string> carKnockSoundList = CarKnockSoundList();

  void Awake() override;

  void StartGame();
  /// The cat died: stop the camera and open the death screen. `reason` is a label key.
  void GameOver(const std::string& reason) override;
  /// Drops the events and pools and reloads the play scene one frame later.
  void Restart();
  void PauseGame();
  void ContinueGame();

  /// A pooled sound player parented under this controller's object.
  AudioBoy* GetAAudioBoy();
  /// A prepared, not yet started player, muted as the player record says.
  AudioBoy* PlayASound(const std::vector<std::string>& playList, bool loop,
                       bool recyleOnEnd) override;
  /// The prepared, not yet started pick-up sound of `type`.
  AudioBoy* PlayPickUpItemSound(ItemType type) override;
  /// Plays one car-crash clip at once; `position` is not used.
  AudioBoy* PlayCarKnockSound(const glm::vec3& position) override;
  void PlayCatHaha();
  /// Waits 1000 ms of game time, then plays the cat's laugh.
  lc::Task DelayHaha() override;
  /// MoveStick, for the cat.
  lc::Joystick* MoveStickWidget() override;

 private:
  lc::Task DelayJump();
  void ApplySavedProjection();
};
