/*
 * Loads the game's assets by group into tables keyed by name, answers lookups from them, and lends
 * out template copies through per-name pools. Init makes one instance the shared one and starts
 * LoadRes; until that has filled the tables, lookups and pool requests find nothing and log it. An
 * object goes out through Take, which lists it in activeObjectList, and comes back through Reycle,
 * which files it under its current name. The random pickers, cat lookup and sound players all go
 * through this same path. ClearSelf destroys both lent and pooled objects but keeps the loaded
 * tables, so later requests build new copies.
 */
#include "resources/ResControl.h"

#include <algorithm>
#include <array>
#include <set>

#include "common/LanguageInfo.h"
#include "data/InfoMgr.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/assets/SceneManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "resources/AudioBoy.h"

lc::Ref<ResControl> ResControl::instance;

ResControl::ResControl()
    : carList{"veh_ambulance", "veh_cab1",   "veh_car1",   "veh_car2",   "veh_car3",   "veh_car4",
              "veh_car5",      "veh_fire",   "veh_lunch1", "veh_lunch2", "veh_lunch3", "veh_lunch4",
              "veh_police1",   "veh_suv1",   "veh_suv2",   "veh_suv3",   "veh_truck1", "veh_truck2",
              "veh_truck3",    "veh_truck4", "veh_truck5", "veh_truck6", "veh_truck7", "veh_wagon1",
              "veh_wagon2",    "veh_wagon3", "veh_wagon4"},
      // Each tree twice, each stone once: trees come 8 times in 13.
      treeList{"Tree01", "Tree02",  "Tree03",  "Tree04",  "Tree01",  "Tree02", "Tree03",
               "Tree04", "Stone01", "Stone02", "Stone03", "Stone04", "Stone05"},
      grassList{"Grass01", "Grass02", "Grass03", "Grass04"},
      decorationBuildingNames{"楼房1", "楼房2", "楼房3", "楼房4", "楼房5",
                              "楼房6", "楼房7", "楼房8", "楼房9"} {}

// Pools ------------------------------------------------------------------------------------------

void ResControl::Init(std::function<void()> afterLoad, lc::Ref<lc::Image> fill,
                      lc::Ref<lc::Text> Text) {
  // A second instance, such as one in a scene that is opened again, loads nothing: it runs the
  // callback at once, so its caller still goes on, and removes its own object.
  if (instance && instance.Get() != this) {
    if (afterLoad) afterLoad();
    lc::GameObject::Destroy(gameObject());
    return;
  }
  // Set before loading starts, so code that runs during the load can already reach this object
  // through instance.
  instance = this;
  gameObject().DontDestroyOnLoad();
  LoadRes(std::move(afterLoad), fill, Text);
}

// Finds or makes the parent object under which idle copies of one name are kept. The reference is
// checked on each call, so a holder that was destroyed is replaced rather than used.
lc::GameObject& ResControl::Holder(const std::string& name) {
  lc::Ref<lc::GameObject>& holder = holders_[name];
  if (lc::GameObject* h = holder.Get()) return *h;
  lc::GameObject& h = lc::GameObject::Create("Pool " + name, &gameObject());
  holder = h;
  return h;
}

// Lends an idle pooled copy, or builds one from the template when there is none; null when the
// template is unknown, so callers must check. It does not switch the object on: a pooled copy
// comes out inactive, and its user activates it.
lc::GameObject* ResControl::Take(const std::string& name) {
  auto pool = pools.find(name);
  if (pool != pools.end()) {
    auto& list = pool->second;
    for (size_t i = 0; i < list.size(); ++i) {
      lc::GameObject* o = list[i].Get();
      // Entries that were destroyed, are about to be, or were switched on while pooled are passed
      // over and stay in the list. With entries destroyed, active, idle A, idle B, the call
      // returns A and leaves the other three in order.
      if (o && !o->activeSelf() && !o->IsDestroying()) {
        list.erase(list.begin() + static_cast<long>(i));
        activeObjectList.push_back(o);
        return o;
      }
    }
  }
  auto t = dic_template.find(name);
  if (t == dic_template.end() || !t->second) {
    lc::Log::Error("查无此物体：" + name);
    return nullptr;
  }
  lc::GameObject& copy = t->second->Instantiate(&gameObject());
  // The name doubles as the pool key: Reycle files the object by it. Renaming a lent object would
  // send it to a different pool, where requests for the original name would not find it.
  copy.SetName(name);
  // A copy lives many lives: its effects get room for all their particles now, not at their
  // first play in the middle of a run.
  effectScratch_.clear();
  copy.GetComponentsInChildren<lc::ParticleSystem>(effectScratch_, true);
  for (lc::ParticleSystem* effect : effectScratch_) effect->ReserveParticles();
  activeObjectList.push_back(&copy);
  if (pool == pools.end()) {
    pools.emplace(name, std::vector<lc::Ref<lc::GameObject>>{});
    Holder(name);  // made with the pool, not when the first copy comes back mid-run
  }
  return &copy;
}

