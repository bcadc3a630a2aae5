/*
 * Computes widget rectangles from anchors and keeps each Transform in step with them. Sizes are
 * not stored: rect asks the parent for its size, which asks its own parent, up to a root whose
 * size is its sizeDelta. Apply resolves the parent and hands over to ApplyWithParentSize, which
 * reconciles the anchored position with the Transform using the values remembered from the last
 * write. Screen queries go through the Transform's world matrix, so they reflect the last applied
 * position.
 */
#include "platform/widgets/RectTransform.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/WidgetLookup.h"

namespace lc {

RectTransform& RectTransform::Ensure(GameObject& object) {
  if (auto* r = FindWidgetComponent<RectTransform>(object)) return *r;
  return object.AddComponent<RectTransform>();
}

void RectTransform::Awake() {}

// Looks at the direct parent only; a parent without a RectTransform makes this one a root.
RectTransform* RectTransform::parentRect() const {
  GameObject* p = gameObject().parent();
  if (!p) return nullptr;
  // Remembered while the parent stays the same object and its RectTransform lives.
  if (p == cachedParentObject_)
    if (RectTransform* r = cachedParent_.Get()) return r;
  RectTransform* r = FindWidgetComponent<RectTransform>(*p);
  // A miss is not remembered, so a RectTransform added to the parent later is found.
  cachedParentObject_ = r ? p : nullptr;
  cachedParent_ = r;
  return r;
}

// At a root the size is zero and parentPivot keeps the caller's value.
glm::vec2 RectTransform::ParentSize(glm::vec2* parentPivot) const {
  RectTransform* p = parentRect();
  if (!p) return glm::vec2(0);
  if (parentPivot) *parentPivot = p->pivot;
  return p->size();
}

WidgetRect RectTransform::rect() const {
  glm::vec2 parentSize = ParentSize(nullptr);
  // With a parent 800 wide, anchors 0 to 1 and sizeDelta -20, the width is 780; a centred pivot
  // puts the left edge at -390.
  glm::vec2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot * size, size};
}

void RectTransform::SetSizeWithCurrentAnchors(glm::vec2 size) {
  sizeDelta = size - ParentSize(nullptr) * (anchorMax - anchorMin);
}

void RectTransform::Apply() {
  glm::vec2 parentPivot(0.5f);
  if (!parentRect()) {
    // A root has no anchors to resolve; only a root canvas is fitted, and other roots keep their
    // Transform.
    if (auto* canvas = FindWidgetComponent<Canvas>(gameObject()); canvas && canvas->isRootCanvas())
      canvas->FitToScreen();
    return;
  }
  glm::vec2 parentSize = ParentSize(&parentPivot);
  ApplyWithParentSize(parentSize, parentPivot);
}

void RectTransform::ApplyWithParentSize(glm::vec2 parentSize, glm::vec2 parentPivot) {
  glm::vec2 parentMin = -parentPivot * parentSize;
  glm::vec2 aMin = parentMin + anchorMin * parentSize;
  glm::vec2 aMax = parentMin + anchorMax * parentSize;
  // The point the anchored position counts from, in the parent's pivot-based space: a parent 800
  // wide with a centred pivot and both anchors at x 0 gives -400.
  glm::vec2 reference = aMin + (aMax - aMin) * pivot;
  Transform& t = transform();
  glm::vec3 lp = t.localPosition();
  glm::vec2 current(lp.x, lp.y);
  // The Transform moved since we last wrote it (a tween, a shake, game code placing an icon)
  // while the anchored position did not: the Transform wins.
  if (synced_ && anchoredPosition == lastAnchored_ && current != lastLocal_)
    anchoredPosition = current - reference;
  // If both sides changed since the last write, the anchored position wins. The first call never
  // reads back, as nothing has been written yet.
  glm::vec2 wanted = reference + anchoredPosition;
  if (wanted != current) t.SetLocalPosition({wanted.x, wanted.y, lp.z});
  lastAnchored_ = anchoredPosition;
  lastLocal_ = wanted;
  synced_ = true;
}

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) const {
  WidgetRect r = rect();
  glm::mat4 m = transform().localToWorldMatrix();
  glm::vec2 lo = r.min(), hi = r.max();
  corners[0] = glm::vec3(m * glm::vec4(lo.x, lo.y, 0, 1));
  corners[1] = glm::vec3(m * glm::vec4(lo.x, hi.y, 0, 1));
  corners[2] = glm::vec3(m * glm::vec4(hi.x, hi.y, 0, 1));
  corners[3] = glm::vec3(m * glm::vec4(hi.x, lo.y, 0, 1));
}

WidgetRect RectTransform::ScreenRect() const {
  glm::vec3 c[4];
  GetWorldCorners(c);
  // Rotation can make any corner the extreme one, so all four are compared.
  glm::vec2 lo(c[0]), hi(c[0]);
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, glm::vec2(c[i]));
    hi = glm::max(hi, glm::vec2(c[i]));
  }
  return {lo, hi - lo};
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
  glm::mat4 inv = glm::inverse(transform().localToWorldMatrix());
  return glm::vec2(inv * glm::vec4(screenPoint, 0, 1));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
  return rect().Contains(ScreenToLocal(screenPoint));
}

}  // namespace lc

LC_REGISTER_COMPONENT(lc::RectTransform, "RectTransform",
                      .Field("anchorMin", &lc::RectTransform::anchorMin)
                          .Field("anchorMax", &lc::RectTransform::anchorMax)
                          .Field("pivot", &lc::RectTransform::pivot)
                          .Field("anchoredPosition", &lc::RectTransform::anchoredPosition)
                          .Field("sizeDelta", &lc::RectTransform::sizeDelta))
