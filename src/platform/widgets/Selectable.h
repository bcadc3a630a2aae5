// Selectable: the base of widgets the player presses (Button, Slider, Scrollbar, Dropdown).
// It is interactable only when its own flag and every CanvasGroup above allow it, and tints its
// target graphic by its state: normal, highlighted (hovered), pressed or disabled.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/widgets/PointerHandler.h"

namespace lc {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  ///< defaults to the graphic on the same object
  bool colorTint = true;       ///< tint the target graphic by state
  glm::vec4 normalColor{1, 1, 1, 1};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  /// Own flag, canvas groups, and active in the hierarchy.
  bool IsInteractable() const;
  SelectionState currentState() const;
  bool isPressed() const { return pressCount_ > 0; }

  void Awake() override;
  void OnDisable() override;
  void Update() override;

  void OnPointerEnter(const PointerEventData&) override { ++hoverCount_; }
  void OnPointerExit(const PointerEventData&) override {
    if (hoverCount_ > 0) --hoverCount_;
  }
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;

  /// Writes the state's tint into the target graphic now.
  void ApplyTint();

 private:
  int hoverCount_ = 0;
  int pressCount_ = 0;
};

}  // namespace lc
