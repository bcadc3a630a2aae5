// RunFixture: a headless engine with the resource manager holding the real lane, car and
// scenery templates, a run controller on its own object, and small stand-ins for the parts of
// the play scene the run talks to: a cat that can be moved by hand, a scene controller that
// records the sounds asked for, an interface that records what it shows, and pick-up templates
// for every item kind whose objects count their births.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ItemType.h"
#include "lanes/LineBase.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"
#include "roles/LaneItem.h"
#include "roles/RunCat.h"
#include "roles/RunInterface.h"
#include "roles/SceneSounds.h"
#include "run/RoundControl.h"
#include "support/EngineFixture.h"

namespace lc::test {

/// The cat as the run reads it, steered by the test.
class HandCat : public RunCat {
 public:
  int borns = 0;
  void Born() override {
    isAlive = true;
    ++borns;
  }
};

/// Records every sound the run asks the play scene for.
class RecordingScene : public lc::Component, public SceneSounds {
 public:
  std::vector<std::vector<std::string>> played;
  int hahas = 0;
  AudioBoy* PlayASound(const std::vector<std::string>& playList, bool loop,
                       bool recyleOnEnd) override {
    played.push_back(playList);
    ResControl* res = ResControl::instance.Get();
    return res ? res->PlayASound(playList, loop, recyleOnEnd) : nullptr;
  }
  lc::Task DelayHaha() override {
    ++hahas;
    co_return;
  }
  int Count(const std::string& clip) const {
    int n = 0;
    for (auto& list : played)
      if (list.size() == 1 && list[0] == clip) ++n;
    return n;
  }
};

/// Records what the run shows.
class RecordingInterface : public lc::Component, public RunInterface {
 public:
  int hides = 0;
  float score = -1;
  std::string tierText;
  void HideMenu() override { ++hides; }
  void FreshScore(float s) override { score = s; }
  void FreshDifficultInfoText(const std::string& info, const glm::vec4&) override {
    tierText = info;
  }
};

/// A pick-up that only lives and goes back to its pool.
class CountingItem : public LaneItem {
 public:
  int borns = 0;
  void Born(float) override {
    gameObject().SetActive(true);
    ++borns;
  }
  void Berecyle() override {
    gameObject().SetActive(false);
    ResControl::instance->Reycle(gameObject());
  }
};

class RunFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Random::InitState(12345);
    GameObject& managers = GameObject::Create("Managers");
    res = &managers.AddComponent<ResControl>();
    ResControl::instance = res;
    AssetStore& store = AssetStore::Get();
    for (const std::string& name : store.List("Templates"))
      if (auto* t = store.Find<ObjectTemplate>("Templates", name)) res->dic_template[name] = t;
    // Every kind but the pole, whose real template is a lane obstacle.
    for (int i = 1; i <= 16; ++i) {
      auto t = std::make_unique<ObjectTemplate>();
      t->root = TemplateNode::Parse(json{{"components", {{{"type", "CountingItem"}}}}}, "item");
      res->dic_template[ItemTypeName(static_cast<ItemType>(i))] = t.get();
      itemTemplates.push_back(std::move(t));
    }

    // The real sound player; the clips themselves are not needed to count what is asked for.
    auto boy = std::make_unique<ObjectTemplate>();
    boy->root = TemplateNode::Parse(
        json{{"components", {{{"type", "AudioSource"}}, {{"type", "AudioBoy"}}}}}, "AudioBoy");
    res->dic_template["AudioBoy"] = boy.get();
    itemTemplates.push_back(std::move(boy));

    GameObject& sceneObj = GameObject::Create("PlayScene");
    scene = &sceneObj.AddComponent<RecordingScene>();
    ui = &sceneObj.AddComponent<RecordingInterface>();

    GameObject& roundObj = GameObject::Create("Round");
    round = &roundObj.AddComponent<RoundControl>();
    RoundControl::Instance = round;
    GameObject& catObj = GameObject::Create("Cat", &roundObj);
    cat = &catObj.AddComponent<HandCat>();
    Rigidbody& body = catObj.AddComponent<Rigidbody>();
    body.isKinematic = true;
    GameObject& box = GameObject::Create("Box", &catObj);
    box.SetTag("CatBox");
    box.SetLayer(Layers::NameToLayer("Cat"));  // as on the real cat: cars' volumes meet only it
    BoxCollider& hit = box.AddComponent<BoxCollider>();
    hit.isTrigger = true;
    hit.size = {0.6f, 0.6f, 0.6f};
    round->Cat = cat;
  }

  void TearDown() override {
    EngineFixture::TearDown();
    itemTemplates.clear();
  }

  void MoveCatTo(float z) { cat->transform().SetPosition({0, 0.5f, z}); }

  /// The template names of the run's live lanes, oldest first.
  std::vector<std::string> LaneNames() const {
    std::vector<std::string> names;
    for (auto& line : round->lines) names.push_back(line->gameObject().name());
    return names;
  }

  static int CountItems(const GameObject& lane) {
    std::vector<CountingItem*> items;
    lane.GetComponentsInChildren<CountingItem>(items);
    return static_cast<int>(items.size());
  }

  ResControl* res = nullptr;
  RecordingScene* scene = nullptr;
  RecordingInterface* ui = nullptr;
  RoundControl* round = nullptr;
  HandCat* cat = nullptr;
  std::vector<std::unique_ptr<ObjectTemplate>> itemTemplates;
};

}  // namespace lc::test
