#include "flow/FirstScene.h"

#include <algorithm>
#include <vector>

#include "data/InfoMgr.h"
#include "data/LanguageControl.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMesh.h"
#include "platform/tasks/Task.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "resources/ResControl.h"

namespace {

// Work the title does not need waits until the title has been drawn: the ground areas'
// navigation meshes, and the samples of the clips the title does not play (shortest first, as
// the one-shots of play are). A task of its own, since the boot scene goes as the title opens.
lc::Task PrepareAfterTitleShown() {
  co_await lc::DelayFrames(2);  // the title opens in the next frame and is drawn at its end
  lc::NavMesh::BuildAllInBackground();
  ResControl* res = ResControl::instance.Get();
  if (!res) co_return;
  std::vector<const lc::AudioClip*> clips;
  for (const auto& [name, clip] : res->dic_audioClip) clips.push_back(clip);
  std::sort(clips.begin(), clips.end(), [](const lc::AudioClip* a, const lc::AudioClip* b) {
    return a->sampleCount() != b->sampleCount() ? a->sampleCount() < b->sampleCount()
                                                : a->name() < b->name();
  });
  lc::Engine::Get().System<lc::AudioSystem>().PrepareClipsInBackground(clips);
}

}  // namespace

void FirstScene::Awake() {
  // The loading may call back after this scene has gone (never, in practice, since the scene
  // goes only from AfterLoad); the reference then reads none.
  lc::Ref<FirstScene> self(this);
  if (ResControl* r = res.Get())
    r->Init(
        [self] {
          if (FirstScene* s = self.Get()) s->AfterLoad();
        },
        slider, loadingText);
  else
    lc::Log::Error("FirstScene: no resource manager");
  if (InfoMgr* i = info.Get())
    i->Init();
  else
    lc::Log::Error("FirstScene: no player data manager");
  if (LanguageControl* l = language.Get())
    l->Init();
  else
    lc::Log::Error("FirstScene: no localisation controller");
}

void FirstScene::AfterLoad() {
  if (ResControl* r = ResControl::instance.Get()) r->GoToTitleScene();
  lc::Application::SetTargetFrameRate(60);
  PrepareAfterTitleShown();
}

LC_REGISTER_COMPONENT(FirstScene, "FirstScene",
                      .Field("res", &FirstScene::res)
                          .Field("info", &FirstScene::info)
                          .Field("language", &FirstScene::language)
                          .Field("slider", &FirstScene::slider)
                          .Field("loadingText", &FirstScene::loadingText))
