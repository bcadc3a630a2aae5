/*
 * Looks up the selected cat skin by its id whenever the component is enabled and puts that skin's
 * icon on the image of the same object.
 */
#include "ui/PopcatFace.h"

#include "data/InfoMgr.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/widgets/Image.h"
#include "resources/ResControl.h"

void PopcatFace::OnEnable() {
  InfoMgr* info = InfoMgr::instance.Get();
  ResControl* res = ResControl::instance.Get();
  auto* image = GetComponent<lc::Image>();
  if (!info || !info->SaveInfo || !res || !image) return;
  auto& skins = res->GetCatSkinDic();
  auto skin = skins.find(info->GetCurrentSCatkinID());
  if (skin == skins.end()) return;  // keeps the face it was drawn with
  // A sprite that is not found leaves the face unchanged.
  if (lc::Sprite* icon = res->GetSpriteByName(skin->second.Icon)) image->SetSprite(icon);
}

LC_REGISTER_COMPONENT(PopcatFace, "PopcatFace")
