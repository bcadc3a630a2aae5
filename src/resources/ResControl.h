// ResControl: the process-wide resource manager on a boot-scene object. It hands out run-time
// objects by template name from one pool per name and takes them back (nothing is destroyed
// one by one during play; ClearSelf destroys everything before a scene switch), loads every
// asset up front group by group with visible progress, answers lookups by name, keeps the
// label table, hands out pooled sound players, and switches scenes.
#pragma once

#include <functional>
#include <nlohmann/ordered_map.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/SkinInfo.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/tasks/Task.h"

namespace lc {
class Asset;
class AudioClip;
class Image;
class ObjectTemplate;
class ParticleSystem;
class Scene;
class Sprite;
class Text;
}  // namespace lc

class AudioBoy;
class Car;
class CatControl;

class ResControl : public lc::Component {
 public:
  /// Skins by id, in the order of their list.
  using SkinDic = nlohmann::ordered_map<std::string, SkinInfo>;

  /// The live manager; none before the first Init.
  static lc::Ref<ResControl> instance;

  ResControl();

  // Pools --------------------------------------------------------------------------------------

  /// Becomes the process-wide manager and starts the asset loading (not awaited), which fills
  /// `fill` and `Text` and calls `afterLoad` once when done. A second manager calls
  /// `afterLoad` at once and destroys its own object. Either widget may be none.
  void Init(std::function<void()> afterLoad, lc::Ref<lc::Image> fill, lc::Ref<lc::Text> Text);
  /// An object of template `name`: an inactive one from its pool, else a new copy (with the
  /// template's own active state) under this manager; none, logged, for an unknown name.
  lc::GameObject* GetObjByName(const std::string& name);
  /// As above, then re-parented under `content` keeping its world placement.
  lc::GameObject* GetObjByName(const std::string& name, lc::GameObject* content);
  /// Takes an object back: deactivated, under this manager (in a holder of its name's own),
  /// in the pool of its current name.
  void Reycle(lc::GameObject& obj);
  /// Stops the handed-out sound players and destroys every handed-out and pooled object.
  void ClearSelf();

  // Loading and lookups ------------------------------------------------------------------------

  /// The loading task: templates, clips, sprites, then information assets, one group per
  /// frame at least. Started by Init.
  lc::Task LoadRes(std::function<void()> afterLoad, lc::Ref<lc::Image> fill,
                   lc::Ref<lc::Text> Text);
  /// The sprite filed under `name`; none with an error line when missing.
  lc::Sprite* GetSpriteByName(const std::string& name);
  /// The clip filed under `name`; none with an information line when missing.
  lc::AudioClip* GetAudioClipByName(const std::string& name);
  /// The pooled object of the cat skin `id` under `transform` (inactive when reused); none with
  /// an error line for an unknown id. See GetCatById for the cat component.
  lc::GameObject* GetCatObjectById(const std::string& id, lc::GameObject* transform);
  /// The cat component of GetCatObjectById. The cat's class comes with the cat's own code.
  template <class TCat = CatControl>
  TCat* GetCatById(const std::string& id, lc::GameObject* transform) {
    lc::GameObject* o = GetCatObjectById(id, transform);
    return o ? o->GetComponent<TCat>() : nullptr;
  }
  SkinDic& GetCatSkinDic() { return dic_catSkinInfo; }
  SkinDic& GetDogSkinDic() { return dic_dogSkinInfo; }
  /// The label's text in the current language, or the label itself after an error line.
  std::string GetStringByLabel(const std::string& label);

  /// A random car object of `carList` under `content`; see GetRandomCar.
  lc::GameObject* GetRandomCarObject(lc::GameObject* content);
  /// The `Car` component of a random car under `content`. The class comes with the road lanes.
  template <class TCar = Car>
  TCar* GetRandomCar(lc::GameObject* content) {
    lc::GameObject* o = GetRandomCarObject(content);
    return o ? o->GetComponent<TCar>() : nullptr;
  }
  /// A random tree or stone under `content`, facing +Z, -X, +X or -Z at random.
  lc::GameObject* GetRandomTree(lc::GameObject* content);
  /// A random grass tuft under `content`, randomly turned like the trees.
  lc::GameObject* GetRandomGrass(lc::GameObject* content);
  /// A random decoration building under `content`, not turned.
  lc::GameObject* GetRandomDecorationBuilding(lc::GameObject* content);

  // Sound players ------------------------------------------------------------------------------

  /// A sound player from the pool, flat (not positional), with its play list, looping and
  /// give-back-at-end flags set, activated but not yet playing. Remembered in `abList`.
  AudioBoy* PlayASound(const std::vector<std::string>& playList, bool loop, bool RecyleOnEnd);

  // Scenes -------------------------------------------------------------------------------------

  /// Loads the title scene in place of every open scene; returns at once.
  void GoToTitleScene();
  /// Once the title has been drawn, starts on worker threads what the title does not need:
  /// the ground areas' navigation meshes, and the samples of the clips the title does not
  /// play (shortest first, as the one-shots of play are).
  lc::Task PrepareAfterTitleShown();
  /// Loads the play scene in place of every open scene (a fresh copy if it is open).
  void GoPlayScene();
  /// Completion of either load: activates the scene, or logs the failure.
  static void onSceneLoadCompleted(bool ok, lc::Scene* scene, const std::string& error);

  // Pools
  std::unordered_map<std::string, lc::ObjectTemplate*> dic_template;
  std::vector<lc::Ref<lc::GameObject>> activeObjectList;
  std::unordered_map<std::string, std::vector<lc::Ref<lc::GameObject>>> pools;
  std::vector<lc::Ref<AudioBoy>> abList;
  // Assets (owned by the asset store, which lives for the process)
  std::unordered_map<std::string, lc::AudioClip*> dic_audioClip;
  std::unordered_map<std::string, lc::Sprite*> dic_sprites;
  SkinDic dic_catSkinInfo;
  SkinDic dic_dogSkinInfo;
  std::unordered_map<std::string, std::vector<std::string>> dic_languageInfo;
  // Name lists for the random pickers, filled at construction.
  std::vector<std::string> carList;
  std::vector<std::string> treeList;
  std::vector<std::string> grassList;
  std::vector<std::string> decorationBuildingNames;

  /// Files one information asset by its name: the two skin lists and the label table; any
  /// other name is ignored.
  void DispatchInfo(lc::Asset& asset);

 private:
  std::vector<lc::ParticleSystem*> effectScratch_;  // used within one GetObjByName call
  // Waiting objects of one name are parked under a holder of their own, in the order they came
  // back: handing one out then looks through that name's few, not through every pooled object.
  std::unordered_map<std::string, lc::Ref<lc::GameObject>> holders_;
  lc::GameObject& Holder(const std::string& name);
  lc::GameObject* Take(const std::string& name);  // under its holder if it was waiting

  void StartBackgroundWork();
  lc::GameObject* PickAndTurn(const std::vector<std::string>& names, lc::GameObject* content,
                              bool turn);
};
