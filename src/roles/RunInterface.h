// RunInterface: what the run controller shows through the in-play interface: the score, the
// difficulty tier's name in its colour, and hiding the menu when a run starts. The in-play
// interface plays this role; without one the run simply shows nothing.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "common/OldestLive.h"

class RunInterface : public OldestLive<RunInterface> {
 public:
  virtual void HideMenu() = 0;
  /// `score` in metres gained, shown as a whole number.
  virtual void FreshScore(float score) = 0;
  /// `info`: the tier's localised name; `color`: r, g, b, a.
  virtual void FreshDifficultInfoText(const std::string& info, const glm::vec4& color) = 0;

 protected:
  ~RunInterface() = default;
};
