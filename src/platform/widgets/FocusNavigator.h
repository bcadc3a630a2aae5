// FocusNavigator: lets a keyboard or gamepad player use every screen without a pointer. It keeps
// one focused selectable among those a tap could reach now (interactable, navigation not None,
// the front-most widget at its centre, on screen) and draws a frame round it over everything.
// The stick direction (arrows, WASD, the d-pad, the left stick) moves the focus to the nearest
// widget that way on screen, so the order follows whatever the layout is in either orientation;
// on a slider or scrollbar left and right change the value instead, and inside a FocusArrows
// row they press the row's arrows. "Confirm" (Enter, the pad's A) presses the focused widget and
// is then consumed, so a screen's own Enter shortcut only acts where nothing has the focus.
// A screen that opens takes the focus on the widget it last had there, else a `focusFirst` one,
// else the top-left one; a direction still held from before it opened waits to be let go. The
// frame is drawn where there is a keyboard, or once keys or a pad
// were used; a pointer press hides it and a key or pad press shows it again (a direction then
// only shows it, so the player sees where they are before moving).
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/app/EngineSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace lc {

class Button;
class GameObject;
class Image;
class Selectable;
struct WidgetRect;

/// A row with a previous and a next arrow (a language choice): while the focus is anywhere in
/// the row, left and right press the arrows rather than moving the focus.
class FocusArrows final : public Component {
 public:
  Ref<Button> left;
  Ref<Button> right;
};

class FocusNavigator final : public EngineSystem {
 public:
  static constexpr float kRepeatDelay = 0.4f;      ///< seconds a held direction waits to repeat
  static constexpr float kRepeatInterval = 0.12f;  ///< seconds between repeats after that
  static constexpr float kStickThreshold = 0.5f;   ///< share of the stick's travel that counts
  static constexpr float kValueStep = 0.1f;        ///< a slider's step, a share of its range

  // After the widget system in both phases: pointers are dispatched and the late layout is done.
  int Order() const override { return 95; }
  void BeginFrame() override;
  void LateFrame(float dt, float unscaledDt) override;

  /// The focused selectable, or null (nothing on screen takes the focus).
  Selectable* focused() const;
  /// Whether the frame round the focus is drawn.
  bool highlightShown() const;
  /// Moves the focus to `s` (when reachable) and shows it.
  void SetFocus(Selectable* s);
  /// The selectables that can take the focus now, in no particular order.
  const std::vector<Selectable*>& Reachable();

 private:
  bool Drawn() const;
  bool IsReachable(Selectable* s);
  Selectable* Current();              // the focus, or a new default one when it is gone
  Selectable* Default(bool& chosen);  // `chosen`: remembered or focusFirst, not a stand-in
  void Move(glm::vec2 direction);
  bool Step(Selectable* s, glm::vec2 direction);  // a slider's value or a row's arrows
  void Remember(Selectable* s);
  void PlaceHighlight(Selectable* s);
  void EnsureHighlight();

  Ref<Selectable> focus_;
  std::vector<Ref<Selectable>> history_;  // earlier focuses, latest last
  std::vector<Selectable*> reachable_;
  glm::ivec2 heldDirection_{0};
  float heldSeconds_ = 0;
  float nextRepeat_ = 0;
  bool hidden_ = false;   // a pointer pressed since the last key or pad press
  bool standIn_ = false;  // the focus is only the top-left one until the screen's own is there
  bool waitForCentre_ = false;  // a new screen ignores the stick until it is let go
  bool keysSeen_ = false;       // a key or pad has moved or pressed the focus (a phone with a pad)
  Ref<GameObject> highlight_;
  Ref<Image> bars_[8];  // four dark outside, four bright inside
};

}  // namespace lc
