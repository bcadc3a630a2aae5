/*
 * Routes the cat's requests for sounds and steering to the current play scene, and falls back to
 * the resource manager or the input state when there is none. The static functions make that
 * choice on each call, while the virtual ones are the scene's defaults. Sound returns a prepared
 * player, and OneShot and the car-crash functions also start it.
 */
#include "cat/CatHost.h"

#include "flow/PlayScenesControl.h"
#include "platform/input/Input.h"
#include "resources/AudioBoy.h"
#include "resources/ResControl.h"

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
  // With neither a scene nor a resource manager the result is null, so callers must test it.
  return res ? res->PlayASound(playList, loop, recyleOnEnd) : nullptr;
}

AudioBoy* CatScene::OneShot(const std::vector<std::string>& playList) {
  AudioBoy* ab = Sound(playList, false, true);
  if (ab) ab->Play();
  return ab;
}

// The player is not started on either path; that is left to the caller.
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

const std::vector<std::string>& PickUpItemSoundList(ItemType type) {
  // Static because the returned reference may be to this list and must outlive the call.
  static const std::vector<std::string> kNormal = {"POP 03", "POP 04", "POP 05"};
  return PlayScenesControl::PickUpClipList(type, kNormal);
}

const std::vector<std::string>& CarKnockSoundList() {
  static const std::vector<std::string> list{"车撞1", "车撞2"};
  return list;
}
