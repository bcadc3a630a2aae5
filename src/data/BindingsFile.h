// BindingsFile: the player's controls, kept in "ControlBindings.json" beside the save (the save
// keeps its own keys and never holds these). Each action names its keys and pad buttons as the
// controls page shows them:
//   { "Hiss": { "keys": ["Space"], "pad": ["A"] }, "Run": { ... }, ... }
// A missing file means the defaults. An action the file leaves out, or one it names a key or
// button for that nobody knows, keeps its default, with one error line naming the file and the
// field; the rest is used.
#pragma once

#include <string>
#include <vector>

#include "platform/input/Bindings.h"

namespace BindingsFile {

inline constexpr const char* kFileName = "ControlBindings.json";

/// The file's path in the persistent data folder.
std::string Path();
/// Reads the file into Input's bindings (the defaults where there is none).
void Load();
/// Writes Input's bindings to the file atomically; false with a reason on failure.
bool Save(std::string& error);

std::string ToJson(const lc::Bindings& bindings);
/// Reads `text`; what cannot be used is described in `problems` ("Hiss.keys[0]: unknown key
/// \"Spaec\""), and that action keeps its default.
lc::Bindings FromJson(const std::string& text, std::vector<std::string>& problems);

}  // namespace BindingsFile
