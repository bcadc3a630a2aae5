/*
 * Draws the world of one frame with OpenGL: instanced meshes, blob shadows and quads, optionally
 * with a depth map seen from the sun and at a reduced size. Init must succeed first. BeginFrame
 * keeps the frame's parameters, which later draws read, and chooses the target: the window or a
 * smaller buffer. The shadow pass, if used, comes after BeginFrame and before the shadowed meshes,
 * because it returns to that target without clearing it. Each draw puts back the depth, blend and
 * culling state that it changed, and EndFrame stretches a smaller picture over the window.
 */
#include "platform/render/GlRenderer.h"

// Has to stand before the GL header, which declares the newer functions as prototypes only when
// this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/GlShader.h"
#include "platform/render/Model.h"
#include "platform/render/Sprite.h"

namespace lc {

namespace {

// Lighting runs per vertex: faces are flat, so per-vertex is per-face and far cheaper on
// software GL. Fog is linear in view depth, so both projections fade the same way, and it is
// mixed in per vertex too: without the shadow map the fragment stage only writes one
// interpolated colour, which is most of what a frame costs on software GL. With the map
// (SHADOW_MAP defined) the colour comes in two parts, the sunlit one scaled by the lookup.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in vec4 iMatrix0;
layout(location = 4) in vec4 iMatrix1;
layout(location = 5) in vec4 iMatrix2;
layout(location = 6) in vec4 iMatrix3;
layout(location = 7) in vec4 iTint;
layout(location = 8) in vec4 iOverride;
uniform mat4 uViewProj;
uniform mat4 uView;
uniform vec3 uToLight;
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec3 vColor;
out float vAlpha;
#ifdef SHADOW_MAP
uniform mat4 uLightViewProj;
out vec3 vSun;
out vec4 vLightPos;
#endif
void main() {
  mat4 model = mat4(iMatrix0, iMatrix1, iMatrix2, iMatrix3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-8))));
  vec3 base = iOverride.a > 0.5 ? iOverride.rgb : aColor * iTint.rgb;
  vAlpha = iTint.a;
  float diffuse = max(dot(n, uToLight), 0.0);
  vec3 ambient = base * uAmbient * (0.8 + 0.2 * n.y);
  vec3 sun = base * uLight * diffuse;
  float depth = (uView * world).z;
  float fog = uFog.z * clamp((depth - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
#ifdef SHADOW_MAP
  vColor = mix(ambient, uFogColor, fog);
  vSun = sun * (1.0 - fog);
  // Looked up a little off the surface, so that lit faces do not shadow themselves.
  vLightPos = uLightViewProj * vec4(world.xyz + n * 0.04, 1.0);
#else
  vColor = mix(ambient + sun, uFogColor, fog);
#endif
  gl_Position = uViewProj * world;
}
)";

// Four taps of the hardware-filtered comparison give shadows a soft edge.
const char* kMeshFragment = R"(
in vec3 vColor;
in float vAlpha;
out vec4 fragColor;
#ifdef SHADOW_MAP
in vec3 vSun;
in vec4 vLightPos;
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadow;  // strength, offset of the taps
#endif
void main() {
#ifdef SHADOW_MAP
  float lit = 1.0;
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
    float d = uShadow.y;
    float visible = 0.25 * (texture(uShadowMap, vec3(p.x - d, p.y - d, p.z)) +
                            texture(uShadowMap, vec3(p.x + d, p.y - d, p.z)) +
                            texture(uShadowMap, vec3(p.x - d, p.y + d, p.z)) +
                            texture(uShadowMap, vec3(p.x + d, p.y + d, p.z)));
    lit = 1.0 - uShadow.x * (1.0 - visible);
  }
  fragColor = vec4(vColor + vSun * lit, vAlpha);
#else
  fragColor = vec4(vColor, vAlpha);
#endif
}
)";

