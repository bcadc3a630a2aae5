// CatFixture: a headless engine over the real assets with the resource and player data
// managers up, a flat solid ground, and stand-ins for the play scene controller and the in-play
// interface that record what the cat asks of them. Cats and items come from the real templates
// through the pools.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cat/CatControl.h"
#include "cat/ColliderInfoSender.h"
#include "data/InfoMgr.h"
#include "items/ItemBase.h"
#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/widgets/Image.h"
#include "resources/AudioBoy.h"
#include "resources/ManagersFixture.h"
#include "resources/ResControl.h"
#include "roles/CatPanel.h"
#include "roles/CatScene.h"
#include "roles/SceneSounds.h"

namespace lc::test {

/// The play scene controller as the cat sees it: a settable stick, the reasons it was given,
/// the sounds it was asked for.
class SceneDouble : public lc::Component, public CatScene, public SceneSounds {
 public:
  glm::vec2 stick{0};
  std::vector<std::string> reasons;
  std::vector<ItemType> pickUpSounds;
  int carKnocks = 0;
  glm::vec2 MoveStickDirection() const override { return stick; }
  void GameOver(const std::string& reason) override { reasons.push_back(reason); }
  AudioBoy* PlayASound(const std::vector<std::string>& list, bool loop, bool recycle) override {
    return ResControl::instance->PlayASound(list, loop, recycle);
  }
  AudioBoy* PlayPickUpItemSound(ItemType type) override {
    pickUpSounds.push_back(type);
    return SceneSounds::PlayPickUpItemSound(type);
  }
  AudioBoy* PlayCarKnockSound(const glm::vec3& p) override {
    ++carKnocks;
    return SceneSounds::PlayCarKnockSound(p);
  }
  lc::Task DelayHaha() override { co_return; }
};

/// The in-play interface as the cat sees it.
class PanelDouble : public lc::Component, public CatPanel {
 public:
  lc::Ref<lc::Image> fill;
  std::vector<std::pair<float, glm::vec3>> coins;
  int avatars = 0;
  float lastMaxPower = -1, lastHungry = -1;
  lc::Image* HaQiCdFillImage() override { return fill.Get(); }
  void FreshStatusSlider(float MaxPower, float, float, float Hungry, float) override {
    lastMaxPower = MaxPower;
    lastHungry = Hungry;
  }
  void ShowAvatar() override { ++avatars; }
  void ShowCoin(float num, const glm::vec3& pos) override { coins.push_back({num, pos}); }
};

class CatFixture : public ManagersTest {
 protected:
  void SetUp() override {
    StartEngine(std::string(LANECAT_ASSET_DIR));
    res = &lc::GameObject::Create("ResControl").AddComponent<ResControl>();
    res->Init(nullptr, nullptr, nullptr);
    // Templates and clips are what the cat needs; the later groups may still be missing.
    for (int i = 0; i < 20 && res->dic_audioClip.empty(); ++i) Step();
    ASSERT_TRUE(res->dic_template.count("Cat000"));
    ASSERT_FALSE(res->dic_audioClip.empty());
    info = &StartedInfo();
    lc::GameObject& host = lc::GameObject::Create("PlayScenesControl");
    scene = &host.AddComponent<SceneDouble>();
    panel = &host.AddComponent<PanelDouble>();
    panel->fill = &lc::GameObject::Create("HaQiCdFill").AddComponent<lc::Image>();
    lc::GameObject& ground = lc::GameObject::Create("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<lc::BoxCollider>().size = {200, 1, 200};
    lc::Input::Get().Reset();
  }

  /// A cat of template `name` at `pos`, born and settled on the ground.
  CatControl& MakeCat(const std::string& name = "Cat000", glm::vec3 pos = {0, 0.8f, 0}) {
    lc::GameObject* o = res->GetObjByName(name);
    EXPECT_NE(o, nullptr);
    o->transform().SetPosition(pos);
    o->SetActive(true);
    CatControl* c = o->GetComponent<CatControl>();
    c->Born();
    Step(3);
    return *c;
  }

  /// An item of kind `type` at `pos`, born with `delay`.
  ItemBase& MakeItem(ItemType type, glm::vec3 pos, float delay = 0) {
    lc::GameObject* o = res->GetObjByName(ItemTypeName(type));
    EXPECT_NE(o, nullptr);
    o->transform().SetPosition(pos);
    ItemBase* item = o->GetComponent<ItemBase>();
    item->Born(delay);
    return *item;
  }

  /// A trigger volume tagged `tag` on its own object at `pos`.
  lc::GameObject& Volume(const std::string& tag, glm::vec3 pos, glm::vec3 size = {1, 1, 1}) {
    lc::GameObject& o = lc::GameObject::Create(tag);
    o.SetTag(tag);
    o.transform().SetPosition(pos);
    auto& box = o.AddComponent<lc::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    return o;
  }

  ResControl* res = nullptr;
  InfoMgr* info = nullptr;
  SceneDouble* scene = nullptr;
  PanelDouble* panel = nullptr;
  LogCapture log;
};

}  // namespace lc::test
