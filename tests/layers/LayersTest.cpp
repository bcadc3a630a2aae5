// The floors of the source tree: which folder of src/ may include which. Every quoted include of
// every source file is checked against the table, so an include that goes up a floor (the engine
// reaching into the game, a role reaching into what implements it) fails the suite instead of
// waiting for a reader to notice. The libraries' own headers (SDL, GL, Bullet, Detour, the mixer)
// belong to the engine alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Table = std::map<std::string, std::set<std::string>>;

// Each folder with the folders below it that it may include (a folder always includes itself).
Table Floors() {
  const std::set<std::string> engineBase = {"platform/core", "platform/tasks", "platform/assets"};
  auto with = [](std::set<std::string> floor, std::initializer_list<std::string> more) {
    floor.insert(more.begin(), more.end());
    return floor;
  };
  Table t;
  t["platform/core"] = {};
  t["platform/tasks"] = {"platform/core"};
  t["platform/assets"] = {"platform/core", "platform/tasks"};
  t["platform/input"] = engineBase;
  t["platform/app"] = with(engineBase, {"platform/input"});
  t["platform/physics"] = with(engineBase, {"platform/app"});
  t["platform/navigation"] = with(engineBase, {"platform/app", "platform/physics"});
  t["platform/audio"] = with(engineBase, {"platform/app"});
  t["platform/render"] = with(engineBase, {"platform/app", "platform/physics"});
  t["platform/widgets"] = with(engineBase, {"platform/app", "platform/input", "platform/render"});
  t["platform/animation"] =
      with(engineBase, {"platform/app", "platform/render", "platform/widgets"});
  std::set<std::string> engine;
  for (const auto& [folder, below] : t) engine.insert(folder);
  t["platform/backend"] = engine;

  // The game: the engine, then each floor on the ones below it.
  t["common"] = engine;
  t["data"] = with(t["common"], {"common"});
  t["resources"] = with(t["data"], {"data"});
  t["roles"] = with(t["resources"], {"resources"});
  t["items"] = with(t["roles"], {"roles"});
  t["lanes"] = with(t["items"], {"items"});
  t["cat"] = with(t["lanes"], {"lanes"});
  t["creatures"] = with(t["cat"], {"cat"});
  t["run"] = with(t["creatures"], {"creatures"});
  t["flow"] = with(t["run"], {"run"});
  t["ui"] = with(t["flow"], {"flow"});
  t["sim"] = with(t["ui"], {"ui"});
  t["main"] = with(t["sim"], {"sim"});
  return t;
}

// Includes that still go up, each one to remove (and then to take off this list).
const std::set<std::string> kKnownUpward = {
    "cat/CameraFollow.cpp -> run/RoundControl.h",
    "cat/CameraFollow.cpp -> run/RunCat.h",
    "cat/CatControl.h -> run/RunCat.h",
    "cat/CatControlContacts.cpp -> run/RoundControl.h",
    "cat/CatControlContacts.cpp -> run/RunArea.h",
    "cat/CatHost.cpp -> flow/PlayScenesControl.h",
    "cat/Cat_MaoDie.h -> ui/LookAtMe.h",
    "common/ItemGenerationInfo.cpp -> run/RoundControl.h",
    "creatures/Dog.cpp -> run/RoundControl.h",
    "creatures/Dog.cpp -> run/RunCat.h",
    "creatures/Dog.cpp -> run/RunScene.h",
    "creatures/Dog.h -> run/RunDog.h",
    "creatures/ElectricBox.cpp -> run/RunScene.h",
    "creatures/TrashCan.cpp -> run/RunScene.h",
    "data/Localisation.cpp -> resources/ResControl.h",
    "data/MissionInfo.cpp -> resources/ResControl.h",
    "flow/PlayScenesControl.cpp -> ui/UIControl.h",
    "items/ItemBase.cpp -> cat/CatControl.h",
    "items/ItemBase.cpp -> cat/CatHost.h",
    "items/ItemBase.cpp -> flow/RunTrace.h",
    "items/ItemBase.cpp -> run/RoundControl.h",
    "items/ItemBase.h -> lanes/LaneItem.h",
    "items/Ji.cpp -> cat/CatHost.h",
    "lanes/Alligator.cpp -> cat/CatControl.h",
    "lanes/Alligator.cpp -> cat/ColliderInfoSender.h",
    "lanes/Alligator.h -> cat/CatContacts.h",
    "lanes/BuildingBase.h -> cat/CatContacts.h",
    "lanes/Car.cpp -> cat/CatControl.h",
    "lanes/Car.cpp -> cat/ColliderInfoSender.h",
    "lanes/Car.cpp -> run/RunCat.h",
    "lanes/Car.cpp -> run/RunScene.h",
    "lanes/CarBorn.cpp -> run/RoundControl.h",
    "lanes/GroundArea.h -> run/RunArea.h",
    "lanes/GuiGui.cpp -> cat/ColliderInfoSender.h",
    "lanes/GuiGui.cpp -> run/RunScene.h",
    "lanes/LineBase.cpp -> run/RoundControl.h",
    "lanes/LineBase.cpp -> run/RunCat.h",
    "lanes/LineBase.cpp -> run/RunDog.h",
    "lanes/LineBase.cpp -> run/RunScene.h",
    "lanes/River.cpp -> run/RoundControl.h",
    "lanes/TrainLine.cpp -> run/RunScene.h",
    "platform/app/DesktopBackend.cpp -> platform/render/RenderSystem.h",
    "platform/app/Recording.cpp -> platform/physics/Collider.h",
    "platform/core/Component.cpp -> platform/assets/ComponentRegistry.h",
    "platform/core/Layers.cpp -> platform/assets/Json.h",
    "platform/core/SceneManager.cpp -> platform/assets/AssetStore.h",
    "platform/core/SceneManager.cpp -> platform/assets/ComponentRegistry.h",
    "platform/core/SceneManager.cpp -> platform/assets/ObjectTemplate.h",
    "platform/render/GlRenderer.cpp -> platform/widgets/Sprite.h",
    "platform/render/RenderSystem.cpp -> platform/widgets/Sprite.h",
    "platform/render/SpriteRenderer.cpp -> platform/widgets/Sprite.h",
    "run/BestRuns.cpp -> flow/Daily.h",
    "run/RunReplay.cpp -> flow/PlayScenesControl.h",
    "run/RunReplay.cpp -> ui/UIControl.h",
    "ui/TitleSceneControl.cpp -> sim/DemoMode.h",
    "ui/UIControl.cpp -> sim/DemoMode.h",
};