// Its attribute locations match those of the mesh shader, so one vertex array per model serves
// both passes; normals, colours and tints are simply not read.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iMatrix0;
layout(location = 4) in vec4 iMatrix1;
layout(location = 5) in vec4 iMatrix2;
layout(location = 6) in vec4 iMatrix3;
uniform mat4 uLightViewProj;
void main() {
  mat4 model = mat4(iMatrix0, iMatrix1, iMatrix2, iMatrix3);
  gl_Position = uLightViewProj * (model * vec4(aPosition, 1.0));
}
)";

// The shadow framebuffer has no colour buffer, so this colour goes nowhere; the pass keeps only
// the depth.
const char* kDepthFragment = R"(
out vec4 fragColor;
void main() {
  fragColor = vec4(1.0);
}
)";

// A blob is a centre (xyz) and a radius (w), laid flat in the XZ plane. Blob (2, 0, 3, 0.5) with
// corner (1, -1) gives the point (2.5, 0, 2.5).
const char* kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iBlob;
uniform mat4 uViewProj;
uniform mat4 uView;
uniform vec3 uFog;
out vec2 vCorner;
out float vFog;
void main() {
  vec4 world = vec4(iBlob.x + aCorner.x * iBlob.w, iBlob.y, iBlob.z + aCorner.y * iBlob.w, 1.0);
  vCorner = aCorner;
  float depth = (uView * world).z;
  vFog = uFog.z * clamp((depth - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  gl_Position = uViewProj * world;
}
)";

// Full strength out to 0.35 of the radius, then a smooth fall to nothing at the rim, so the
// square's corners (distance 1.41) stay clear. With strength 0.4, a point at 0.675 is halfway down
// and gets 0.2. Fog thins the blob instead of colouring it, since the ground below is already
// fogged.
const char* kShadowFragment = R"(
in vec2 vCorner;
in float vFog;
uniform float uStrength;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = uStrength * (1.0 - smoothstep(0.35, 1.0, r)) * (1.0 - vFog);
  fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// The corners run from -1 to 1, so the two axes are half extents: the quad spans the centre plus
// and minus each. The UV rectangle has xy at corner (-1, -1) and zw at corner (1, 1).
const char* kQuadVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenter;
layout(location = 2) in vec4 iAxisX;
layout(location = 3) in vec4 iAxisY;
layout(location = 4) in vec4 iColor;
layout(location = 5) in vec4 iUv;
uniform mat4 uViewProj;
uniform mat4 uView;
uniform vec3 uFog;
out vec2 vCorner;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
  vec3 world = iCenter.xyz + iAxisX.xyz * aCorner.x + iAxisY.xyz * aCorner.y;
  vCorner = aCorner;
  vec2 t = aCorner * 0.5 + 0.5;
  vUv = vec2(mix(iUv.x, iUv.z, t.x), mix(iUv.y, iUv.w, t.y));
  vColor = iColor;
  float depth = (uView * vec4(world, 1.0)).z;
  vFog = uFog.z * clamp((depth - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Without a texture the quad becomes a round dot: opaque to 0.55 of the half extent, faded out at
// 1. Nearly clear pixels are dropped before blending. Fog changes the colour but leaves alpha, so
// a distant quad takes the fog's colour at its own opacity.
const char* kQuadFragment = R"(
in vec2 vCorner;
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform sampler2D uTexture;
uniform float uUseTexture;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uUseTexture > 0.5) {
    c *= texture(uTexture, vUv);
  } else {
    c.a *= 1.0 - smoothstep(0.55, 1.0, length(vCorner));
  }
  if (c.a < 0.01) discard;
  fragColor = vec4(mix(c.rgb, uFogColor, vFog), c.a);
}
)";

// The lowered world's picture stretched over the window: one triangle covering the screen,
// its corners made from the vertex index. A plain textured draw: on software GL a scaled blit
// of the framebuffer costs about twice as much.
const char* kStretchVertex = R"(
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

// Works on whatever is bound: the pointer is recorded in the current vertex array and refers to
// the buffer now at GL_ARRAY_BUFFER. Bind both before calling.
void InstanceAttrib(GLuint index, int components, size_t stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, GLsizei(stride),
                        reinterpret_cast<const void*>(offset));
  // Divisor 1 moves the attribute on once per instance; without it the value would change with
  // every vertex.
  glVertexAttribDivisor(index, 1);
}

