/*
 * Draws the frame's widget triangles over what is already in the framebuffer. The GL objects are
 * made on the first Render that finds a current context, and a failed attempt is not repeated.
 * Each frame the widget system fills mesh_, the whole of it goes into one vertex buffer, and each
 * batch then binds its texture and draws its range of vertices. Building comes before any texture
 * is bound, so glyphs rasterised while building are in the atlas when its version is compared.
 */
#include "platform/widgets/WidgetRenderSystem.h"

#include <string>
#include <unordered_map>

#define GL_GLEXT_PROTOTYPES
#include <SDL.h>
#include <SDL_opengl.h>

#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/core/Log.h"
#include "platform/render/GlShader.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/WidgetSystem.h"

namespace lc {

namespace {
// The body compiles as GLSL 3.30 core and as GLSL ES 3.00; only the first line differs.
const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
// One shader serves pictures, text and plain rectangles: the texel is multiplied by the vertex
// colour, with straight alpha. GLSL ES has no default float precision in fragment shaders, hence
// the precision line.
const char* kFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace

// Holds the GL names behind the header's forward declaration, so users of the header need no GL
// includes.
struct WidgetRenderSystem::Gl {
  GLuint program = 0, vao = 0, vbo = 0;
  GLint screenLoc = -1, textureLoc = -1;
  struct Texture {
    GLuint id = 0;
    // Zero means nothing uploaded yet, so a picture needs a non-zero version for its first upload
    // to happen.
    uint32_t version = 0;
  };
  std::unordered_map<const void*, Texture> textures;
  // Keeps a shader that does not link from being compiled and logged again every frame.
  bool failed = false;

  bool Init() {
    std::string error;
    program = GlLinkProgram(kVertex, kFragment, error);
    if (!program) {
      Log::Error("widget " + error);
      return false;
    }
    screenLoc = glGetUniformLocation(program, "uScreen");
    textureLoc = glGetUniformLocation(program, "uTexture");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this must come
    // before the attribute set-up. The vertex array then remembers all three attributes, whose
    // numbers match the shader's locations.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    auto stride = GLsizei(sizeof(WidgetVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          (void*)offsetof(WidgetVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(WidgetVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(WidgetVertex, color));
    glBindVertexArray(0);
    return true;
  }

  // Leaves the texture of `key` bound on the active unit, creating it on first use. Pixels are
  // sent only when `version` differs from the one last uploaded, so several batches sharing the
  // atlas cost one upload at most.
  GLuint Bind(const void* key, int w, int h, const uint8_t* pixels, uint32_t version) {
    Texture& t = textures[key];
    if (!t.id) {
      glGenTextures(1, &t.id);
      glBindTexture(GL_TEXTURE_2D, t.id);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
      glBindTexture(GL_TEXTURE_2D, t.id);
    }
    if (t.version != version) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
      t.version = version;
    }
    return t.id;
  }

  void Release() {
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
    textures.clear();
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (program) glDeleteProgram(program);
    // A zero program is also what makes Render call Init.
    vbo = vao = program = 0;
  }
};

WidgetRenderSystem::WidgetRenderSystem() : gl_(std::make_unique<Gl>()) {}

WidgetRenderSystem::~WidgetRenderSystem() {
  if (SDL_GL_GetCurrentContext()) gl_->Release();  // without a context they went with it
}

void WidgetRenderSystem::Render() {
  if (gl_->failed || !SDL_GL_GetCurrentContext()) return;
  if (!gl_->program && !gl_->Init()) {
    gl_->failed = true;
    return;
  }
  WidgetSystem& widgets = Engine::Get().System<WidgetSystem>();
  widgets.BuildMesh(mesh_);
  // Leaves before any GL state is touched.
  if (mesh_.vertices.empty()) return;

  // Depth test, culling and blending are put back at the end; the blend function and the active
  // texture unit stay as set here.
  GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
            blend = glIsEnabled(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // mirrored widgets (negative scale) turn their triangles over
  glEnable(GL_BLEND);
  // Alpha has its own source factor so that drawing over an opaque target keeps it opaque: 0.5
  // over 1 gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(gl_->program);
  glUniform2f(gl_->screenLoc, float(Screen::width()), float(Screen::height()));
  glUniform1i(gl_->textureLoc, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(gl_->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo);
  // Replaces the buffer's contents each frame; a batch's `first` and `count` index into this
  // upload.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh_.vertices.size() * sizeof(WidgetVertex)),
               mesh_.vertices.data(), GL_STREAM_DRAW);
  Font* font = Font::Default();
  int calls = 0;
  for (const WidgetBatch& b : mesh_.batches) {
    if (b.sprite) {
      gl_->Bind(b.sprite, b.sprite->width, b.sprite->height, b.sprite->pixels.data(),
                b.sprite->version);
    } else if (font) {
      FontAtlas& a = font->atlas();
      gl_->Bind(&a, FontAtlas::kSize, FontAtlas::kSize, a.pixels.data(), a.version);
    } else {
      // Without a font there is no atlas to sample, so text and plain rectangles are skipped while
      // sprites still draw.
      continue;
    }
    glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
    ++calls;
  }
  if (RenderSystem* render = Engine::Get().FindSystem<RenderSystem>())
    render->CountWidgetDrawCalls(calls);
  glBindVertexArray(0);
  glUseProgram(0);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (!blend) glDisable(GL_BLEND);
}

}  // namespace lc
