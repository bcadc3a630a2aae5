#include "platform/widgets/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputMapper.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/WidgetLookup.h"
#include "platform/widgets/WidgetSystem.h"

namespace lc {

namespace {

constexpr size_t kHistory = 16;
constexpr int kHighlightSortOrder = 9000;  // over every screen, under the error screen
const glm::vec4 kBright{1.0f, 0.84f, 0.2f, 1};
const glm::vec4 kDark{0.08f, 0.07f, 0.1f, 0.85f};

WidgetRect RectOf(const Selectable& s) {
  auto* rt = FindWidgetComponent<RectTransform>(s.gameObject());
  return rt ? rt->ScreenRect() : WidgetRect{};
}

bool Horizontal(SliderDirection d) {
  return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
float Sign(SliderDirection d) {
  return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom ? -1.0f : 1.0f;
}

}  // namespace

Selectable* FocusNavigator::focused() const { return focus_.Get(); }

bool FocusNavigator::Drawn() const { return !hidden_ && (keysSeen_ || Input::Get().hasKeyboard()); }

bool FocusNavigator::highlightShown() const {
  GameObject* h = highlight_.Get();
  return h && h->activeSelf();
}

bool FocusNavigator::IsReachable(Selectable* s) {
  if (!s || s->navigation == Navigation::None || s->IsDestroying() || !s->IsInteractable())
    return false;
  WidgetRect r = RectOf(*s);
  glm::vec2 c = r.center();
  if (r.size.x <= 0 || r.size.y <= 0 || c.x < 0 || c.y < 0 || c.x > float(Screen::width()) ||
      c.y > float(Screen::height()))
    return false;
  // Only what a tap at its middle would press: a panel over it, or a mask, keeps it away.
  Component* handler = Engine::Get().System<WidgetSystem>().HandlerAt(c);
  return handler && &handler->gameObject() == &s->gameObject();
}

const std::vector<Selectable*>& FocusNavigator::Reachable() {
  reachable_.clear();
  for (const WidgetSystem::CanvasDraw& draw : Engine::Get().System<WidgetSystem>().drawLists())
    for (Component* target : draw.targets) {
      Selectable* s = FindWidgetComponent<Selectable>(target->gameObject());
      if (!s || std::find(reachable_.begin(), reachable_.end(), s) != reachable_.end()) continue;
      if (IsReachable(s)) reachable_.push_back(s);
    }
  return reachable_;
}

Selectable* FocusNavigator::Default(bool& chosen) {
  chosen = true;
  const std::vector<Selectable*>& all = Reachable();
  if (all.empty()) return nullptr;
  auto has = [&](Selectable* s) { return std::find(all.begin(), all.end(), s) != all.end(); };
  for (size_t i = history_.size(); i-- > 0;)
    if (Selectable* s = history_[i].Get(); s && has(s)) return s;
  // Top-left first: the highest row, then the leftmost in it.
  auto before = [](Selectable* a, Selectable* b) {
    WidgetRect ra = RectOf(*a), rb = RectOf(*b);
    float ta = ra.max().y, tb = rb.max().y;
    if (std::abs(ta - tb) > 1.0f) return ta > tb;
    return ra.position.x < rb.position.x;
  };
  Selectable* best = nullptr;
  for (Selectable* s : all)
    if (s->focusFirst && (!best || before(s, best))) best = s;
  if (best) return best;
  chosen = false;
  for (Selectable* s : all)
    if (!best || before(s, best)) best = s;
  return best;
}

Selectable* FocusNavigator::Current() {
  Selectable* s = focus_.Get();
  // A stand-in (the screen's main button was not there yet: it slides in, or a demo covers
  // it) gives way once the real choice can be made, until the player moves it.
  if (IsReachable(s) && !standIn_) return s;
  Selectable* before = focus_.Get();
  bool chosen = false;
  s = Default(chosen);
  if (standIn_ && !chosen && IsReachable(before)) return before;
  // A screen that just opened is not steered by a direction held from before it (the stick
  // of play when the death screen comes up): that waits until the stick is let go.
  if (s && s != before && heldDirection_ != glm::ivec2(0)) waitForCentre_ = true;
  focus_ = s;
  standIn_ = s && !chosen;
  if (chosen) Remember(s);
  return s;
}

void FocusNavigator::Remember(Selectable* s) {
  if (!s) return;
  std::erase_if(history_, [s](const Ref<Selectable>& r) { return !r || r.Get() == s; });
  if (history_.size() >= kHistory) history_.erase(history_.begin());
  history_.emplace_back(s);
}

void FocusNavigator::SetFocus(Selectable* s) {
  if (!IsReachable(s)) return;
  focus_ = s;
  standIn_ = false;
  Remember(s);
}

bool FocusNavigator::Step(Selectable* s, glm::vec2 d) {
  if (auto* slider = WidgetCast<Slider>(s)) {
    float along = Horizontal(slider->direction) ? d.x : d.y;
    if (along == 0) return false;
    float range = slider->maxValue - slider->minValue;
    float step =
        slider->wholeNumbers ? std::max(1.0f, std::round(range * kValueStep)) : range * kValueStep;
    slider->SetValue(std::clamp(slider->value + along * Sign(slider->direction) * step,
                                slider->minValue, slider->maxValue));
    return true;
  }
  if (auto* bar = WidgetCast<Scrollbar>(s)) {
    float along = Horizontal(bar->direction) ? d.x : d.y;
    if (along == 0) return false;
    bar->SetValue(std::clamp(bar->value + along * Sign(bar->direction) * kValueStep, 0.0f, 1.0f));
    return true;
  }
  if (d.x == 0) return false;
  for (GameObject* o = &s->gameObject(); o; o = o->parent())
    if (auto* row = o->GetComponent<FocusArrows>()) {
      Button* arrow = d.x < 0 ? row->left.Get() : row->right.Get();
      if (arrow && arrow->IsInteractable())
        Engine::Get().System<WidgetSystem>().Press(arrow->gameObject());
      return true;
    }
  return false;
}

void FocusNavigator::Move(glm::vec2 d) {
  Selectable* from = Current();
  if (!from) return;
  WidgetRect a = RectOf(*from);
  glm::vec2 perp(d.y, d.x);
  float reach = std::abs(glm::dot(a.size, d)) * 0.25f;  // a neighbour lies clearly that way
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : Reachable()) {
    if (s == from) continue;
    WidgetRect b = RectOf(*s);
    glm::vec2 v = b.center() - a.center();
    float along = glm::dot(v, d);
    if (along <= reach) continue;
    // How far apart the two are across the way: nothing while they overlap, so a button in
    // the next row right below wins over a nearer one off to the side.
    float aLo = std::abs(glm::dot(a.min(), perp)), aHi = std::abs(glm::dot(a.max(), perp));
    float bLo = std::abs(glm::dot(b.min(), perp)), bHi = std::abs(glm::dot(b.max(), perp));
    float gap = std::max(0.0f, std::max(aLo, bLo) - std::min(aHi, bHi));
    float score = along + 3 * gap + 0.5f * std::abs(glm::dot(v, perp));
    if (!best || score < bestScore) {
      best = s;
      bestScore = score;
    }
  }
  if (best) {
    focus_ = best;
    standIn_ = false;
    Remember(best);
  }
}

void FocusNavigator::BeginFrame() {
  Input& input = Input::Get();
  for (const PointerEvent& e : input.pointerEvents())
    if (e.phase == PointerPhase::Down) hidden_ = true;
  if (!input.clicks().empty()) hidden_ = true;

  auto way = [](glm::vec2 stick) {
    glm::ivec2 d(0);
    if (std::max(std::abs(stick.x), std::abs(stick.y)) > kStickThreshold) {
      if (std::abs(stick.x) >= std::abs(stick.y))
        d.x = stick.x > 0 ? 1 : -1;
      else
        d.y = stick.y > 0 ? 1 : -1;
    }
    return d;
  };
  glm::ivec2 dir = way(input.stick());
  // A key tapped within one frame (a slow frame, a scripted tap) moves once all the same.
  const glm::ivec2 tapped = dir == glm::ivec2(0) && !waitForCentre_ ? way(input.stickPush())
                                                                     : glm::ivec2(0);
  if (dir == glm::ivec2(0)) waitForCentre_ = false;
  if (waitForCentre_) dir = glm::ivec2(0);
  bool fire = false;
  if (tapped != glm::ivec2(0)) {
    heldDirection_ = glm::ivec2(0);
    dir = tapped;
    fire = true;
  } else if (dir != heldDirection_) {
    heldDirection_ = dir;
    heldSeconds_ = 0;
    nextRepeat_ = kRepeatDelay;
    fire = dir != glm::ivec2(0);
  } else if (dir != glm::ivec2(0)) {
    heldSeconds_ += Time::Get().unscaledDeltaTime;
    if (heldSeconds_ >= nextRepeat_) {
      fire = true;
      nextRepeat_ += kRepeatInterval;
    }
  }
  // What happens hangs only on the input (a recorded run plays back the same); whether the
  // frame is drawn also asks whether there is a keyboard.
  bool wasHidden = hidden_;
  for (const char* b : {kMenuButton, kBackButton, kNextTabButton, kPreviousTabButton})
    if (input.GetButtonDown(b)) hidden_ = false;
  if (input.GetButtonDown(kConfirmButton)) {
    if (Selectable* s = Current()) {
      input.ConsumeButtonDown(kConfirmButton);
      hidden_ = false;
      keysSeen_ = true;
      if (!WidgetCast<Slider>(s) && !WidgetCast<Scrollbar>(s))
        Engine::Get().System<WidgetSystem>().Press(s->gameObject());
    }
    return;
  }
  if (!fire) return;
  hidden_ = false;
  keysSeen_ = true;
  if (wasHidden) return;  // the first press after a pointer only shows where the focus is
  Selectable* s = Current();
  if (s && !Step(s, glm::vec2(dir))) Move(glm::vec2(dir));
}

void FocusNavigator::LateFrame(float, float) {
  Selectable* s = Current();  // kept up to date drawn or not: Enter presses it either way
  PlaceHighlight(Drawn() ? s : nullptr);
}

void FocusNavigator::EnsureHighlight() {
  if (highlight_) return;
  GameObject& root = GameObject::Create("FocusHighlight");
  root.DontDestroyOnLoad();
  root.AddComponent<Canvas>().sortingOrder = kHighlightSortOrder;
  for (int i = 0; i < 8; ++i) {
    GameObject& bar = GameObject::Create(i < 4 ? "Shade" : "Frame", &root);
    RectTransform& rt = bar.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    Image& image = bar.AddComponent<Image>();
    image.raycastTarget = false;
    image.color = i < 4 ? kDark : kBright;
    bars_[i] = &image;
  }
  highlight_ = &root;
}

void FocusNavigator::PlaceHighlight(Selectable* s) {
  if (!s) {
    if (GameObject* h = highlight_.Get()) h->SetActive(false);
    return;
  }
  EnsureHighlight();
  highlight_->SetActive(true);
  // Sized by the widget's canvas, so the frame reads the same at any window size.
  Canvas* canvas = s->GetComponentInParent<Canvas>();
  float scale = canvas ? canvas->rootCanvas().scaleFactor() : 1.0f;
  float thick = std::max(4.0f, std::round(6 * scale));
  float pad = std::max(3.0f, std::round(5 * scale));
  float shade = std::max(2.0f, std::round(3 * scale));
  WidgetRect r = RectOf(*s);
  auto frame = [&](int first, glm::vec2 lo, glm::vec2 size, float t) {
    const glm::vec2 at[4] = {lo, {lo.x, lo.y + size.y - t}, lo, {lo.x + size.x - t, lo.y}};
    const glm::vec2 extent[4] = {{size.x, t}, {size.x, t}, {t, size.y}, {t, size.y}};
    for (int i = 0; i < 4; ++i) {
      Image* bar = bars_[first + i].Get();
      if (!bar) continue;
      auto* rt = bar->GetComponent<RectTransform>();
      rt->sizeDelta = extent[i];
      rt->SetAnchoredPosition(at[i]);
    }
  };
  glm::vec2 lo = r.position - glm::vec2(pad + thick);
  glm::vec2 size = r.size + 2.0f * glm::vec2(pad + thick);
  frame(0, lo - shade, size + 2.0f * shade, thick + 2 * shade);
  frame(4, lo, size, thick);
}

}  // namespace lc

LC_REGISTER_COMPONENT(
    lc::FocusArrows, "FocusArrows",
    .Field("left", &lc::FocusArrows::left).Field("right", &lc::FocusArrows::right))
