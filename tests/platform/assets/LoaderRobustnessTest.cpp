// Every loader turns a file it cannot use into one error line naming the file and the field,
// and never crashes, hangs or converts a value out of range.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/LanguageInfo.h"
#include "common/SkinInfo.h"
#include "platform/animation/AnimatorController.h"
#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/assets/SceneManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/render/Model.h"
#include "resources/ManagersFixture.h"

namespace lc {
namespace {

namespace fs = std::filesystem;

// Puts all the opening text first and all the closing text after it, so Nested("[", "]", 3) is
// "[[[]]]": brackets as deep as asked and nothing inside.
std::string Nested(const std::string& open, const std::string& close, int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// As, ReadVec3 and ReadColor throw a DataError that carries the name passed in last, here "n". The
// table looks for its text anywhere in the message, so wording around it may change but the name
// and the complaint may not.
TEST(CheckedJsonTest, ConversionsRefuseWrongTypesAndOutOfRangeValues) {
  struct Case {
    const char* text;
    const char* expected;  // "" when the read succeeds
  };
  // What counts is whether the value is whole, not how it is written: 12.0 reads as 12 while 1.5
  // is refused. The two long numbers lie one step past each end of a 32-bit int, 2147483647 and
  // -2147483648, and the upper one has a message of its own.
  const Case ints[] = {{"12", ""},
                       {"12.0", ""},
                       {"-3", ""},
                       {"\"12\"", "n: expected a whole number, got string"},
                       {"1.5", "n: expected a whole number in range"},
                       {"1e300", "n: expected a whole number in range"},
                       {"2147483648", "n: expected a smaller whole number"},
                       {"-2147483649", "n: expected a whole number in range"},
                       {"true", "n: expected a whole number"},
                       {"null", "n: expected a whole number"}};
  for (const Case& c : ints) {
    json j = json::parse(c.text);
    if (*c.expected) {
      // A conversion that returns instead of throwing goes on to ADD_FAILURE, so a silently
      // accepted value fails the test just as a wrong message does.
      try {
        As<int>(j, "n");
        ADD_FAILURE() << c.text << " was read as an int";
      } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      }
    } else {
      EXPECT_NO_THROW(As<int>(j, "n")) << c.text;
    }
  }
  // 1e39 is an ordinary double but lies above the largest float, about 3.4e38, so it has to be
  // stopped before it is narrowed. 3e38, read at the end of this test, still fits.
  EXPECT_THROW(As<float>(json::parse("1e39"), "f"), DataError);
  EXPECT_THROW(As<uint32_t>(json::parse("-1"), "u"), DataError);
  EXPECT_THROW(As<bool>(json::parse("1"), "b"), DataError);
  EXPECT_THROW(ReadVec3(json::parse("[1, \"2\", 3]"), {}, "v"), DataError);
  EXPECT_THROW(ReadColor(json::parse("\"#12345G\""), {}, "c"), DataError);
  EXPECT_THROW(ReadVec3(json::parse("[1, 2, 3, 4]"), {}, "v"), DataError);
  // A list shorter than three fills the leading components and takes the rest from the fallback:
  // [1, 2] over (0, 0, 9) gives (1, 2, 9). A list of four, just above, is an error rather than
  // being cut short.
  EXPECT_EQ(ReadVec3(json::parse("[1, 2]"), {0, 0, 9}, "v"), glm::vec3(1, 2, 9));
  EXPECT_EQ(As<float>(json::parse("3e38"), "f"), 3e38f);
}

TEST(CheckedJsonTest, ParsingCapsNestingDepthAndSize) {
  json j;
  std::string error;
  // One level under the cap has to parse, so the cap does not bite early. The hundred thousand
  // levels after it have to be turned down with the depth message, which a parser that recursed
  // all the way down could not promise.
  EXPECT_TRUE(ParseJson(Nested("[", "]", kMaxJsonDepth - 1), j, error)) << error;
  EXPECT_FALSE(ParseJson(Nested("[", "]", 100000), j, error));
  EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
  EXPECT_FALSE(ParseJson(Nested("{\"a\":", "}", 5000), j, error));
  EXPECT_FALSE(ParseJson("{\"a\": \"\xff\xfe\"}", j, error));  // invalid UTF-8
  EXPECT_FALSE(ParseJson("{\"a\": 1", j, error));
  EXPECT_FALSE(ParseJson(std::string(kMaxJsonBytes + 1, ' '), j, error));
}

// Both readers take JSON that has already been parsed, return false on the first problem tested
// here and put the path to it in the error, with list entries counted from 0.
TEST(RecordListTest, SkinAndLabelListsRefuseWrongRootsAndValues) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Text is not turned into numbers: "200" in quotes is refused where the bare 200 at the end of
  // this test is read. Id is the field a record cannot do without, so an entry with only a Name
  // fails on the absent Id.
  const Case skins[] = {
      {"[]", "expected an object with a \"list\""},
      {"42", "expected an object with a \"list\""},
      {"{}", "list: missing"},
      {R"({"list": 3})", "list: expected a list"},
      {R"({"list": [7]})", "list[0]: expected an object"},
      {R"({"list": [{"Id": "Cat000", "Price": "200"}]})", "list[0].Price: expected a number"},
      {R"({"list": [{"Id": "Cat000", "Price": -1}]})", "list[0].Price: must not be negative"},
      {R"({"list": [{"Id": 5}]})", "list[0].Id: expected a string"},
      {R"({"list": [{"Name": "x"}]})", "list[0].Id: missing or empty"},
  };
  for (const Case& c : skins) {
    SkinInfoList list;
    std::string error;
    EXPECT_FALSE(ReadSkinInfoList(json::parse(c.text), list, error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
  }
  // The labels need a header row, so an empty list is an error of its own. In the third case "a"
  // is fine and the 3 after it is not, which is why the path ends in Contents[1].
  const Case labels[] = {
      {"[]", "expected an object with a \"list\""},
      {R"({"list": []})", "list: no header row"},
      {R"({"list": [{"Contents": ["a", 3]}]})", "list[0].Contents[1]: expected a string"},
      {R"({"list": [{"Type": 7, "Contents": []}]})", "list[0].Type: unknown language"},
  };
  for (const Case& c : labels) {
    LanguageList list;
    std::string error;
    EXPECT_FALSE(ReadLanguageList(json::parse(c.text), list, error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
  }
  // One sound record through the same reader shows that the refusals above come from the damage
  // and not from a reader that turns everything down.
  SkinInfoList good;
  std::string error;
  ASSERT_TRUE(
      ReadSkinInfoList(json::parse(R"({"list": [{"Id": "Cat000", "Price": 200}]})"), good, error));
  EXPECT_EQ(good.list.at(0).Price, 200.0f);
}

// A throwaway asset folder holding the real layer table and whatever a case writes into it.
class DamagedAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    root = test::MakeTempDir("damaged-assets");
    fs::create_directories(fs::path(root) / "Settings");
    // The layer table must be in place before Init, which fails without a usable one, as the last
    // test in this file shows.
    fs::copy_file(fs::path(LANECAT_ASSET_DIR) / "Settings/Layers.json",
                  fs::path(root) / "Settings/Layers.json");
    EngineConfig config;
    config.assetRoot = root;
    std::string error;
    ASSERT_TRUE(Engine::Get().Init(nullptr, config, error)) << error;
  }
  // The engine goes down first, while its asset root still exists, and only then is the folder
  // deleted.
  void TearDown() override {
    Engine::Get().Shutdown();
    fs::remove_all(root);
  }
  // Creates the folders on the way and writes in binary mode, so the bytes on disk are exactly
  // those of the text. The stream is a temporary, closed at the end of its statement, so the file
  // is complete before a test loads it.
  void Write(const std::string& relative, const std::string& text) {
    fs::path p = fs::path(root) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  std::string root;
  // Built with the fixture, so it is already listening while SetUp starts the engine. Tests that
  // count lines without clearing it first rely on that start adding none.
  LogCapture log;
};

TEST_F(DamagedAssetsTest, AnUnusableFileIsOneLineNamingTheFileAndTheField) {
  // The label serves both as the folder written to and as the label passed to Load. The line is
  // the start of the expected log line, or empty when the file has to load.
  struct Case {
    const char* label;
    const char* text;
    const char* line;
  };
  // Faults sit behind or beneath good data where they can, so that the path is tested too: in the
  // first case parts[0] is a valid box and the text "12" is in the next part, giving
  // parts[1].segments.
  const Case cases[] = {
      {"Models", R"({"parts": [{"shape": "box"}, {"segments": "12"}]})",
       "Models/Broken.json: parts[1].segments: expected a whole number, got string"},
      {"Models", "[]", "Models/Broken.json: a model needs a \"parts\" array"},
      {"Models", R"({"parts": [{"size": [1, 1e300, 1]}]})",
       "Models/Broken.json: parts[0].size[1]: expected a finite number in range"},
      {"Templates", R"({"layer": 1e300})",
       "Templates/Broken.json: layer: expected a whole number in range"},
      {"Templates", R"({"children": [{"children": [{"active": "yes"}]}]})",
       "Templates/Broken.json: children[0].children[0].active: expected true or false"},
      {"Templates", "42", "Templates/Broken.json: node: expected an object"},
      {"Animators", R"({"states": [{"name": "A", "length": 1e300}]})",
       "Animators/Broken.json: state \"A\".length: expected a finite number in range"},
      {"Sprites", R"({"width": 1e300})",
       "Sprites/Broken.json: width: expected a whole number in range"},
      {"Audios", R"({"voices": [{"wave": "sine", "length": 1, "gain": "loud"}]})",
       "Audios/Broken.json: voices[0].gain: expected a number, got string"},
      {"Audios", R"({"voices": [{"wave": "sine", "length": 0.1, "repeat": {"count": 1e9}}]})",
       "Audios/Broken.json: voices[0].repeat.count: at most"},
      {"Scenes", R"({"objects": [{"children": {"a": 1}}]})", ""},  // scenes load as documents
  };
  for (const Case& c : cases) {
    Write(std::string(c.label) + "/Broken.json", c.text);
    AssetStore::Get().Clear();  // the same name, read again
    log.Clear();
    Asset* asset = AssetStore::Get().Load(c.label, "Broken");
    if (!*c.line) {
      EXPECT_TRUE(asset) << c.label;
      continue;
    }
    EXPECT_FALSE(asset) << c.label << " " << c.text;
    // Exactly one line: a fault must not be reported again by the callers it passes through. Being
    // an ASSERT, it also guards the lines()[0] reads below.
    ASSERT_EQ(log.lines().size(), 1u) << c.label << " " << c.text;
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    // With 0 as its start position rfind can match only at the front, so this is a prefix test:
    // the line has to begin with the file's path, while what follows, such as the limit after "at
    // most", is left open.
    EXPECT_EQ(log.lines()[0].text.rfind(c.line, 0), 0u)
        << "expected a line starting " << c.line << "\n got " << log.lines()[0].text;
  }
}

// Whether a recipe makes any sound shows only when it is rendered, which is when the clip is
// first played: it loads with its length and plays silently, reported once when it is made.
TEST_F(DamagedAssetsTest, ARecipeThatMakesNoSoundLoadsAndIsReportedOnceWhenItIsMade) {
  Write("Audios/Silent.json", R"({"voices": [{"wave": "sine", "length": 0.2, "gain": 0}]})");
  auto* clip = AssetStore::Get().Find<AudioClip>("Audios", "Silent");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 0.2f, 1e-4f);
  // Nothing has asked for samples yet, so a line here would mean that loading had already rendered
  // the recipe.
  EXPECT_TRUE(log.lines().empty());
  // The first call renders and reports the silence, and the second must give the same empty result
  // without another line, which the count of 1 below confirms.
  EXPECT_TRUE(clip->samples().empty());
  EXPECT_TRUE(clip->samples().empty());
  EXPECT_EQ(log.Count("Audios/Silent.json: the recipe makes no sound"), 1);
}

// A name read from a file reaches only its own label's folder: "..", absolute paths and links
// out are refused with a line, and no file outside is opened.
TEST_F(DamagedAssetsTest, AnAssetNameStaysInsideItsFolder) {
  const std::string outside = test::MakeTempDir("outside-assets");
  // A valid model outside the asset root. The link and the absolute path both lead to it, so their
  // refusal cannot be put down to an absent or broken file.
  std::ofstream(fs::path(outside) / "x.json") << R"({"parts": [{"shape": "box"}]})";
  Write("Models/Plain.json", R"({"parts": [{"shape": "box"}]})");
  Write("Models/Sub/Deeper.json", R"({"parts": [{"shape": "box"}]})");
  fs::create_symlink(fs::path(outside) / "x.json", fs::path(root) / "Models/Linked.json");
  // "Deeper" loads although its file is in Models/Sub, so a bare name is also found in subfolders.
  // "Sub/../Plain" is refused although it would end up at a file inside Models: a name is judged
  // by how it is written, not by where it leads.
  const struct {
    const char* name;
    const char* line;  // "" when it loads
  } cases[] = {
      {"Plain", ""},
      {"Sub/Deeper", ""},
      {"Deeper", ""},
      {"../../../../x", "Models/../../../../x: is not an asset name"},
      {"Sub/../Plain", "Models/Sub/../Plain: is not an asset name"},
      {"./Plain", "is not an asset name"},
      {"Sub//Deeper", "is not an asset name"},
      {"..\\x", "is not an asset name"},
      {"Linked", "Models/Linked.json: a link to a file outside Models/"},
  };
  // No extension, because names are given without it: "Plain" above loads Plain.json.
  const std::string absolute = (fs::path(outside) / "x").string();
  for (const auto& c : cases) {
    log.Clear();
    // Compares two yes-or-no values: the load must succeed exactly when no error line is expected.
    EXPECT_EQ(AssetStore::Get().Load("Models", c.name) != nullptr, !*c.line) << c.name;
    if (*c.line) {
      EXPECT_TRUE(log.Contains(c.line, LogLevel::Error)) << c.name;
    }
  }
  log.Clear();
  EXPECT_FALSE(AssetStore::Get().Load("Models", absolute));
  EXPECT_TRUE(log.Contains("is not an asset name", LogLevel::Error));

  // A template's child naming one is the template's own error, naming its field.
  Write("Templates/Climber.json", R"({"children": [{"template": "../../../../x"}]})");
  // Put together by hand because the absolute path is known only at run time.
  Write("Templates/Rooted.json", "{\"children\": [{\"template\": \"" + absolute + "\"}]}");
  log.Clear();
  // The bad name sits in a child, yet the whole template is refused rather than loaded without
  // that child.
  EXPECT_FALSE(AssetStore::Get().Find<ObjectTemplate>("Templates", "Climber"));
  EXPECT_FALSE(AssetStore::Get().Find<ObjectTemplate>("Templates", "Rooted"));
  EXPECT_TRUE(log.Contains("Templates/Climber.json: children[0].template: \"../../../../x\" is not",
                           LogLevel::Error));
  EXPECT_TRUE(log.Contains("Templates/Rooted.json: children[0].template:", LogLevel::Error));
  fs::remove_all(outside);
}

// Lists a hundred thousand long load (or fail) at once, with a line naming the list.
TEST_F(DamagedAssetsTest, AListFarLongerThanAnyShippedOneIsRefusedAtOnce) {
  // Joins n copies with commas between them and none in front: repeat("[1, 2]", 3) gives "[1,
  // 2],[1, 2],[1, 2]".
  auto repeat = [](const std::string& entry, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + entry;
    return out;
  };
  std::string states;
  // Each state gets its own name, S0, S1 and so on, so a repeated name cannot be the reason for
  // the refusal.
  for (int i = 0; i < 100000; ++i)
    states += std::string(i ? "," : "") + R"({"name": "S)" + std::to_string(i) + "\"}";
  // The smaller lists show that the caps also hold inside an entry: one polygon with 300 points
  // against 256, and one state with 100 events against 64. The models case checks only that the
  // line names the file.
  const struct {
    const char* label;
    std::string text;
    const char* line;
  } cases[] = {
      {"Sprites",
       "{\"shapes\": [" +
           repeat(R"({"type": "circle", "center": [32, 32], "radius": 30, "fill": "#FFFFFF"})",
                  100000) +
           "]}",
       "Sprites/Long.json: shapes: more than 256 entries"},
      {"Sprites",
       "{\"shapes\": [{\"type\": \"polygon\", \"points\": [" + repeat("[1, 2]", 300) + "]}]}",
       "points: more than 256 entries"},
      {"Animators", "{\"states\": [" + states + "]}", "Animators/Long.json: states: more than 256"},
      {"Animators",
       "{\"states\": [{\"name\": \"A\", \"events\": [" +
           repeat(R"({"time": 0, "call": "X"})", 100) + "]}]}",
       "events: more than 64"},
      {"Models", "{\"parts\": [" + repeat(R"({"shape": "box"})", 100000) + "]}",
       "Models/Long.json: "},
      {"Infos", "{\"list\": [" + repeat(R"({"Id": "Cat000"})", 5000) + "]}", ""},
  };
  for (const auto& c : cases) {
    Write(std::string(c.label) + "/Long.json", c.text);
    AssetStore::Get().Clear();
    log.Clear();
    Asset* asset = AssetStore::Get().Load(c.label, "Long");
    if (!*c.line) {
      // An information file loads as a document; its reader caps the list.
      SkinInfoList skins;
      std::string error;
      ASSERT_TRUE(asset);
      // The cast relies on files under Infos being loaded as JsonAsset. The 5000 records are valid
      // one by one, so only their number, above 4096, can fail the read.
      EXPECT_FALSE(ReadSkinInfoList(static_cast<JsonAsset*>(asset)->document, skins, error));
      EXPECT_NE(error.find("list: more than 4096 entries"), std::string::npos) << error;
      continue;
    }
    EXPECT_FALSE(asset) << c.label;
    EXPECT_TRUE(log.Contains(c.line, LogLevel::Error)) << c.label << ": " << c.line;
  }
}

// Limits on the count of objects and components rather than on the size of the file: 3000 empty
// children against 2048 objects, and 65 components against 64, one too many.
TEST_F(DamagedAssetsTest, ATreeTooLargeToBuildForEachCopyIsRefused) {
  std::string children, components;
  for (int i = 0; i < 3000; ++i) children += std::string(i ? "," : "") + "{}";
  for (int i = 0; i < 65; ++i) components += std::string(i ? "," : "") + R"({"type": "BoxCollider"})";
  Write("Templates/Wide.json", "{\"children\": [" + children + "]}");
  Write("Templates/Busy.json", "{\"components\": [" + components + "]}");
  EXPECT_FALSE(AssetStore::Get().Find<ObjectTemplate>("Templates", "Wide"));
  EXPECT_FALSE(AssetStore::Get().Find<ObjectTemplate>("Templates", "Busy"));
  // The root counts as an object too. With it, children[0] to children[2046] make 2048, so
  // children[2047] is the first one over.
  EXPECT_TRUE(log.Contains("Templates/Wide.json: children[2047]: more than 2048 objects in one file",
                           LogLevel::Error));
  EXPECT_TRUE(log.Contains("Templates/Busy.json: components: more than 64 components on one object",
                           LogLevel::Error));
}

// Loading the same kind of fault through AssetStore succeeds, since a scene is stored as a plain
// document. Its nodes are checked only when SceneManager loads the scene.
TEST_F(DamagedAssetsTest, ASceneWithABadNodeFailsToLoadNamingTheNode) {
  Write("Scenes/Broken.json", R"({"objects": [{"name": "A"}, {"children": {"a": 1}}]})");
  std::string reported;
  bool done = false;
  // The callback writes to locals of this test by reference, so it has to run before the test
  // returns. The single Frame below sees to that, and done proves that it was called.
  SceneManager::Get().LoadSceneAsync("Broken", [&](bool ok, Scene*, const std::string& error) {
    done = true;
    EXPECT_FALSE(ok);
    reported = error;
  });
  Engine::Get().Frame(1.0f / 60);
  ASSERT_TRUE(done);
  EXPECT_EQ(reported, "Scenes/Broken.json: objects[1].children: expected a list, got object");
}

TEST_F(DamagedAssetsTest, AbstractTypesDeepTreesAndSelfNestingAreRefused) {
  // An abstract type costs only its own entry: the template still loads and keeps the BoxCollider,
  // so one component is left of the two.
  Write("Templates/Abstract.json",
        R"({"components": [{"type": "Collider"}, {"type": "BoxCollider"}]})");
  auto* abstract = AssetStore::Get().Find<ObjectTemplate>("Templates", "Abstract");
  ASSERT_TRUE(abstract);
  EXPECT_TRUE(log.Contains("\"Collider\" is an abstract component type", LogLevel::Error));
  EXPECT_EQ(abstract->root.components.size(), 1u);
  Write("Templates/Plain.json", R"({"components": [{"type": "BoxCollider"}]})");
  auto* plain = AssetStore::Get().Find<ObjectTemplate>("Templates", "Plain");
  ASSERT_TRUE(plain);
  // Compared with a copy that asks for the BoxCollider alone, so components that objects may have
  // anyway do not have to be counted here.
  EXPECT_EQ(abstract->Instantiate().components().size(), plain->Instantiate().components().size());

  std::string deep = "{}";
  // Builds from the inside out, and each turn adds two JSON levels, an object and the list in it.
  // The refusal has to come as an ordinary error line for the file.
  for (int i = 0; i < 5000; ++i) deep = "{\"children\": [" + deep + "]}";
  Write("Templates/Deep.json", deep);
  log.Clear();
  EXPECT_FALSE(AssetStore::Get().Find<ObjectTemplate>("Templates", "Deep"));
  EXPECT_TRUE(log.Contains("Templates/Deep.json: nested deeper than", LogLevel::Error));

  // Two self-references instead of one: left unchecked, the copies would double at each level, 2,
  // 4, 8 and on without end. The template itself loads, and the copy ends up with no more than its
  // two direct children.
  Write("Templates/Loop.json", R"({"children": [{"template": "Loop"}, {"template": "Loop"}]})");
  log.Clear();
  auto* loop = AssetStore::Get().Find<ObjectTemplate>("Templates", "Loop");
  ASSERT_TRUE(loop);
  GameObject& copy = loop->Instantiate();
  EXPECT_TRUE(log.Contains("template Loop nests itself", LogLevel::Error));
  EXPECT_LE(copy.transform().childCount(), 2);
}

// Unlike a bad field of a node, which refuses the whole file, a bad component field is logged and
// skipped, and the template stays usable.
TEST_F(DamagedAssetsTest, ABadComponentFieldIsOneLineAtLoadAndCopiesKeepItsDefault) {
  Write("Templates/Fields.json", R"({"children": [{"components": [{"type": "BoxCollider",
      "size": "big", "isTrigger": 1, "center": [0, 2, 0], "nope": 3}]}]})");
  auto* t = AssetStore::Get().Find<ObjectTemplate>("Templates", "Fields");
  ASSERT_TRUE(t);
  EXPECT_TRUE(log.Contains(
      "Templates/Fields.json: children[0].components[0]: BoxCollider.size: expected a list of "
      "numbers, got string",
      LogLevel::Error));
  EXPECT_TRUE(
      log.Contains("Templates/Fields.json: children[0].components[0]: BoxCollider.isTrigger: "
                   "expected true or false",
                   LogLevel::Error));
  EXPECT_TRUE(
      log.Contains("children[0].components[0]: unknown field BoxCollider.nope", LogLevel::Error));
  // One line for each of size, isTrigger and nope, and none for the valid center.
  EXPECT_EQ(log.lines().size(), 3u);
  // From here the log shows only what copying adds. It must stay empty to the end, so the faults
  // are reported at load and not again for each copy.
  log.Clear();
  for (int i = 0; i < 2; ++i) {
    GameObject& copy = t->Instantiate();
    auto* box = copy.transform().GetChild(0).gameObject().GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    // The two refused fields keep the collider's own defaults, while center, from the same entry,
    // is applied: one bad field does not discard its neighbours.
    EXPECT_EQ(box->size, glm::vec3(1));
    EXPECT_FALSE(box->isTrigger);
    EXPECT_EQ(box->center, glm::vec3(0, 2, 0));
  }
  EXPECT_TRUE(log.lines().empty());
}

