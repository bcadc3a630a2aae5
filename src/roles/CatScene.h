// CatScene: what the cat asks of the play scene: the steering stick and the end of a run. The
// play scene controller plays this role; without one (tests, tools) the stick is read from the
// input state. The scene's sounds are asked of SceneSounds.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "common/OldestLive.h"

namespace lc {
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

  /// The stick of the current scene, else the input state's stick.
  static glm::vec2 Stick();

 protected:
  ~CatScene() = default;
};
