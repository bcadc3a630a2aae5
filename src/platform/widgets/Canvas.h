// Canvas: the root of a tree of widgets drawn in screen space over the world. A root canvas
// spans the screen: its rectangle is the screen size divided by the scale factor (from a
// CanvasScaler on the same object, else 1), and its Transform sits at the screen centre scaled
// by that factor, so its widgets' world positions are screen pixels. Several root canvases
// draw in `sortingOrder`; a nested canvas with `overrideSorting` draws (and takes pointers) in
// its own order, which is how an opened dropdown list floats above everything.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Json.h"

namespace lc {

class Canvas final : public Component {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;  ///< nested canvases only

  /// True when no canvas is above this one.
  bool isRootCanvas() const;
  /// Pixels per canvas unit of the root canvas this one belongs to.
  float scaleFactor() const;
  /// Effective sort order: own when root or overriding, else the parent canvas's.
  int SortOrder() const;
  /// The root canvas this one draws in (itself when root).
  Canvas& rootCanvas();

  /// Places a root canvas over the screen (size, Transform); the widget system calls it.
  void FitToScreen();

  /// Lays out every canvas now, so that positions read this frame are current.
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
NLOHMANN_JSON_SERIALIZE_ENUM(CanvasScaleMode,
                             {{CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                              {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}})

/// Scales a root canvas to the screen. ScaleWithScreenSize blends the width and height ratios
/// to the reference resolution (logarithmically, by `matchWidthOrHeight`: 0 width, 1 height);
/// ConstantPixelSize uses `scaleFactor` as it stands.
class CanvasScaler final : public Component {
 public:
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1.0f;  ///< ConstantPixelSize only

  /// Sets a fixed factor (switching to ConstantPixelSize), as game code limiting the scale does.
  void SetScaleFactor(float factor) {
    uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    scaleFactor = factor;
  }
  /// Pixels per canvas unit for a screen of `screenSize` pixels.
  float ComputeScaleFactor(glm::vec2 screenSize) const;
};

/// Opacity, interactivity and pointer blocking for a whole subtree. Groups multiply down the
/// tree; a group that does not block raycasts makes its subtree transparent to pointers.
class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;  ///< 0..1
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  /// Product of the alphas of every group from `object` up (this one included if present).
  static float EffectiveAlpha(const GameObject& object);
  static bool EffectiveInteractable(const GameObject& object);
  static bool EffectiveBlocksRaycasts(const GameObject& object);
};

}  // namespace lc