// Grows a streamed instance buffer to `bytes` (doubling) and uploads `data` into it.
void Upload(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
  // The buffer stays bound afterwards. Vertex arrays that refer to it remain valid when the
  // storage is replaced, because they name the buffer and not its memory.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) {
    // Doubling keeps regrowth rare: from capacity 100, a need of 150 gives 200, while a need of
    // 500 gives exactly 500.
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
  } else {
    // Asking for new storage of the same size lets the driver keep the old one for draws still
    // reading it, instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);  // orphan
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

// Two triangles that make up the square from -1 to 1, hence the 6 vertices in the quad and blob
// draws. Both draws turn culling off, so the winding does not matter.
const float kCorners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};

}  // namespace

// Needs the GL context to be current still. GL ignores deletion of the name 0, so objects that
// were not created need no check.
GlRenderer::~GlRenderer() {
  for (auto& [model, b] : models_) {
    glDeleteBuffers(1, &b.vertices);
    glDeleteBuffers(1, &b.instances);
    glDeleteVertexArrays(1, &b.vao);
  }
  for (auto& [sprite, t] : textures_) glDeleteTextures(1, &t.id);
  GLuint buffers[] = {quadCorners_, quadInstances_, shadowInstances_};
  glDeleteBuffers(3, buffers);
  GLuint vaos[] = {quadVao_, shadowVao_};
  glDeleteVertexArrays(2, vaos);
  glDeleteProgram(meshLit_.id);
  glDeleteProgram(meshShadowed_.id);
  glDeleteProgram(shadowProgram_);
  glDeleteProgram(quadProgram_);
  glDeleteProgram(depthProgram_);
  glDeleteProgram(stretchProgram_);
  glDeleteVertexArrays(1, &stretchVao_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteFramebuffers(1, &sceneFbo_);
  glDeleteRenderbuffers(1, &sceneDepth_);
  GLuint textures[] = {shadowTexture_, sceneColor_};
  glDeleteTextures(2, textures);
}

// Needs a current GL context. Stops at the first program that fails to link; what was made by then
// is left to the destructor. A missing shadow map is no failure, only a fallback.
bool GlRenderer::Init(std::string& error) {
  if (!LinkMesh(meshLit_, "", error)) return false;
  // The same sources with the shadow lookup compiled in. Two programs keep unshadowed meshes from
  // paying for it; DrawMeshes picks between them.
  if (!LinkMesh(meshShadowed_, "#define SHADOW_MAP\n", error)) return false;
  shadowProgram_ = GlLinkProgram(kShadowVertex, kShadowFragment, error);
  if (!shadowProgram_) return false;
  quadProgram_ = GlLinkProgram(kQuadVertex, kQuadFragment, error);
  if (!quadProgram_) return false;
  depthProgram_ = GlLinkProgram(kDepthVertex, kDepthFragment, error);
  if (!depthProgram_) return false;
  stretchProgram_ = GlLinkProgram(kStretchVertex, kStretchFragment, error);
  if (!stretchProgram_) return false;
  stretchScene_ = glGetUniformLocation(stretchProgram_, "uScene");
  glGenVertexArrays(1, &stretchVao_);  // the stretch reads no attributes, but needs one bound
  depthLightViewProj_ = glGetUniformLocation(depthProgram_, "uLightViewProj");
  shadowViewProj_ = glGetUniformLocation(shadowProgram_, "uViewProj");
  shadowView_ = glGetUniformLocation(shadowProgram_, "uView");
  shadowStrength_ = glGetUniformLocation(shadowProgram_, "uStrength");
  shadowFog_ = glGetUniformLocation(shadowProgram_, "uFog");
  quadViewProj_ = glGetUniformLocation(quadProgram_, "uViewProj");
  quadView_ = glGetUniformLocation(quadProgram_, "uView");
  quadUseTexture_ = glGetUniformLocation(quadProgram_, "uUseTexture");
  quadTexture_ = glGetUniformLocation(quadProgram_, "uTexture");
  quadFog_ = glGetUniformLocation(quadProgram_, "uFog");
  quadFogColor_ = glGetUniformLocation(quadProgram_, "uFogColor");

  // Quads (sprites, particles): shared corners plus per-instance data.
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadCorners_);
  glGenBuffers(1, &quadInstances_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STATIC_DRAW);
  // No divisor here: the corner advances per vertex, while the attributes set up by InstanceAttrib
  // advance per quad.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, quadInstances_);
  // One byte only gives the buffer some storage; Upload allocates the real size before each draw.
  glBufferData(GL_ARRAY_BUFFER, 1, nullptr, GL_STREAM_DRAW);
  // Five vec4 in the order the shader expects, 16 bytes apart: i = 4 puts the UV rectangle at
  // location 5, byte 64. QuadInstance must keep that layout.
  for (GLuint i = 0; i < 5; ++i) InstanceAttrib(1 + i, 4, sizeof(QuadInstance), i * 16);

  glGenVertexArrays(1, &shadowVao_);
  glGenBuffers(1, &shadowInstances_);
  // The blobs share the quads' corner buffer, but attribute pointers belong to a vertex array, so
  // they are set again for this one.
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadCorners_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, shadowInstances_);
  glBufferData(GL_ARRAY_BUFFER, 1, nullptr, GL_STREAM_DRAW);
  InstanceAttrib(1, 4, sizeof(glm::vec4), 0);
  glBindVertexArray(0);

  // Covers all the setup above. GL keeps an error until it is asked for, so one raised before Init
  // would be reported here too.
  GLenum e = glGetError();
  if (e != GL_NO_ERROR) {
    error = "GL error " + std::to_string(e) + " while setting up the renderer";
    return false;
  }

  // The sun's depth, compared in the lookup (hardware-filtered percentage closer).
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The shader rejects points outside the map, but its four taps step a little to each side and
  // can cross the border; clamping gives them the edge texel.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup return how far the given depth passes the test against the stored one (1 lit, 0
  // in shadow) instead of the depth itself, as sampler2DShadow requires.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // There is only a depth attachment, so drawing and reading colour are both switched off for this
  // framebuffer.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  shadowMapReady_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The read buffer is a setting of the bound framebuffer, so this one applies to the window's.
  glReadBuffer(GL_BACK);
  if (!shadowMapReady_) Log::Info("renderer: no shadow map; blob shadows instead");
  // Empties the error queue, so that a failed attempt at the optional map does not surface in a
  // later check.
  while (glGetError() != GL_NO_ERROR) {
  }
  return true;
}

