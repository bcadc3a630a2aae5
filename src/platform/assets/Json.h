// Json: the JSON library used for templates, scenes, information assets and the save file,
// with readers for the engine's value types (vectors as arrays, colours as arrays or "#RRGGBB").
#pragma once

#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace lc {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

/// Reads [x, y] / [x, y, z] / [r, g, b(, a)] or "#RRGGBB(AA)"; missing components keep `fallback`.
glm::vec2 ReadVec2(const json& j, glm::vec2 fallback = {0, 0});
glm::vec3 ReadVec3(const json& j, glm::vec3 fallback = {0, 0, 0});
glm::vec4 ReadVec4(const json& j, glm::vec4 fallback = {0, 0, 0, 1});
/// Reads and parses a whole JSON file; false with the reason (the parser's message) on failure.
bool ReadJsonFile(const std::string& path, json& out, std::string& error);

glm::vec4 ReadColor(const json& j, glm::vec4 fallback = {1, 1, 1, 1});

}  // namespace lc
