/*
 * Turns a request for a sound into a pooled player and picks the clips it may play. The static
 * entry points ask the current scene first, so its overrides decide, and go to the resource
 * manager only when no scene is current. Pick-up players come back unstarted, leaving Play to the
 * caller, while the one-shot and crash paths start theirs here.
 */
#include "roles/SceneSounds.h"

#include "resources/AudioBoy.h"
#include "resources/ResControl.h"

AudioBoy* SceneSounds::PlayPickUpItemSound(ItemType type) {
  return PlayASound(PickUpItemSoundList(type), false, true);
}

AudioBoy* SceneSounds::PlayCarKnockSound(const glm::vec3&) {
  AudioBoy* ab = PlayASound(CarKnockSoundList(), false, true);
  if (ab) ab->Play();
  return ab;
}

// A null from the current scene is returned as it is, with no second try at the manager; callers
// must check for null.
AudioBoy* SceneSounds::Sound(const std::vector<std::string>& playList, bool loop,
                             bool recyleOnEnd) {
  if (SceneSounds* scene = Current()) return scene->PlayASound(playList, loop, recyleOnEnd);
  ResControl* res = ResControl::instance.Get();
  return res ? res->PlayASound(playList, loop, recyleOnEnd) : nullptr;
}

AudioBoy* SceneSounds::OneShot(const std::vector<std::string>& playList) {
  AudioBoy* ab = Sound(playList, false, true);
  if (ab) ab->Play();
  return ab;
}

AudioBoy* SceneSounds::PickUpSound(ItemType type) {
  if (SceneSounds* scene = Current()) return scene->PlayPickUpItemSound(type);
  return Sound(PickUpItemSoundList(type), false, true);
}

AudioBoy* SceneSounds::CarKnockSound(const glm::vec3& position) {
  if (SceneSounds* scene = Current()) return scene->PlayCarKnockSound(position);
  return OneShot(CarKnockSoundList());
}

namespace {
// Kept lists: a pick-up's sound must not build a list of clip names each time.
using Clips = const std::vector<std::string>;
// Built during static initialisation, so PickUpClipList must not run from another file's static
// initialiser; the function-local lists are built on first call instead.
Clips coin{"爆金币"}, honey{"咪噜卡尖"}, beans{"曼波↑", "曼波（可爱"}, mushroom{"灵感菇无人声切片"},
    rare{"拾取高级1"}, rind{"wow"}, poop{"鼠鼠窜稀"}, snacks{"大人放屁声"};
}  // namespace

const std::vector<std::string>& NormalItemSoundList() {
  static const std::vector<std::string> list{"POP 03", "POP 04", "POP 05"};
  return list;
}

// The result can be `normal` itself, so a reference kept from this call must not outlive the list
// passed in.
const std::vector<std::string>& PickUpClipList(ItemType type,
                                               const std::vector<std::string>& normal) {
  switch (type) {
    case ItemType::金币:
      return coin;
    case ItemType::蜂蜜水:
      return honey;
    case ItemType::南北绿豆:
      return beans;
    case ItemType::灵感菇:
      return mushroom;
    case ItemType::王中王火腿肠:
    case ItemType::电热毯:
    case ItemType::耄爬架:
      return rare;
    case ItemType::西瓜皮:
      return rind;
    case ItemType::大便:
      return poop;
    case ItemType::零食袋:
      return snacks;
    default:
      return normal;
  }
}

const std::vector<std::string>& PickUpItemSoundList(ItemType type) {
  return PickUpClipList(type, NormalItemSoundList());
}

const std::vector<std::string>& CarKnockSoundList() {
  static const std::vector<std::string> list{"车撞1", "车撞2"};
  return list;
}
