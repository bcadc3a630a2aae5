// PlaySceneLinks: how the run, its lanes, the cat and the pick-ups reach the play scene's
// controller and interface. Each side declares what it needs as a small registered base
// (RunScene, RunInterface, CatScene, CatPanel); these components implement them by passing
// every call on to PlayScenesControl::Instance and UIControl::instance. They sit in the play
// scene beside the controller and the interface, so a fresh load registers fresh links.
#pragma once

#include "cat/CatHost.h"
#include "run/RunInterface.h"
#include "run/RunScene.h"

class PlayRunLink : public RunScene {
 public:
  AudioBoy* PlayASound(const std::vector<std::string>& playList, bool loop,
                       bool recyleOnEnd) override;
  lc::Task DelayHaha() override;
};

class PlayCatLink : public CatScene {
 public:
  glm::vec2 MoveStickDirection() const override;
  void GameOver(const std::string& reason) override;
  AudioBoy* PlayASound(const std::vector<std::string>& playList, bool loop,
                       bool recyleOnEnd) override;
  AudioBoy* PlayPickUpItemSound(ItemType type) override;
  AudioBoy* PlayCarKnockSound(const glm::vec3& position) override;
};

class UIRunLink : public RunInterface {
 public:
  void HideMenu() override;
  void FreshScore(float score) override;
  void FreshDifficultInfoText(const std::string& info, const glm::vec4& color) override;
};

class UICatLink : public CatPanel {
 public:
  lc::Image* HaQiCdFillImage() override;
  void FreshStatusSlider(float MaxPower, float extraPowerPercent, float power, float Hungry,
                         float Cold) override;
  void ShowAvatar() override;
  void ShowCoin(int num, const glm::vec3& pos) override;
};
