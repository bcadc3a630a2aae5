// WidgetRenderSystem: draws every canvas over the rendered world, in sort order, from the
// triangles the widget system builds. Runs only when the desktop backend has a window and a
// current OpenGL 3.3 core context; its shader keeps to what GLSL ES 3.00 also accepts.
// Sprite pictures and the glyph atlas are uploaded on first use and again when they change.
#pragma once

#include <memory>

#include "platform/app/EngineSystem.h"
#include "platform/widgets/WidgetMesh.h"

namespace lc {

class WidgetRenderSystem final : public EngineSystem {
 public:
  WidgetRenderSystem();
  ~WidgetRenderSystem() override;
  int Order() const override { return 200; }  // after the world's renderer
  void Render() override;

 private:
  struct Gl;
  std::unique_ptr<Gl> gl_;
  WidgetMeshBuilder mesh_;
};

}  // namespace lc