lc::GameObject* ResControl::GetObjByName(const std::string& name) {
  lc::GameObject* o = Take(name);
  // A pooled copy sits under its holder and must be moved out; a new one was already made under
  // this object, so it needs no move.
  if (o && o->parent() != &gameObject()) o->SetParent(&gameObject(), true);
  return o;
}

lc::GameObject* ResControl::GetObjByName(const std::string& name, lc::GameObject* content) {
  lc::GameObject* o = Take(name);
  if (o) o->SetParent(content, true);
  return o;
}

// Takes the object off the lent list, switches it off and stores it for the next Take. An object
// that was not on the list is logged and pooled all the same.
void ResControl::Reycle(lc::GameObject& obj) {
  auto it =
      std::find(activeObjectList.begin(), activeObjectList.end(), lc::Ref<lc::GameObject>(obj));
  if (it != activeObjectList.end())
    activeObjectList.erase(it);
  else
    lc::Log::Error("要存激活池移除的对象不存在：" + obj.name());
  // Take accepts only inactive entries, so without this the copy would sit in the pool and never
  // be lent again.
  obj.SetActive(false);
  obj.SetParent(&Holder(obj.name()), true);
  pools[obj.name()].push_back(obj);
}

void ResControl::ClearSelf() {
  // Players are stopped first, while their references are still in abList. Any end watcher still
  // running then finds its object being destroyed, and AudioBoy::RecyleSelf declines to pool it
  // again.
  for (auto& ab : abList)
    if (AudioBoy* boy = ab.Get(); boy && boy->isPlayling()) boy->Stop();
  for (auto& ref : activeObjectList)
    if (lc::GameObject* o = ref.Get()) lc::GameObject::Destroy(*o);
  activeObjectList.clear();
  abList.clear();
  for (auto& [name, list] : pools)
    for (auto& ref : list)
      if (lc::GameObject* o = ref.Get()) lc::GameObject::Destroy(*o);
  // The holders stay in holders_. The next Take of a name finds no pool, makes a copy and
  // registers the pool again, reusing the holder if it still exists.
  pools.clear();
}

// Loading ----------------------------------------------------------------------------------------

lc::Task ResControl::LoadRes(std::function<void()> afterLoad, lc::Ref<lc::Image> fill,
                             lc::Ref<lc::Text> Text) {
  // Loading spans many frames, in which the image may be destroyed, so the reference is resolved
  // at each step instead of once.
  auto setFill = [fill](float amount) {
    if (lc::Image* image = fill.Get()) image->fillAmount = amount;
  };
  if (lc::Text* text = Text.Get()) text->text = "MuRoKa Loading...";
  lc::AssetStore& store = lc::AssetStore::Get();

  // Boot cannot go on without a group (none of its assets exists): stop with the reason.
  try {
    dic_template.clear();
    co_await store.LoadAssetsAsync("Templates", [this](lc::Asset& a) {
      // Assets of another type in the group are skipped, and when two share a name the later one
      // replaces the earlier. The audio and sprite tables below work the same way, and none of
      // them ever receives a null from here.
      if (auto* t = dynamic_cast<lc::ObjectTemplate*>(&a)) dic_template[t->name()] = t;
    });
    setFill(0.25f);

    dic_audioClip.clear();
    co_await store.LoadAssetsAsync("Audios", [this](lc::Asset& a) {
      if (auto* c = dynamic_cast<lc::AudioClip*>(&a)) dic_audioClip[c->name()] = c;
    });
    setFill(0.5f);

    dic_sprites.clear();
    co_await store.LoadAssetsAsync("Sprites", [this](lc::Asset& a) {
      if (auto* s = dynamic_cast<lc::Sprite*>(&a)) dic_sprites[s->name()] = s;
    });
    setFill(1.0f);

    // Names of the info files that did arrive, compared with the required ones after the group is
    // done. It lives in the coroutine's frame, so the callback's reference stays valid while the
    // load is suspended.
    std::set<std::string> infos;
    co_await store.LoadAssetsAsync("Infos", [this, &infos](lc::Asset& a) {
      infos.insert(a.name());
      DispatchInfo(a);
    });
    setFill(1.0f);
    // Without these there is no cat, no dog or no text to show: stop with the file's name.
    for (const char* required : kRequiredInfos)
      if (!infos.count(required) && lc::Application::failure().empty())
        lc::Application::Fail(std::string("Infos/") + required +
                              ".json: missing or unreadable; the game cannot start without it");
  } catch (const std::exception& e) {
    lc::Application::Fail(std::string("assets: ") + e.what());
    co_return;
  }
  // DispatchInfo and the check for required files report through Fail without throwing, so the
  // catch above does not see them. This test keeps afterLoad from running on unusable data.
  if (!lc::Application::failure().empty()) co_return;
  if (afterLoad) afterLoad();
}

