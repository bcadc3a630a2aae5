// The daily-mission panel of the death screen: this run's progress runs up the bar, a reached
// mission offers its reward, and a claim fades the panel out and brings in the next mission.
#include <algorithm>

#include "common/MissionType.h"
#include "data/InfoMgr.h"
#include "data/MissionInfo.h"
#include "platform/animation/Tween.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "resources/ResControl.h"
#include "ui/TextFormat.h"
#include "ui/UIControl.h"

namespace {

constexpr float kProgressSeconds = 1.0f;
constexpr float kClaimFadeSeconds = 0.5f;

InfoMgr* Missions() {
  InfoMgr* info = InfoMgr::instance.Get();
  return info && info->SaveInfo ? info : nullptr;
}

// "领取" reads the same in Chinese from the label table, and in English the player gets a word
// of their own language rather than a fixed Chinese one.
std::string ClaimText() {
  ResControl* res = ResControl::instance.Get();
  return res ? res->GetStringByLabel("领取") : "领取";
}

std::string ProgressText(float progress, float target) {
  return FormatLabel("{0}/{1}", {FormatNumber(progress, 0), FormatNumber(target, 0)});
}

}  // namespace

void UIControl::ShowMissionInfo() {
  lc::CanvasGroup* group = MissionInfoPart.Get();
  if (group) group->alpha = 1;
  InfoMgr* info = Missions();
  MissionInfo* m = info ? info->GetCurrentMissionInfo() : nullptr;
  lc::Button* btn = MissionCompleteBtn.Get();
  if (!m) {
    if (group) group->gameObject().SetActive(false);
    if (btn) btn->interactable = false;
    return;
  }
  if (group) group->gameObject().SetActive(true);
  if (lc::Text* t = MissionDescription.Get()) t->text = m->GetDescription();
  if (m->IsComplete()) {
    if (lc::Image* fill = MissionSliderFill.Get()) fill->fillAmount = 1;
    if (lc::Text* t = MissionCompleteInfoText.Get()) t->text = ClaimText();
    if (btn) btn->interactable = true;
    return;
  }
  if (btn) btn->interactable = false;
  const float from = m->process;
  const float target = m->target;
  const float a = info->GetMissionAddtionByType(m->missionType);
  if (a <= 0) {
    if (lc::Text* t = MissionCompleteInfoText.Get()) t->text = ProgressText(from, target);
    if (lc::Image* fill = MissionSliderFill.Get()) fill->fillAmount = from / target;
    return;
  }
  lc::Ref<UIControl> self(this);
  lc::Tween::Float(from, from + a, kProgressSeconds,
                   [self, target](float v) {
                     UIControl* ui = self.Get();
                     if (!ui) return;
                     // The bar stops full: progress beyond the target has nowhere to go.
                     if (lc::Image* fill = ui->MissionSliderFill.Get())
                       fill->fillAmount = std::min(v / target, 1.0f);
                     if (lc::Text* t = ui->MissionCompleteInfoText.Get())
                       t->text = ProgressText(v, target);
                   })
      .SetLink(*this)
      .SetUpdate(true)  // the death screen may stand over a stilled field
      .OnComplete([self, reached = target <= from + a] {
        UIControl* ui = self.Get();
        if (!ui || !reached) return;
        if (lc::Text* t = ui->MissionCompleteInfoText.Get()) t->text = ClaimText();
        if (lc::Button* b = ui->MissionCompleteBtn.Get()) b->interactable = true;
      });
}

void UIControl::ClaimReward() {
  InfoMgr* info = Missions();
  if (!info) return;
  // One claim per reached mission: a second tap during the fade would pay the next one.
  if (lc::Button* btn = MissionCompleteBtn.Get()) btn->interactable = false;
  info->ClaimReward();
  lc::CanvasGroup* group = MissionInfoPart.Get();
  if (!group) return;
  group->alpha = 1;
  lc::Ref<UIControl> self(this);
  lc::Tween::Fade(*group, 0, kClaimFadeSeconds).SetUpdate(true).OnComplete([self] {
    UIControl* ui = self.Get();
    InfoMgr* info = Missions();
    MissionInfo* m = info ? info->GetCurrentMissionInfo() : nullptr;
    if (!ui || !m) return;  // the list is done: the panel stays transparent
    if (lc::CanvasGroup* g = ui->MissionInfoPart.Get()) g->alpha = 1;
    if (lc::Text* t = ui->MissionDescription.Get()) t->text = m->GetDescription();
    // Counts carry over between missions of a kind, so the next one may be reached already.
    float progress = info->GetMissionProgress(*m);
    bool reached = info->IsMissionReached(*m);
    if (lc::Image* fill = ui->MissionSliderFill.Get())
      fill->fillAmount = m->target > 0 ? std::min(progress / m->target, 1.0f) : 1.0f;
    if (lc::Text* t = ui->MissionCompleteInfoText.Get())
      t->text = reached ? ClaimText() : ProgressText(progress, m->target);
    if (lc::Button* b = ui->MissionCompleteBtn.Get()) b->interactable = reached;
  });
}
