/*
 * Turns a pair of shader bodies into a linked program for the current GL context. Each body is
 * compiled behind a header chosen by GlIsEs, and the two results are linked; a failure at either
 * stage frees the GL objects made so far and leaves the driver's log in `error`.
 */
#include "platform/render/GlShader.h"

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <cstring>

namespace lc {

bool GlIsEs() {
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return v && std::strstr(v, "OpenGL ES") != nullptr;
}

namespace {
unsigned Compile(GLenum type, const char* body, std::string& error) {
  // GLSL wants #version ahead of all other code, so a body must not bring its own.
  std::string source =
      GlIsEs() ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  source += body;
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

unsigned GlLinkProgram(const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; GL frees them once the program is deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("program: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace lc
