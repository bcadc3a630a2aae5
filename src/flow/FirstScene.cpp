/*
 * Starts the game's managers and moves on to the title scene once loading ends. Awake hands
 * ResControl a callback together with the progress widgets, then initialises the player data and
 * localisation; the callback leads to AfterLoad.
 */
#include "flow/FirstScene.h"

#include "data/InfoMgr.h"
#include "data/LanguageControl.h"
#include "platform/app/Application.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "resources/ResControl.h"

void FirstScene::Awake() {
  // The loading may call back after this scene has gone (never, in practice, since the scene
  // goes only from AfterLoad); the reference then reads none.
  lc::Ref<FirstScene> self(this);
  // Each manager is checked separately, so a missing one costs an error line and the others are
  // still initialised. Without the resource manager no callback is registered, and the title scene
  // is not opened from here.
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
  // Works through ResControl::instance and touches no member of this component, so the later steps
  // do not depend on this object once the title scene has been requested.
  if (ResControl* r = ResControl::instance.Get()) r->GoToTitleScene();
  lc::Application::SetTargetFrameRate(60);
  if (ResControl* r = ResControl::instance.Get()) r->PrepareAfterTitleShown();
}

LC_REGISTER_COMPONENT(FirstScene, "FirstScene",
                      .Field("res", &FirstScene::res)
                          .Field("info", &FirstScene::info)
                          .Field("language", &FirstScene::language)
                          .Field("slider", &FirstScene::slider)
                          .Field("loadingText", &FirstScene::loadingText))