// Routes one info file by its asset name to the table it fills. Assets that are not JSON and names
// not handled here are ignored.
void ResControl::DispatchInfo(lc::Asset& asset) {
  auto* info = dynamic_cast<lc::JsonAsset*>(&asset);
  if (!info) return;
  const std::string& name = asset.name();
  // The skin lists and the label table are needed to show anything: an unusable one stops
  // the boot with its reason rather than leaving a blank boot screen.
  std::string error;
  if (name == "CatSkinInfoList" || name == "DogSkinInfoList") {
    SkinDic& dic = name == "CatSkinInfoList" ? dic_catSkinInfo : dic_dogSkinInfo;
    // Emptied before parsing, so a file that fails to read leaves no rows from an earlier load
    // behind.
    dic = SkinDic{};
    SkinInfoList list;
    if (!ReadSkinInfoList(info->document, list, error)) {
      lc::Application::Fail("Infos/" + name + ".json: " + error);
      return;
    }
    if (list.list.empty()) {
      lc::Application::Fail("Infos/" + name + ".json: list: no skins (the game needs one)");
      return;
    }
    // A repeated id keeps its first place in the order and takes the later row's values.
    for (SkinInfo& skin : list.list) dic[skin.Id] = std::move(skin);
  } else if (name == "LanguageList") {
    LanguageList list;
    dic_languageInfo.clear();
    if (!ReadLanguageList(info->document, list, error)) {
      lc::Application::Fail("Infos/" + name + ".json: " + error);
      return;
    }
    dic_languageInfo = BuildLabelTable(list);
  }
}

// Lookups ----------------------------------------------------------------------------------------

lc::Sprite* ResControl::GetSpriteByName(const std::string& name) {
  auto it = dic_sprites.find(name);
  if (it != dic_sprites.end()) return it->second;
  lc::Log::Error("要获取的图片 " + name + " 不存在");
  return nullptr;
}

lc::AudioClip* ResControl::GetAudioClipByName(const std::string& name) {
  auto it = dic_audioClip.find(name);
  if (it != dic_audioClip.end()) return it->second;
  lc::Log::Info("音源不存在");
  return nullptr;
}

// Goes from skin id to template name to a pooled copy placed under the given parent. Null for an
// unknown id, and also when the skin names a template that was not loaded.
lc::GameObject* ResControl::GetCatObjectById(const std::string& id, lc::GameObject* transform) {
  auto it = dic_catSkinInfo.find(id);
  if (it == dic_catSkinInfo.end()) {
    lc::Log::Error("未找到猫咪型号:" + id);
    return nullptr;
  }
  return GetObjByName(it->second.TemplateName, transform);
}

// Returns the label itself when no text is found, so a gap in the table shows up on screen as the
// raw label rather than as blank text.
std::string ResControl::GetStringByLabel(const std::string& label) {
  auto it = dic_languageInfo.find(label);
  if (it == dic_languageInfo.end()) {
    lc::Log::Error("label不存在" + label);
    return label;
  }
  // Used when there is no InfoMgr or its save data is not there yet.
  Language language = Language::简体中文;
  if (InfoMgr* info = InfoMgr::instance.Get(); info && info->SaveInfo)
    language = info->SaveInfo->language;
  // The language's number is the column in the label's row. With two texts in the row, 0 and 1
  // select one, while 2 is logged and yields the label.
  int k = static_cast<int>(language);
  if (k >= 0 && k < static_cast<int>(it->second.size())) return it->second[k];
  lc::Log::Error(LanguageName(language) + "语言不存在对应字段" + label);
  return label;
}