bool GlRenderer::LinkMesh(MeshProgram& program, const char* defines, std::string& error) {
  program.id = GlLinkProgram((std::string(defines) + kMeshVertex).c_str(),
                             (std::string(defines) + kMeshFragment).c_str(), error);
  if (!program.id) return false;
  auto at = [&](const char* name) { return glGetUniformLocation(program.id, name); };
  program.viewProj = at("uViewProj");
  program.view = at("uView");
  program.toLight = at("uToLight");
  program.light = at("uLight");
  program.ambient = at("uAmbient");
  program.fog = at("uFog");
  program.fogColor = at("uFogColor");
  // The build without SHADOW_MAP lacks these last three uniforms and gets location -1, which GL
  // ignores; DrawMeshes sets them only for the shadowed program.
  program.lightViewProj = at("uLightViewProj");
  program.shadow = at("uShadow");
  program.shadowMap = at("uShadowMap");
  return true;
}

// Call after BeginFrame, whose light matrix it uses. On false nothing has been bound, so depth
// draws must be skipped: they would land in the scene's own target.
bool GlRenderer::BeginShadowPass() {
  if (!shadowMapReady_) return false;
  // The map may not stay bound for sampling while it is drawn into.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  // Clearing depth obeys the depth mask, so writing must be on first.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more on steep slopes, so that surfaces do not
  // shadow themselves. It works along with the small shift along the normal in the mesh shader.
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(depthLightViewProj_, 1, GL_FALSE, glm::value_ptr(frame_.lightViewProjection));
  return true;
}