// The cost of a navigation mesh grows with its extent divided by cellSize, so both are tested. A
// side of 1e30 is too large at any practical cell, and an ordinary 40 at 1e-6 is still forty
// million cells a side.
TEST_F(DamagedAssetsTest, AHugeNavigationBoxIsRefusedBeforeRecastAllocatesForIt) {
  Write("Templates/HugeArea.json", R"({"components": [{"type": "NavMeshSurface",
      "walkable": [{"center": [0, 0, 0], "size": [1e30, 1, 1e30]}]}]})");
  Write("Templates/FineArea.json", R"({"components": [{"type": "NavMeshSurface", "cellSize": 1e-6,
      "walkable": [{"center": [0, 0, 0], "size": [40, 1, 40]}]}]})");
  // Only the mesh is refused. The templates load without it, and for HugeArea no mesh can be found
  // under the template's name afterwards.
  EXPECT_TRUE(AssetStore::Get().Find<ObjectTemplate>("Templates", "HugeArea"));
  EXPECT_TRUE(AssetStore::Get().Find<ObjectTemplate>("Templates", "FineArea"));
  EXPECT_TRUE(
      log.Contains("navigation mesh of template HugeArea: a box reaches beyond", LogLevel::Error));
  EXPECT_TRUE(
      log.Contains("navigation mesh of template FineArea: cellSize must be", LogLevel::Error));
  EXPECT_FALSE(NavMesh::Find("HugeArea"));
}

// A plain TEST rather than one on the fixture, because the fixture insists that the engine starts
// and here it must not.
TEST(LayerSettingsTest, ABrokenLayerTableKeepsTheOldOneAndStopsTheEngine) {
  std::string root = test::MakeTempDir("layers");
  fs::create_directories(fs::path(root) / "Settings");
  std::ofstream(fs::path(root) / "Settings/Layers.json") << R"({"layers": ["Default", 5]})";
  std::string error;
  EXPECT_FALSE(Layers::Load(root + "/Settings/Layers.json", error));
  EXPECT_NE(error.find("layers[1]: expected a string"), std::string::npos) << error;
  EngineConfig config;
  config.assetRoot = root;
  EXPECT_FALSE(Engine::Get().Init(nullptr, config, error));
  // Init passes on the loader's complaint behind a prefix of its own, so the message tells which
  // step of the start failed.
  EXPECT_NE(error.find("layer settings: "), std::string::npos) << error;
  fs::remove_all(root);
}

}  // namespace
}  // namespace lc
