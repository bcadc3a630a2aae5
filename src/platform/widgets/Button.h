// Button: a selectable that reports clicks (a press and release on it), and its presses and
// releases for buttons held down (the run button). A non-interactable button reports nothing.
#pragma once

#include "platform/widgets/Selectable.h"
#include "platform/widgets/WidgetEvent.h"

namespace lc {

class Button : public Selectable {
 public:
  WidgetEvent<> onClick;
  WidgetEvent<> onPress;    ///< pointer went down on the button
  WidgetEvent<> onRelease;  ///< that pointer went up (anywhere)

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace lc