// Draws the first `casters` instances, so casters must lead the list, but uploads all of them for
// DrawMeshes to reuse. With 10 instances and 6 casters, 10 are uploaded, 6 drawn here, and all 10
// later with `uploaded` set. Returns the number of draw calls.
int GlRenderer::DrawMeshDepth(const Model& model, const std::vector<MeshInstance>& instances,
                              size_t casters) {
  if (instances.empty() || model.vertices.empty()) return 0;
  ModelBuffers& b = BuffersFor(model);
  glBindVertexArray(b.vao);
  Upload(b.instances, b.instanceCapacity, instances.data(),
         instances.size() * sizeof(MeshInstance));
  // Comes after the upload on purpose: a list without casters must still be in the buffer for
  // DrawMeshes.
  if (!casters) return 0;
  glDrawArraysInstanced(GL_TRIANGLES, 0, b.vertexCount, GLsizei(casters));
  return 1;
}

void GlRenderer::EndShadowPass() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  // Goes back to the target BeginFrame chose and already cleared; the pass may therefore come
  // before the world's draws without losing anything.
  glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_);
  glViewport(0, 0, sceneWidth_, sceneHeight_);
}

// Makes or resizes the smaller target and tells whether it can be used. It leaves the window's
// framebuffer bound, so BeginFrame binds its target afterwards.
bool GlRenderer::SceneBuffers(int width, int height) {
  // Also answers for a size that failed before, so a failure is logged once per change of size and
  // not retried every frame.
  if (sceneFbo_ && width == fboWidth_ && height == fboHeight_) return sceneReady_;
  if (!sceneFbo_) {
    glGenFramebuffers(1, &sceneFbo_);
    glGenTextures(1, &sceneColor_);
    glGenRenderbuffers(1, &sceneDepth_);
  }
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Linear filtering smooths the picture when EndFrame stretches it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  sceneReady_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!sceneReady_)
    Log::Error("renderer: no buffer for a lower render scale; drawing at full size");
  // Recorded on failure as well, which is what lets the early return above remember it.
  fboWidth_ = width;
  fboHeight_ = height;
  return sceneReady_;
}

void GlRenderer::BeginFrame(const FrameParams& p) {
  frame_ = p;
  // A new index makes each mesh program send its uniforms again at its first draw of the frame.
  ++frameIndex_;
  // A 1280 x 720 window at scale 0.75 gives 960 x 540. The lower limit of 1 keeps a tiny window or
  // scale from asking for an empty buffer.
  int w = std::max(1, int(std::lround(float(p.width) * p.renderScale)));
  int h = std::max(1, int(std::lround(float(p.height) * p.renderScale)));
  // At scale 1 or above, or when the smaller buffer cannot be made, the world is drawn straight
  // into the window at full size.
  const bool lowered = (w < p.width || h < p.height) && SceneBuffers(w, h);
  sceneTarget_ = lowered ? sceneFbo_ : 0;
  sceneWidth_ = lowered ? w : p.width;
  sceneHeight_ = lowered ? h : p.height;
  glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_);
  glViewport(0, 0, sceneWidth_, sceneHeight_);
  glClearColor(p.clearColor.r, p.clearColor.g, p.clearColor.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // EndFrame leaves blending on and culling off for the interface, so the world's state is set
  // afresh here.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The world is left-handed: outward faces appear clockwise on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
}

