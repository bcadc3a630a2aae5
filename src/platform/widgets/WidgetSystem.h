// WidgetSystem: runs the widgets each frame. At the start of the frame (after input) it lays
// out every canvas, then delivers the frame's pointer events: each is raycast front to back
// over the canvases (higher sort order first) and their graphics (later siblings first); the
// front-most target takes it and blocks everything behind. It also performs the clicks that
// scripts ask for by object path. After the late work (tweens) it lays out again so drawing
// and the next frame see where tweens put things; that pass also serves the next frame's start
// unless objects came or went, the screen changed size or pointers arrive, so a steady frame
// lays out once. (Work after the late pass, such as a particle stop listener switching a widget
// on, shows in the next late pass.)
#pragma once

#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/app/EngineSystem.h"
#include "platform/core/Object.h"
#include "platform/widgets/PointerHandler.h"

namespace lc {

class Canvas;
class Component;
class Dropdown;
class GameObject;
class Graphic;
class WidgetMeshBuilder;

class WidgetSystem final : public EngineSystem {
 public:
  int Order() const override { return 90; }  // late work after tweens and animators
  void BeginFrame() override;
  void LateFrame(float dt, float unscaledDt) override;

  /// Lays out every enabled canvas: root canvases over the screen, size fitters and layout
  /// groups, then every RectTransform written to its Transform; rebuilds the draw lists.
  void UpdateLayout();
  /// The front-most raycast target at a screen point (pixels, y-up); null when none.
  GameObject* Raycast(glm::vec2 screenPoint);
  /// The handler that the front-most target at the point passes pointers to; null when none.
  Component* HandlerAt(glm::vec2 screenPoint);
  /// Clicks the widget at an object path ("Canvas/Menu/Restart"); false (logged) when there is
  /// no such active, clickable widget.
  bool Click(const std::string& path);
  /// Presses and releases `widget` (or the pointer handler above it) as a tap would; false when
  /// it is inactive or nothing there takes pointers.
  bool Press(GameObject& widget);
  /// The object at a path from a scene root ("Canvas/Menu/Restart"), in any loaded scene or the
  /// persistent one; null when there is none.
  static GameObject* FindPath(const std::string& path);

  /// Canvases in drawing order (lowest sort order first) with their graphics in drawing order.
  struct CanvasDraw {
    Canvas* canvas = nullptr;
    std::vector<Graphic*> graphics;
    std::vector<Component*> targets;  // raycast targets in drawing order (graphics, zones)
  };
  std::span<const CanvasDraw> drawLists() const { return {draws_.data(), drawCount_}; }

  /// Builds the triangles of every canvas, in drawing order, into `out`.
  void BuildMesh(WidgetMeshBuilder& out);

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  /// The open dropdown: a press outside its list closes it (and goes no further).
  void SetExpandedDropdown(Dropdown* dropdown);

 private:
  struct PointerState {
    int id = 0;
    bool down = false;
    Ref<Component> press;
    Ref<Component> hover;
    glm::vec2 pressPosition{0};
    glm::vec2 last{0};
  };
  PointerState& State(int id);
  void Dispatch(int id, int phase, glm::vec2 position);
  void LayoutSubtree(GameObject& object, glm::vec2 parentSize, glm::vec2 parentPivot,
                     size_t drawIndex, bool blocks);
  bool LayoutStale() const;
  std::vector<Canvas*> canvases_;
  uint64_t canvasesChanged_ = 0;
  struct LaidOut {
    uint64_t churn = ~0ull;  // Object::Churn() when last laid out; never a real count at first
    int width = 0, height = 0;
    uint64_t canvasesChanged = 0;
  } laidOut_;
  std::vector<CanvasDraw> draws_;
  size_t drawCount_ = 0;
  std::vector<PointerState> pointers_;
  Ref<Dropdown> expanded_;
};

}  // namespace lc