// Random pickers ---------------------------------------------------------------------------------

lc::GameObject* ResControl::PickAndTurn(const std::vector<std::string>& names,
                                        lc::GameObject* content, bool turn) {
  // The upper bound is exclusive: 13 names give an index from 0 to 12. The list must not be empty,
  // since the index is used unchecked. A name listed twice is twice as likely.
  int index = lc::Random::Range(0, static_cast<int>(names.size()));
  lc::GameObject* o = GetObjByName(names[index], content);
  if (!turn) return o;
  static const std::array<glm::vec3, 4> facings = {glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0),
                                                   glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)};
  // Drawn even when no object was obtained, so a missing template does not shift the random
  // numbers that later calls receive.
  int facing = lc::Random::Range(0, 4);
  if (o) o->transform().SetForward(facings[facing]);
  return o;
}

lc::GameObject* ResControl::GetRandomCarObject(lc::GameObject* content) {
  return PickAndTurn(carList, content, false);
}
lc::GameObject* ResControl::GetRandomTree(lc::GameObject* content) {
  return PickAndTurn(treeList, content, true);
}
lc::GameObject* ResControl::GetRandomGrass(lc::GameObject* content) {
  return PickAndTurn(grassList, content, true);
}
lc::GameObject* ResControl::GetRandomDecorationBuilding(lc::GameObject* content) {
  return PickAndTurn(decorationBuildingNames, content, false);
}

// Sound players ----------------------------------------------------------------------------------

AudioBoy* ResControl::PlayASound(const std::vector<std::string>& playList, bool loop,
                                 bool RecyleOnEnd) {
  // The player is returned ready but without a clip started here; the caller starts it with one of
  // the Play methods. Null when the template or its component is missing.
  lc::GameObject* o = GetObjByName("AudioBoy", &gameObject());
  AudioBoy* boy = o ? o->GetComponent<AudioBoy>() : nullptr;
  if (!boy) {
    if (o) lc::Log::Error("AudioBoy 模板缺少 AudioBoy 组件");
    return nullptr;
  }
  // Players come back from the pool again and again, so each is entered only once; otherwise the
  // list would grow with every sound.
  if (std::find(abList.begin(), abList.end(), lc::Ref<AudioBoy>(boy)) == abList.end())
    abList.push_back(boy);
  // A reused player still carries the settings of its last use, such as the 0.2 blend left by
  // Set3DPosition. Blend, list, recycling and looping are therefore all written anew before it is
  // switched on.
  boy->Set3D(false);
  boy->SetPlayList(playList);
  boy->ReycleOnEnd = RecyleOnEnd;
  boy->Loop(loop);
  o->SetActive(true);
  return boy;
}

// Scenes -----------------------------------------------------------------------------------------

void ResControl::GoToTitleScene() {
  lc::SceneManager::Get().LoadSceneAsync("Title", &ResControl::onSceneLoadCompleted);
}

lc::Task ResControl::PrepareAfterTitleShown() {
  co_await lc::DelayFrames(2);  // the title opens in the next frame and is drawn at its end
  StartBackgroundWork();
}

void ResControl::StartBackgroundWork() {
  lc::NavMesh::BuildAllInBackground();
  std::vector<const lc::AudioClip*> clips;
  for (const auto& [name, clip] : dic_audioClip) clips.push_back(clip);
  // Shortest clips first, so many are ready early and a long one does not hold up the rest. Equal
  // lengths fall back to the name, which makes the order independent of how the table iterates.
  std::sort(clips.begin(), clips.end(), [](const lc::AudioClip* a, const lc::AudioClip* b) {
    return a->sampleCount() != b->sampleCount() ? a->sampleCount() < b->sampleCount()
                                                : a->name() < b->name();
  });
  lc::Engine::Get().System<lc::AudioSystem>().PrepareClipsInBackground(clips);
}

void ResControl::GoPlayScene() {
  lc::SceneManager::Get().LoadSceneAsync("Play", &ResControl::onSceneLoadCompleted);
}

// Shared end of both scene loads. A load that reports success but brings no scene is treated as a
// failure too: it is logged and the active scene is not changed here.
void ResControl::onSceneLoadCompleted(bool ok, lc::Scene* scene, const std::string& error) {
  if (ok && scene) {
    lc::World::Get().SetActiveScene(*scene);
    return;
  }
  lc::Log::Error("加载场景失败:" + error);
}

LC_REGISTER_COMPONENT(ResControl, "ResControl")
