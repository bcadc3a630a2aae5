// GlRenderer: the OpenGL side of the RenderSystem: shaders, per-model vertex buffers and the
// instanced draws. Used only while a window's GL context is current; GL handles are plain
// unsigned ints here so that no GL header leaks out of GlRenderer.cpp. Shaders are written in
// the subset of GLSL that compiles both as 3.30 core and as ES 3.00.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderSystem.h"

namespace lc {

class Sprite;

struct FrameParams {
  glm::mat4 view{1}, viewProjection{1};
  glm::vec3 toLight{0, 1, 0};  ///< unit, from surfaces toward the sun
  glm::vec3 lightColor{1};
  glm::vec3 ambient{0.5f};
  glm::vec3 fogColor{0.5f};
  glm::vec4 clearColor{0.5f, 0.7f, 0.9f, 1};
  float fogStart = 30, fogEnd = 90;
  bool fog = true;
  float shadowStrength = 0.65f;
  bool shadowMap = false;
  glm::mat4 lightViewProjection{1};  ///< world to the shadow map's clip space
  int width = 1, height = 1;
  /// The world is drawn at this fraction of the window's size and stretched over it (1: at
  /// full size, straight into the window).
  float renderScale = 1;
};

/// A camera-facing or oriented quad: centre, half-extent axes, colour, texture rectangle.
struct QuadInstance {
  glm::vec3 center;
  float pad0 = 0;
  glm::vec3 axisX;  ///< half width, world
  float pad1 = 0;
  glm::vec3 axisY;  ///< half height, world
  float pad2 = 0;
  glm::vec4 color;
  glm::vec4 uv;  ///< u0, v0, u1, v1
};

class GlRenderer {
 public:
  static constexpr int kShadowMapSize = 1024;  ///< texels along a side of the shadow map

  ~GlRenderer();
  bool Init(std::string& error);
  void BeginFrame(const FrameParams& p);
  /// Starts drawing depth from the sun into the shadow map; false if there is none to be had.
  bool BeginShadowPass();
  /// Uploads the model's instances for this frame and draws the first `casters` of them into
  /// the shadow map. Draw calls made.
  int DrawMeshDepth(const Model& model, const std::vector<MeshInstance>& instances, size_t casters);
  void EndShadowPass();
  /// Draws the instances lit, with the shadow map when `shadowed` (its pass has run this
  /// frame); `uploaded`: DrawMeshDepth has already uploaded these instances this frame.
  int DrawMeshes(const Model& model, const std::vector<MeshInstance>& instances, bool shadowed,
                 bool uploaded);
  /// As DrawMeshes, blended by the tints' alpha over what is drawn already (after the solid
  /// pass; depth is still written, so a see-through model shows none of its own back parts).
  int DrawTranslucent(const Model& model, const std::vector<MeshInstance>& instances,
                      bool shadowed);
  /// Blobs: xyz of the contact point, w radius (metres).
  int DrawShadows(const std::vector<glm::vec4>& blobs);
  /// Textured quads of one sprite (nullptr or no pixels: soft discs).
  int DrawQuads(const Sprite* sprite, const QuadInstance* quads, size_t count);
  /// Leaves the state the interface expects after the world: blending on, depth writes on.
  void EndFrame();

 private:
  struct ModelBuffers {
    unsigned vao = 0, vertices = 0, instances = 0;
    int vertexCount = 0;
    size_t instanceCapacity = 0;
  };
  struct Texture {
    unsigned id = 0;
    int width = 0, height = 0;
    size_t bytes = 0;
  };
  /// The lit mesh program, with the shadow map or without, and its uniforms.
  struct MeshProgram {
    unsigned id = 0;
    int viewProj = -1, view = -1, toLight = -1, light = -1, ambient = -1, fog = -1, fogColor = -1,
        lightViewProj = -1, shadow = -1, shadowMap = -1;
    unsigned frame = 0;  // the frame its uniforms were last set for
  };
  bool LinkMesh(MeshProgram& program, const char* defines, std::string& error);
  ModelBuffers& BuffersFor(const Model& model);
  /// Makes (or resizes) the off-screen target of a lowered render scale; false if GL cannot.
  bool SceneBuffers(int width, int height);
  unsigned TextureFor(const Sprite& sprite);

  MeshProgram meshLit_, meshShadowed_;
  unsigned frameIndex_ = 0;
  unsigned shadowProgram_ = 0, quadProgram_ = 0, depthProgram_ = 0;
  unsigned stretchProgram_ = 0, stretchVao_ = 0;
  int stretchScene_ = -1;
  unsigned shadowFbo_ = 0, shadowTexture_ = 0;
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;  // colour: a texture, to stretch
  bool sceneReady_ = false;
  unsigned sceneTarget_ = 0;              // this frame's: the off-screen target or the window (0)
  int sceneWidth_ = 1, sceneHeight_ = 1;  // this frame's viewport of the world
  int fboWidth_ = 0, fboHeight_ = 0;
  bool shadowMapReady_ = false;
  int depthLightViewProj_ = -1;
  unsigned quadVao_ = 0, quadCorners_ = 0, quadInstances_ = 0;
  size_t quadCapacity_ = 0;
  unsigned shadowVao_ = 0, shadowInstances_ = 0;
  size_t shadowCapacity_ = 0;
  std::unordered_map<const Model*, ModelBuffers> models_;
  std::unordered_map<const Sprite*, Texture> textures_;
  FrameParams frame_;
  // Uniform locations.
  int shadowViewProj_ = -1, shadowView_ = -1, shadowStrength_ = -1, shadowFog_ = -1;
  int quadViewProj_ = -1, quadView_ = -1, quadUseTexture_ = -1, quadTexture_ = -1,
      quadFogColor_ = -1, quadFog_ = -1;
};

}  // namespace lc
