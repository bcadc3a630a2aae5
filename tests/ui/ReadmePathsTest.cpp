// The README tells players and tool writers which widget paths an input script can click; every
// full path it names must be an object of the shipped title or play scene.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace lc::test {
namespace {

void CollectPaths(const nlohmann::json& object, const std::string& parent,
                  std::set<std::string>& out) {
  std::string name = object.value("name", "");
  std::string path = parent.empty() ? name : parent + "/" + name;
  out.insert(path);
  if (object.contains("children"))
    for (const auto& child : object["children"]) CollectPaths(child, path, out);
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ReadmePaths, EveryWidgetPathTheReadmeNamesIsInTheShippedScenes) {
  const std::filesystem::path assets = LANECAT_ASSET_DIR;
  std::set<std::string> paths;
  for (const char* scene : {"Title", "Play"}) {
    auto json = nlohmann::json::parse(ReadText(assets / "Scenes" / (std::string(scene) + ".json")));
    for (const auto& root : json["objects"]) CollectPaths(root, "", paths);
  }
  const std::string readme = ReadText(assets.parent_path() / "README.md");
  ASSERT_FALSE(readme.empty());
  // Every quoted (`...` or "...") path that starts at the canvas.
  int seen = 0;
  for (size_t at = readme.find("Canvas/"); at != std::string::npos;
       at = readme.find("Canvas/", at + 1)) {
    if (at == 0 || (readme[at - 1] != '`' && readme[at - 1] != '"')) continue;
    size_t end = readme.find_first_not_of(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_/", at);
    if (end == std::string::npos || readme[end] != readme[at - 1]) continue;
    std::string path = readme.substr(at, end - at);
    if (path.back() == '/') path.pop_back();  // a folder of paths named after it
    ++seen;
    EXPECT_TRUE(paths.count(path)) << path << " is in no scene";
  }
  EXPECT_GT(seen, 0) << "the README names no path";
}

}  // namespace
}  // namespace lc::test
