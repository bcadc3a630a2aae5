/*
 * Picks one source for each sound request, so callers work with or without a play scene.
 */
#include "run/RunScene.h"

#include "resources/AudioBoy.h"
#include "resources/ResControl.h"

AudioBoy* RunScene::Sound(const std::vector<std::string>& playList, bool loop, bool recyleOnEnd) {
  // A nullptr from the scene is final; the resource manager is not tried then.
  if (RunScene* scene = Current()) return scene->PlayASound(playList, loop, recyleOnEnd);
  if (ResControl* res = ResControl::instance.Get())
    return res->PlayASound(playList, loop, recyleOnEnd);
  return nullptr;
}

void RunScene::PlayOneShot(const std::vector<std::string>& playList) {
  // With no player to be had, the sound is skipped silently.
  if (AudioBoy* boy = Sound(playList, false, true)) boy->Play();
}
