/*
 * Ties each canvas to the widget system while it is enabled, and works out what a widget takes
 * from the objects above it. Canvas queries walk up the parents to the topmost canvas, whose
 * scaler gives the scale for the whole tree; FitToScreen turns that scale into the root's size and
 * Transform. The group queries share one upward walk that starts at the object itself. Nothing is
 * cached, so a change of parent, field or screen size shows in the next call.
 */
#include "platform/widgets/Canvas.h"

#include <cmath>

#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/FocusNavigator.h"
#include "platform/widgets/WidgetLookup.h"
#include "platform/widgets/WidgetRenderSystem.h"
#include "platform/widgets/WidgetSystem.h"

namespace lc {

void Canvas::Awake() {
  RectTransform::Ensure(gameObject());
  if (Engine::IsRunning()) {
    Engine::Get().System<WidgetSystem>();
    Engine::Get().System<FocusNavigator>();
    Engine::Get().System<WidgetRenderSystem>();
  }
}

void Canvas::OnEnable() {
  if (Engine::IsRunning()) Engine::Get().System<WidgetSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
  // Looks the system up without asking for a new one; when there is none, there is nothing to
  // leave.
  if (auto* s = Engine::IsRunning() ? Engine::Get().FindSystem<WidgetSystem>() : nullptr)
    s->RemoveCanvas(*this);
}

bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject().parent(); p; p = p->parent())
    if (FindWidgetComponent<Canvas>(*p)) return false;
  return true;
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  // Does not stop at the first canvas found: each higher one replaces it, so the topmost wins.
  for (GameObject* p = gameObject().parent(); p; p = p->parent())
    if (auto* c = FindWidgetComponent<Canvas>(*p)) root = c;
  return *root;
}

float Canvas::scaleFactor() const {
  const Canvas& root = const_cast<Canvas*>(this)->rootCanvas();
  // Only a scaler on the root's object counts; one on a nested canvas has no effect here.
  auto* scaler = FindWidgetComponent<CanvasScaler>(root.gameObject());
  if (!scaler) return 1.0f;
  return scaler->ComputeScaleFactor({float(Screen::width()), float(Screen::height())});
}

int Canvas::SortOrder() const {
  if (overrideSorting || isRootCanvas()) return sortingOrder;
  return const_cast<Canvas*>(this)->rootCanvas().sortingOrder;
}

void Canvas::FitToScreen() {
  if (!isRootCanvas()) return;
  float s = scaleFactor();
  // Written as a negation so that NaN falls back to 1 too; the division below needs a positive
  // factor.
  if (!(s > 0)) s = 1;
  glm::vec2 screen{float(Screen::width()), float(Screen::height())};
  RectTransform& rt = RectTransform::Ensure(gameObject());
  rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.5f);
  rt.anchoredPosition = glm::vec2(0);
  // With both anchors at one point, sizeDelta is the full size: a 1920x1080 screen at factor 1.5
  // gives 1280x720 units, centred at pixel (960, 540).
  rt.sizeDelta = screen / s;
  Transform& t = transform();
  glm::vec3 centre(screen * 0.5f, 0);
  if (t.position() != centre) t.SetPosition(centre);
  if (t.localScale() != glm::vec3(s, s, s)) t.SetLocalScale(glm::vec3(s, s, s));
  if (t.localRotation() != glm::quat(1, 0, 0, 0)) t.SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void Canvas::ForceUpdateCanvases() {
  if (auto* s = Engine::IsRunning() ? Engine::Get().FindSystem<WidgetSystem>() : nullptr)
    s->UpdateLayout();
}

float CanvasScaler::ComputeScaleFactor(glm::vec2 screenSize) const {
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 ||
      screenSize.y <= 0)
    return 1.0f;
  // Blending logarithms makes opposite ratios cancel. Against 1280x720 with match 0.5, a 2560x360
  // screen gives logs 1 and -1, so the factor is 1; 2560x720 gives 1 and 0, so about 1.41.
  float logW = std::log2(screenSize.x / referenceResolution.x);
  float logH = std::log2(screenSize.y / referenceResolution.y);
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logW + (logH - logW) * match);
}

namespace {
template <class F>
void ForGroups(const GameObject& object, F f) {
  // Visits enabled groups from the object upwards until `f` returns false. A group that ignores
  // its parents is still applied itself before the walk ends; a disabled one is skipped along with
  // that flag.
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (auto* g = FindWidgetComponent<CanvasGroup>(*o); g && g->enabled()) {
      if (!f(*g)) return;
      if (g->ignoreParentGroups) return;
    }
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float a = 1;
  ForGroups(object, [&](const CanvasGroup& g) {
    a *= g.alpha;
    // Goes on even at zero. Alpha 0.5 under a parent's 0.8 gives 0.4, or 0.5 if the inner group
    // ignores its parents.
    return true;
  });
  return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
  bool ok = true;
  // The assignment is also the result, so the first false ends the walk and stands; with no groups
  // the answer stays true.
  ForGroups(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
  return ok;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
  bool ok = true;
  ForGroups(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
  return ok;
}

}  // namespace lc

LC_REGISTER_COMPONENT(lc::Canvas, "Canvas",
                      .Field("sortingOrder", &lc::Canvas::sortingOrder)
                          .Field("overrideSorting", &lc::Canvas::overrideSorting))
LC_REGISTER_COMPONENT(lc::CanvasScaler, "CanvasScaler",
                      .Field("uiScaleMode", &lc::CanvasScaler::uiScaleMode)
                          .Field("referenceResolution", &lc::CanvasScaler::referenceResolution)
                          .Field("matchWidthOrHeight", &lc::CanvasScaler::matchWidthOrHeight)
                          .Field("scaleFactor", &lc::CanvasScaler::scaleFactor))
LC_REGISTER_COMPONENT(lc::CanvasGroup, "CanvasGroup",
                      .Field("alpha", &lc::CanvasGroup::alpha)
                          .Field("interactable", &lc::CanvasGroup::interactable)
                          .Field("blocksRaycasts", &lc::CanvasGroup::blocksRaycasts)
                          .Field("ignoreParentGroups", &lc::CanvasGroup::ignoreParentGroups))
