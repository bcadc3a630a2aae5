/*
 * Builds a hidden band with one text under its own canvas, then compares InfoMgr's count of failed
 * saves with the last one seen on every update. A new count fills in the text, sets a deadline and
 * shows the band. It is hidden again at the deadline, or sooner once the last save no longer
 * counts as failed.
 */
#include "ui/SaveNotice.h"

#include "data/InfoMgr.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "resources/ResControl.h"

void SaveNotice::Awake() {
  gameObject().DontDestroyOnLoad();
  // Above every scene's interface, a band along the top of the screen.
  // Sized like the scenes' interfaces, so the line reads the same in portrait.
  gameObject().AddComponent<lc::Canvas>().sortingOrder = 9000;
  gameObject().AddComponent<lc::CanvasScaler>();
  lc::GameObject& band = lc::GameObject::Create("SaveNoticeBand", &gameObject());
  lc::RectTransform& rt = band.AddComponent<lc::RectTransform>();
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.sizeDelta = {0, 96};  // two lines of text where the screen is narrow
  rt.anchoredPosition = {0, 0};
  band.AddComponent<lc::Image>().color = {0.55f, 0.1f, 0.1f, 0.9f};
  lc::GameObject& label = lc::GameObject::Create("Text", &band);
  lc::RectTransform& lt = label.AddComponent<lc::RectTransform>();
  lt.anchorMin = {0, 0};
  lt.anchorMax = {1, 1};
  lt.sizeDelta = {-32, 0};
  lc::Text& text = label.AddComponent<lc::Text>();
  text.richText = false;
  text.fontSize = 28;
  text.color = {1, 1, 1, 1};
  banner_ = &band;
  text_ = &text;
  // Only the band is hidden; this object stays active so that Update can bring it back.
  band.SetActive(false);
}

void SaveNotice::Update() {
  lc::GameObject* band = banner_.Get();
  InfoMgr* info = InfoMgr::instance.Get();
  if (!band || !info) return;
  const double now = lc::Time::Get().unscaledTime;
  // Another failure while the band is up restarts the time: with showSeconds at 4, failures at 10
  // s and 12 s keep it up until 16 s.
  if (info->saveFailures() != seen_) {
    seen_ = info->saveFailures();
    ResControl* res = ResControl::instance.Get();
    // Without ResControl the label itself serves as the text.
    if (lc::Text* text = text_.Get()) text->text = res ? res->GetStringByLabel(kLabel) : kLabel;
    hideAt_ = now + showSeconds;
    band->SetActive(true);
  } else if (band->activeSelf() && (now >= hideAt_ || !info->lastSaveFailed())) {
    band->SetActive(false);
  }
}

lc::Text* SaveNotice::text() const { return text_.Get(); }

bool SaveNotice::showing() const {
  lc::GameObject* band = banner_.Get();
  return band && band->activeInHierarchy();
}

LC_REGISTER_COMPONENT(SaveNotice, "SaveNotice", .Field("showSeconds", &SaveNotice::showSeconds));
