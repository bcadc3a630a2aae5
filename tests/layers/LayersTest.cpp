// The floors of the source tree: which folder of src/ may include which. Every quoted include of
// every source file is checked against the table, so an include that goes up a floor (the engine
// reaching into the game, a role reaching into what implements it) fails the suite instead of
// waiting for a reader to notice. The libraries' own headers (SDL, GL, Bullet, Detour, the mixer)
// belong to the engine alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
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

  // The game: the engine (but its backends), then each floor on the ones below it.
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
  // Only the programs choose a backend.
  t["main"] = with(t["sim"], {"sim", "platform/backend"});
  return t;
}

// Includes that still go up, each one to remove (and then to take off this list).
const std::set<std::string> kKnownUpward = {
    // The save keeper and the resource manager ask each other: labels by key, the language.
    "data/Localisation.cpp -> resources/ResControl.h",
    "data/MissionInfo.cpp -> resources/ResControl.h",
    // The play scene controller drives the in-play interface it names (UC); the interface
    // calls the controller back.
    "flow/PlayScenesControl.cpp -> ui/UIControl.h",
    // The contact relay belongs with the cat; cars, alligators and turtles listen to theirs.
    "lanes/Alligator.cpp -> cat/ColliderInfoSender.h",
    "lanes/Car.cpp -> cat/ColliderInfoSender.h",
    "lanes/GuiGui.cpp -> cat/ColliderInfoSender.h",
    // The replay shows its controls and the kept death screen through the in-play interface,
    // as the play scene controller does.
    "flow/RunReplay.cpp -> ui/UIControl.h",
    // The title's demo is a headless player; the title starts it and the interface asks it.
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

// The header named by an include line and its bracket ('"' or '<'); false for any other line.
bool IncludeOf(const std::string& line, char& bracket, std::string& name) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return false;
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return false;
  bracket = line[i];
  const size_t end = line.find(bracket == '"' ? '"' : '>', i + 1);
  if (end == std::string::npos) return false;
  name = line.substr(i + 1, end - i - 1);
  return true;
}

// SDL, GL, Bullet, Recast/Detour, the mixer and stb: the libraries the engine wraps.
bool IsLibraryHeader(const std::string& name) {
  static const char* const kPrefixes[] = {"SDL",         "GL/",    "GLES",   "Bullet",
                                          "LinearMath/", "Recast", "Detour", "stb_"};
  for (const char* p : kPrefixes)
    if (name.rfind(p, 0) == 0) return true;
  return name.size() > 2 && name[0] == 'b' && name[1] == 't' && std::isupper(static_cast<unsigned char>(name[2]));
}

// "file -> include" for every include the table refuses, or "file: ..." for a file the table
// does not place; library headers outside platform/ too.
std::vector<std::string> Refused(const fs::path& tree, const Table& floors) {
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
    std::string line, name;
    char bracket = 0;
    while (std::getline(in, line)) {
      if (!IncludeOf(line, bracket, name)) continue;
      if (bracket == '<') {
        if (IsLibraryHeader(name) && folder.rfind("platform/", 0) != 0)
          refused.push_back(file + " -> <" + name + ">");
      } else {
        const std::string target = Resolve(root, entry.path(), name);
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
  write("lanes/Lane.h", "#include \"cat/Cat.h\"\n");                    // lanes sit below cat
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
