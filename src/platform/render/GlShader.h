// GlShader: compiling and linking the engine's GLSL programs. Shader bodies are written in the
// subset that compiles both as GLSL 3.30 core and as GLSL ES 3.00; the version line (and, on ES,
// a default float precision) is put in front here, for whichever context is current.
#pragma once

#include <string>

namespace lc {

/// True when the current context is OpenGL ES.
bool GlIsEs();
/// Compiles and links a program from vertex and fragment bodies; 0 with the driver's log in
/// `error` on failure. The GL context must be current.
unsigned GlLinkProgram(const char* vertexBody, const char* fragmentBody, std::string& error);

}  // namespace lc
