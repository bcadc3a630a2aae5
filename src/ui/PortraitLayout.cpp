/*
 * Switches a widget between two placements as the screen orientation changes. Awake stores the
 * placement the widget starts with, and Follow, called on enable and on each update, writes either
 * that or a mix of it and the portrait values. Awake has to run before the first Follow, since
 * wide_ is all zeros until then.
 */
#include "ui/PortraitLayout.h"

#include <cmath>
#include <limits>

#include "platform/app/Screen.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/widgets/RectTransform.h"

namespace {
// Chooses per component: portrait (NaN, 40) over wide (10, 20) gives (10, 40). NaN marks an unset
// value because 0 is a valid anchor or position, and it needs isnan because NaN never equals
// itself.
template <class V>
V Pick(const V& portrait, const V& wide) {
  V out = wide;
  for (int i = 0; i < V::length(); ++i)
    if (!std::isnan(portrait[i])) out[i] = portrait[i];
  return out;
}
}  // namespace

glm::vec2 PortraitLayout::Unset2() { return glm::vec2(std::numeric_limits<float>::quiet_NaN()); }

void PortraitLayout::Awake() {
  lc::RectTransform& rt = lc::RectTransform::Ensure(gameObject());
  wide_ = {rt.anchorMin,        rt.anchorMax, rt.pivot,
           rt.anchoredPosition, rt.sizeDelta, transform().localScale()};
}

void PortraitLayout::Follow() {
  int orientation = lc::Screen::orientation();
  if (orientation == shown_) return;
  shown_ = orientation;
  // Both layouts are built from wide_ and not from the current rect, so turning back and forth
  // restores the exact wide values.
  bool portrait = orientation == lc::Screen::kPortrait;
  lc::RectTransform& rt = lc::RectTransform::Ensure(gameObject());
  rt.anchorMin = portrait ? Pick(anchorMin, wide_.anchorMin) : wide_.anchorMin;
  rt.anchorMax = portrait ? Pick(anchorMax, wide_.anchorMax) : wide_.anchorMax;
  rt.pivot = portrait ? Pick(pivot, wide_.pivot) : wide_.pivot;
  rt.sizeDelta = portrait ? Pick(sizeDelta, wide_.sizeDelta) : wide_.sizeDelta;
  rt.SetAnchoredPosition(portrait ? Pick(anchoredPosition, wide_.anchoredPosition)
                                  : wide_.anchoredPosition);
  transform().SetLocalScale(portrait ? Pick(scale, wide_.scale) : wide_.scale);
}

LC_REGISTER_COMPONENT(PortraitLayout, "PortraitLayout",
                      .Field("anchorMin", &PortraitLayout::anchorMin)
                          .Field("anchorMax", &PortraitLayout::anchorMax)
                          .Field("pivot", &PortraitLayout::pivot)
                          .Field("anchoredPosition", &PortraitLayout::anchoredPosition)
                          .Field("sizeDelta", &PortraitLayout::sizeDelta)
                          .Field("scale", &PortraitLayout::scale))