// Buffers are cached by the model's address. Vertices are uploaded at first use and again when
// their count differs; the instance buffer and its capacity are kept.
GlRenderer::ModelBuffers& GlRenderer::BuffersFor(const Model& model) {
  ModelBuffers& b = models_[&model];
  if (b.vao && b.vertexCount == int(model.vertices.size())) return b;
  if (!b.vao) {
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vertices);
    glGenBuffers(1, &b.instances);
  }
  b.vertexCount = int(model.vertices.size());
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(model.vertices.size() * sizeof(MeshVertex)),
               model.vertices.data(), GL_STATIC_DRAW);
  // Position, normal and colour are three vec3 at bytes 0, 12 and 24 of MeshVertex, bound to
  // locations 0 to 2.
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(i * sizeof(glm::vec3)));
  }
  glBindBuffer(GL_ARRAY_BUFFER, b.instances);
  if (!b.instanceCapacity) {
    b.instanceCapacity = 64 * sizeof(MeshInstance);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.instanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  // Six vec4 at locations 3 to 8: four matrix columns, the tint, then the override at byte 80.
  // They refer to the instance buffer bound above.
  for (GLuint i = 0; i < 6; ++i) InstanceAttrib(3 + i, 4, sizeof(MeshInstance), i * 16);
  glBindVertexArray(0);
  return b;
}

// Draws the whole list in one call. Pass `uploaded` only if DrawMeshDepth has just put this same
// list in the model's buffer and nothing has replaced it since; otherwise old instances would be
// drawn.
int GlRenderer::DrawMeshes(const Model& model, const std::vector<MeshInstance>& instances,
                           bool shadowed, bool uploaded) {
  if (instances.empty() || model.vertices.empty()) return 0;
  ModelBuffers& b = BuffersFor(model);
  MeshProgram& mp = shadowed ? meshShadowed_ : meshLit_;
  glUseProgram(mp.id);
  if (mp.frame != frameIndex_) {
    // Uniforms stay with their program: once a frame is enough.
    mp.frame = frameIndex_;
    glUniformMatrix4fv(mp.viewProj, 1, GL_FALSE, glm::value_ptr(frame_.viewProjection));
    glUniformMatrix4fv(mp.view, 1, GL_FALSE, glm::value_ptr(frame_.view));
    glUniform3fv(mp.toLight, 1, glm::value_ptr(frame_.toLight));
    glUniform3fv(mp.light, 1, glm::value_ptr(frame_.lightColor));
    glUniform3fv(mp.ambient, 1, glm::value_ptr(frame_.ambient));
    // The third value switches fog: the shader multiplies by it, so 0 means none. From 20 to 60
    // metres, a depth of 50 gives (50 - 20) / 40 = 0.75 fog.
    glUniform3f(mp.fog, frame_.fogStart, frame_.fogEnd, frame_.fog ? 1.0f : 0.0f);
    glUniform3fv(mp.fogColor, 1, glm::value_ptr(frame_.fogColor));
    if (shadowed) {
      glUniformMatrix4fv(mp.lightViewProj, 1, GL_FALSE, glm::value_ptr(frame_.lightViewProjection));
      // The taps sit three quarters of a texel from the centre, given as a fraction of the map's
      // width.
      glUniform2f(mp.shadow, frame_.shadowStrength, 0.75f / float(kShadowMapSize));
      glUniform1i(mp.shadowMap, 1);
    }
  }
  if (shadowed) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Back to unit 0, where the other textures are bound; unit 1 is kept for the shadow map.
    glActiveTexture(GL_TEXTURE0);
  }
  glBindVertexArray(b.vao);
  if (!uploaded)
    Upload(b.instances, b.instanceCapacity, instances.data(),
           instances.size() * sizeof(MeshInstance));
  glDrawArraysInstanced(GL_TRIANGLES, 0, b.vertexCount, GLsizei(instances.size()));
  glBindVertexArray(0);
  return 1;
}

// Depth writing stays on, so a near surface hides what is drawn behind it later: the order of
// instances and calls shows in the picture.
int GlRenderer::DrawTranslucent(const Model& model, const std::vector<MeshInstance>& instances,
                                bool shadowed) {
  if (instances.empty()) return 0;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const int calls = DrawMeshes(model, instances, shadowed, false);
  glDisable(GL_BLEND);
  return calls;
}

