/*
 * Ties the direction of an arrow image to the open state of a dropdown. Start sets the resting
 * direction and subscribes one toggle to the dropdown; each firing inverts isDropdownOpen, and
 * Point writes the matching rotation or Y scale to the arrow. The open state is tracked here by
 * counting events and is not read from the dropdown.
 */
#include "ui/ArrowFlip.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/RectTransform.h"

void ArrowFlip::Start() {
  lc::Dropdown* list = dropdown.Get();
  if (!arrowRect || !list) {
    lc::Log::Error("请给ArrowFlip脚本赋值arrowRect和dropdown！");
    return;
  }
  ResetArrowDirection();
  // The listener holds a Ref instead of a raw pointer, so a call that comes after this component
  // is gone finds null and does nothing.
  lc::Ref<ArrowFlip> self(this);
  auto toggle = [self] {
    if (ArrowFlip* me = self.Get()) me->ToggleArrow();
  };
  if (auto* button = list->GetComponent<lc::Button>())
    button->onClick.AddListener(toggle);
  else
    list->onValueChanged.AddListener([toggle](int) { toggle(); });
}

// `flipped`: rotated half a turn about the view axis, or mirrored vertically.
void ArrowFlip::Point(bool flipped) {
  lc::RectTransform* arrow = arrowRect.Get();
  if (!arrow) return;
  lc::Transform& t = arrow->transform();
  if (useRotation) {
    t.SetLocalRotation(glm::angleAxis(glm::radians(flipped ? 180.0f : 0.0f), glm::vec3(0, 0, 1)));
  } else {
    // X and Z keep their scale, while Y becomes exactly 1 or -1 whatever it was before.
    glm::vec3 s = t.localScale();
    s.y = flipped ? -1.0f : 1.0f;
    t.SetLocalScale(s);
  }
}

void ArrowFlip::ResetArrowDirection() { Point(!isArrowDown); }

void ArrowFlip::ToggleArrow() {
  isDropdownOpen = !isDropdownOpen;
  Point(isDropdownOpen);
}

LC_REGISTER_COMPONENT(ArrowFlip, "ArrowFlip",
                      .Field("arrowRect", &ArrowFlip::arrowRect)
                          .Field("dropdown", &ArrowFlip::dropdown)
                          .Field("isArrowDown", &ArrowFlip::isArrowDown)
                          .Field("useRotation", &ArrowFlip::useRotation)
                          .Method("ToggleArrow", &ArrowFlip::ToggleArrow))