// The folder a file belongs to: the engine's services one by one, the game's folders.
std::string FolderOf(const std::string& path) {
  const auto slash = path.find('/');
  if (slash == std::string::npos) return "";
  if (path.compare(0, slash, "platform") == 0) {
    const auto next = path.find('/', slash + 1);
    return next == std::string::npos ? "" : path.substr(0, next);
  }
  return path.substr(0, slash);
}

// Quoted includes are resolved as the compiler does: beside the file first, then from the root.
std::string Resolve(const fs::path& root, const fs::path& file, const std::string& name) {
  for (const fs::path& base : {file.parent_path(), root}) {
    std::error_code ec;
    const fs::path found = fs::weakly_canonical(base / name, ec);
    if (!ec && fs::is_regular_file(found)) return fs::relative(found, root).generic_string();
  }
  return "";
}

// "file -> include" for every include the table refuses, or "file: ..." for a file the table
// does not place; library headers outside platform/ too.
std::vector<std::string> Refused(const fs::path& tree, const Table& floors) {
  static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
  static const std::regex library(
      R"(^\s*#\s*include\s*<(SDL[^>]*|GL/[^>]*|GLES[^>]*|bt[A-Z][^>]*|Bullet[^>]*|LinearMath/[^>]*|Recast[^>]*|Detour[^>]*|DetourCrowd[^>]*|stb_[^>]*)>)");
  const fs::path root = fs::canonical(tree);
  std::vector<std::string> refused;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string file = fs::relative(entry.path(), root).generic_string();
    const std::string folder = FolderOf(file);
    const auto floor = floors.find(folder);
    if (floor == floors.end()) {
      refused.push_back(file + ": its folder has no floor in the table");
      continue;
    }
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
      if (std::regex_search(line, m, library) && folder.rfind("platform/", 0) != 0) {
        refused.push_back(file + " -> <" + m[1].str() + ">");
      } else if (std::regex_search(line, m, quoted)) {
        const std::string target = Resolve(root, entry.path(), m[1].str());
        if (target.empty()) continue;  // a generated or system header
        const std::string to = FolderOf(target);
        if (to != folder && !floor->second.count(to)) refused.push_back(file + " -> " + target);
      }
    }
  }
  std::sort(refused.begin(), refused.end());
  return refused;
}

TEST(LayersTest, EveryIncludeOfTheSourceTreeGoesDownAFloor) {
  ASSERT_TRUE(fs::is_directory("src")) << "run from the source tree's root";
  const std::vector<std::string> refused = Refused("src", Floors());
  for (const std::string& r : refused)
    EXPECT_TRUE(kKnownUpward.count(r)) << "an include up a floor: " << r;
  for (const std::string& known : kKnownUpward)
    EXPECT_TRUE(std::binary_search(refused.begin(), refused.end(), known))
        << "gone, take it off the known list: " << known;
}

// A small tree with one fault of each kind, and the same tree with the faults taken out.
TEST(LayersTest, AnIncludeUpAFloorIsFoundHoweverItIsWritten) {
  const fs::path tree =
      fs::temp_directory_path() / ("lanecat-layers-" + std::to_string(::getpid()));
  fs::remove_all(tree);
  auto write = [&](const std::string& file, const std::string& text) {
    fs::create_directories((tree / file).parent_path());
    std::ofstream(tree / file) << text;
  };
  write("platform/core/Base.h", "#pragma once\n");
  write("platform/app/Engine.h", "#include \"platform/core/Base.h\"\n");
  write("cat/Cat.h", "#include \"platform/app/Engine.h\"\n#include <vector>\n");
  write("lanes/Lane.h", "#include \"cat/Cat.h\"\n");  // lanes sit below cat
  write("platform/core/Log.cpp", "#include \"../../lanes/Lane.h\"\n");  // written relative
  write("platform/app/Engine.cpp", "#include \"Engine.h\"\n#include \"../core/Base.h\"\n");
  write("cat/Draw.cpp", "#include <SDL.h>\n");
  write("attic/Old.h", "#pragma once\n");
  const std::vector<std::string> expected = {
      "attic/Old.h: its folder has no floor in the table",
      "cat/Draw.cpp -> <SDL.h>",
      "lanes/Lane.h -> cat/Cat.h",
      "platform/core/Log.cpp -> lanes/Lane.h",
  };
  EXPECT_EQ(Refused(tree, Floors()), expected);

  fs::remove_all(tree / "attic");
  write("lanes/Lane.h", "#pragma once\n");
  write("platform/core/Log.cpp", "#include \"Base.h\"\n");
  write("cat/Draw.cpp", "#include \"lanes/Lane.h\"\n");
  EXPECT_EQ(Refused(tree, Floors()), std::vector<std::string>{});
  fs::remove_all(tree);
}

}  // namespace
