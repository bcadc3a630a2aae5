// Selectable: the base of widgets the player presses (Button, Slider, Scrollbar, Dropdown).
// It is interactable only when its own flag and every CanvasGroup above allow it, and tints its
// target graphic by its state: normal, highlighted (hovered), pressed or disabled. A keyboard or
// gamepad player reaches it through the FocusNavigator unless its navigation is None.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Json.h"
#include "platform/widgets/PointerHandler.h"

namespace lc {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

/// Whether keys and pads can move the focus onto a selectable: Automatic finds it by its place
/// on screen; None leaves it to pointers (the on-screen controls of play).
enum class Navigation { Automatic = 0, None = 1 };
NLOHMANN_JSON_SERIALIZE_ENUM(Navigation,
                             {{Navigation::Automatic, "Automatic"}, {Navigation::None, "None"}})

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  ///< defaults to the graphic on the same object
  bool colorTint = true;       ///< tint the target graphic by state
  glm::vec4 normalColor{1, 1, 1, 1};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Navigation navigation = Navigation::Automatic;
  /// Takes the focus when a screen opens and nothing on it had the focus before (the button
  /// Enter or the pad's A should press).
  bool focusFirst = false;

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