int GlRenderer::DrawShadows(const std::vector<glm::vec4>& blobs) {
  if (blobs.empty() || frame_.shadowStrength <= 0) return 0;
  glUseProgram(shadowProgram_);
  glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, glm::value_ptr(frame_.viewProjection));
  glUniformMatrix4fv(shadowView_, 1, GL_FALSE, glm::value_ptr(frame_.view));
  glUniform1f(shadowStrength_, frame_.shadowStrength);
  glUniform3f(shadowFog_, frame_.fogStart, frame_.fogEnd, frame_.fog ? 1.0f : 0.0f);
  glBindVertexArray(shadowVao_);
  Upload(shadowInstances_, shadowCapacity_, blobs.data(), blobs.size() * sizeof(glm::vec4));
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blobs are tested against depth but do not write it, so overlapping ones do not cut each other
  // out.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative, the opposite of the depth pass: it pulls the blob towards the viewer, so that it
  // does not flicker against the ground it lies on.
  glPolygonOffset(-1.0f, -4.0f);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(blobs.size()));
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return 1;
}

// Cached by the sprite's address and uploaded again when its width, height or byte count differs.
// A cached texture is returned without being bound, so the caller binds it.
unsigned GlRenderer::TextureFor(const Sprite& sprite) {
  Texture& t = textures_[&sprite];
  size_t bytes = sprite.pixels.size();
  if (t.id && t.width == sprite.width && t.height == sprite.height && t.bytes == bytes) return t.id;
  if (!t.id) glGenTextures(1, &t.id);
  t.width = sprite.width;
  t.height = sprite.height;
  t.bytes = bytes;
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite.width, sprite.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, sprite.pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t.id;
}

// Draws all quads in one call, blended in array order, so overlapping ones should come farthest
// first. A null sprite gives soft round dots.
int GlRenderer::DrawQuads(const Sprite* sprite, const QuadInstance* quads, size_t count) {
  if (!count) return 0;
  // Requires four bytes for each pixel, or the upload would read past the end: a 16 x 16 sprite
  // needs 1024. A sprite with too few is drawn as dots.
  bool textured = sprite && sprite->width > 0 && sprite->height > 0 &&
                  sprite->pixels.size() >= size_t(sprite->width) * size_t(sprite->height) * 4;
  glUseProgram(quadProgram_);
  glUniformMatrix4fv(quadViewProj_, 1, GL_FALSE, glm::value_ptr(frame_.viewProjection));
  glUniformMatrix4fv(quadView_, 1, GL_FALSE, glm::value_ptr(frame_.view));
  glUniform3f(quadFog_, frame_.fogStart, frame_.fogEnd, frame_.fog ? 1.0f : 0.0f);
  glUniform3fv(quadFogColor_, 1, glm::value_ptr(frame_.fogColor));
  glUniform1f(quadUseTexture_, textured ? 1.0f : 0.0f);
  glUniform1i(quadTexture_, 0);
  // Chosen before TextureFor runs, since an upload there binds to the active unit and must not
  // displace the shadow map on unit 1.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textured ? TextureFor(*sprite) : 0);
  glBindVertexArray(quadVao_);
  Upload(quadInstances_, quadCapacity_, quads, count * sizeof(QuadInstance));
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Meshes in front still hide the quads, but quads do not hide one another or anything drawn
  // later.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(count));
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return 1;
}

void GlRenderer::EndFrame() {
  glBindVertexArray(0);
  glUseProgram(0);
  // Set only when BeginFrame chose the smaller buffer; otherwise the world is in the window
  // already.
  if (sceneTarget_) {
    // The smaller picture of the world, stretched over the window; the interface comes after
    // at full resolution and needs no depth, so the window's is left as it is.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame_.width, frame_.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(stretchProgram_);
    glUniform1i(stretchScene_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glBindVertexArray(stretchVao_);
    // Vertex indices 0, 1 and 2 become clip points (-1, -1), (3, -1) and (-1, 3). That triangle
    // covers every pixel, which matters because the window itself was not cleared this frame.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Unbound so that the texture is not still set for sampling when the next frame draws into it.
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glEnable(GL_DEPTH_TEST);
    sceneTarget_ = 0;
  }
  // The state handed to the interface: blending on and culling off, so its shapes may wind either
  // way.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_TRUE);
}

}  // namespace lc
