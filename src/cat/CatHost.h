// CatHost: what the cat and the pick-ups ask of the play scene. `CatScene` is the play scene
// controller's side (the steering stick, the end of a run, the scene's sound shortcuts);
// `CatPanel` is the in-play interface's side (status bars, hiss cooldown fill, popups). The
// controller and the interface play these roles; without them (tests, tools) the stick is read
// from the input state, sounds come straight from the resource manager, and the interface calls
// do nothing.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "common/ItemType.h"
#include "common/OldestLive.h"

class AudioBoy;
namespace lc {
class Image;
class Joystick;
}  // namespace lc

class CatScene : public OldestLive<CatScene> {
 public:
  /// The on-screen steering stick the cat takes at birth; nullptr if the scene has none.
  virtual lc::Joystick* MoveStickWidget() { return nullptr; }
  /// The steering direction when the cat holds no stick widget, components in [-1, 1] (x right,
  /// y up); the input state's stick unless a scene says otherwise.
  virtual glm::vec2 MoveStickDirection() const;
  /// Ends the run: stops the camera and opens the death screen with the label key `reason`.
  virtual void GameOver(const std::string& reason) = 0;
  /// A prepared, not yet started player for `playList`, muted as the player chose.
  virtual AudioBoy* PlayASound(const std::vector<std::string>& playList, bool loop,
                               bool recyleOnEnd) = 0;
  /// The prepared player of a pick-up's sound (see PickUpItemSoundList), not started.
  virtual AudioBoy* PlayPickUpItemSound(ItemType type);
  /// Plays one of the car-crash clips at once; `position` is not used.
  virtual AudioBoy* PlayCarKnockSound(const glm::vec3& position);

  /// A prepared player from the current controller, else from the resource manager.
  static AudioBoy* Sound(const std::vector<std::string>& playList, bool loop, bool recyleOnEnd);
  /// Plays one clip of `playList` at once, not looping, given back when it ends.
  static AudioBoy* OneShot(const std::vector<std::string>& playList);
  /// The current controller's pick-up sound, else the same list from the resource manager.
  static AudioBoy* PickUpSound(ItemType type);
  /// The current controller's car-crash sound, else the same clips from the resource manager.
  static AudioBoy* CarKnockSound(const glm::vec3& position);
  /// The stick of the current controller, else the input state's stick.
  static glm::vec2 Stick();

 protected:
  ~CatScene() = default;
};

/// Clips of each pick-up kind; kinds without their own get "POP 03", "POP 04", "POP 05".
const std::vector<std::string>& PickUpItemSoundList(ItemType type);
/// "车撞1", "车撞2".
const std::vector<std::string>& CarKnockSoundList();

class CatPanel : public OldestLive<CatPanel> {
 public:
  /// The hiss cooldown fill handed to the cat at birth; nullptr if none.
  virtual lc::Image* HaQiCdFillImage() = 0;
  /// Power cap, extra power share (0..1), power, hunger and a cold value (always 0).
  virtual void FreshStatusSlider(float MaxPower, float extraPowerPercent, float power, float Hungry,
                                 float Cold) = 0;
  /// Pops the hiss portrait.
  virtual void ShowAvatar() = 0;
  /// Pops a coin number `num` at the screen point of world position `pos`.
  virtual void ShowCoin(float num, const glm::vec3& pos) = 0;

 protected:
  ~CatPanel() = default;
};
