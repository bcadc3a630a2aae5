#include "cat/CatHost.h"

#include "platform/input/Input.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"

lc::Ref<CatScene>& CatScene::Registered() {
  static lc::Ref<CatScene> current;
  return current;
}

CatScene::CatScene() { Registered() = this; }

CatScene* CatScene::Current() { return Registered().Get(); }

glm::vec2 CatScene::MoveStickDirection() const { return lc::Input::Get().stick(); }

AudioBoy* CatScene::PlayPickUpItemSound(ItemType type) {
  return PlayASound(PickUpItemSoundList(type), false, true);
}

AudioBoy* CatScene::PlayCarKnockSound(const glm::vec3&) {
  AudioBoy* ab = PlayASound(CarKnockSoundList(), false, true);
  if (ab) ab->Play();
  return ab;
}

AudioBoy* CatScene::Sound(const std::vector<std::string>& playList, bool loop, bool recyleOnEnd) {
  if (CatScene* scene = Current()) return scene->PlayASound(playList, loop, recyleOnEnd);
  ResControl* res = ResControl::instance.Get();
  return res ? res->PlayASound(playList, loop, recyleOnEnd) : nullptr;
}

AudioBoy* CatScene::OneShot(const std::vector<std::string>& playList) {
  AudioBoy* ab = Sound(playList, false, true);
  if (ab) ab->Play();
  return ab;
}

AudioBoy* CatScene::PickUpSound(ItemType type) {
  if (CatScene* scene = Current()) return scene->PlayPickUpItemSound(type);
  return Sound(PickUpItemSoundList(type), false, true);
}

AudioBoy* CatScene::CarKnockSound(const glm::vec3& position) {
  if (CatScene* scene = Current()) return scene->PlayCarKnockSound(position);
  return OneShot(CarKnockSoundList());
}

glm::vec2 CatScene::Stick() {
  if (CatScene* scene = Current()) return scene->MoveStickDirection();
  return lc::Input::Get().stick();
}

std::vector<std::string> PickUpItemSoundList(ItemType type) {
  switch (type) {
    case ItemType::金币:
      return {"爆金币"};
    case ItemType::蜂蜜水:
      return {"咪噜卡尖"};
    case ItemType::南北绿豆:
      return {"曼波↑", "曼波（可爱"};
    case ItemType::灵感菇:
      return {"灵感菇无人声切片"};
    case ItemType::王中王火腿肠:
    case ItemType::电热毯:
    case ItemType::耄爬架:
      return {"拾取高级1"};
    case ItemType::西瓜皮:
      return {"wow"};
    case ItemType::大便:
      return {"鼠鼠窜稀"};
    case ItemType::零食袋:
      return {"大人放屁声"};
    default:
      return {"POP 03", "POP 04", "POP 05"};
  }
}

const std::vector<std::string>& CarKnockSoundList() {
  static const std::vector<std::string> list{"车撞1", "车撞2"};
  return list;
}

lc::Ref<CatPanel>& CatPanel::Registered() {
  static lc::Ref<CatPanel> current;
  return current;
}

CatPanel::CatPanel() { Registered() = this; }

CatPanel* CatPanel::Current() { return Registered().Get(); }
