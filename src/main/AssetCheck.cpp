/*
 * Loads the assets through a real engine started without a backend, then cross-checks the names
 * and numbers in their JSON. The result rests on the log: a sink counts Error lines, whether a
 * loader or Checker wrote them, and the count decides the exit status. CheckAssets first loads and
 * parses by folder, then looks for required files, then fills Checker's label set, and only after
 * that checks skins, templates and scenes, since those look labels up. A last walk over the raw
 * files finds repeated keys and negative quantities.
 */
#include "main/AssetCheck.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "common/LanguageInfo.h"
#include "common/SkinInfo.h"
#include "data/SaveInfo.h"
#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "resources/ResControl.h"

namespace fs = std::filesystem;

namespace lc::cli {
namespace {

// The component fields that name another asset, and the folder it must be in. A registered
// subclass of one of these types names them too.
struct Reference {
  const char* type;
  const char* field;
  const char* label;  ///< "" for a label of the label table
};
// Node matches the type against a component's class and its bases, so a field is listed once, at
// the class that introduces it.
constexpr Reference kReferences[] = {
    {"MeshRenderer", "model", "Models"},     {"SpriteRenderer", "sprite", "Sprites"},
    {"Image", "sprite", "Sprites"},          {"AudioSource", "clip", "Audios"},
    {"Animator", "controller", "Animators"}, {"SkeletonAnimation", "skeletonData", "Skeletons"},
    {"LanguageBody", "LabelName", ""},
};

// Every label the game loads as a whole group: a group with no files stops the boot.
constexpr const char* kGroups[] = {"Templates", "Audios", "Sprites", "Infos"};

// Keys of quantities that cannot be below zero: sizes, speeds, times, masses and the like.
// The offsets of a layout (sizeDelta) and scales (a mirror is -1) may be.
bool NotNegative(std::string key) {
  // The cast matters: tolower is undefined for a negative char, which a byte of a non-ASCII key
  // can be.
  for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
  // Has to come before the word search, which would otherwise catch "sizeDelta" by "size" and
  // "timeScale" by "time".
  if (key.find("sizedelta") != std::string::npos || key.find("scale") != std::string::npos)
    return false;
  // Matches anywhere in the key, so "walkSpeed" counts through "speed".
  for (const char* word : {"size", "speed", "time", "mass", "radius", "length", "interval",
                           "duration", "height", "width", "delay", "lifetime"})
    if (key.find(word) != std::string::npos) return true;
  return false;
}

// Holds the label set and the store that the cross-checks look names up in. ReadLabels must run
// before a label is checked, or the label is reported as missing.
class Checker {
 public:
  explicit Checker(AssetStore& store) : store_(store) {}

  // Logging is also the counting: the sink in CheckAssets adds one for each Error line.
  void Problem(const std::string& line) { Log::Error(line); }

  bool HasLabel(const std::string& label) const { return labels_.count(label) > 0; }

  void ReadLabels(const json& document) {
    LanguageList list;
    std::string error;
    if (!ReadLanguageList(document, list, error)) return;  // reported with the file
    for (const auto& [label, texts] : BuildLabelTable(list)) labels_.insert(label);
  }

  // `name` of `label` exists and loads; else one line naming the file and the field.
  void Names(const std::string& where, const std::string& field, const std::string& label,
             const json& value) {
    if (value.is_null()) return;
    if (!value.is_string()) return;  // the loader reports a value of the wrong kind
    const std::string name = value.get<std::string>();
    if (name.empty()) return;  // none
    if (label.empty()) {
      if (!HasLabel(name))
        Problem(where + ": " + field + ": no label \"" + name + "\" in Infos/LanguageList.json");
      return;
    }
    // Tested before loading, so a malformed name is reported with the naming rule and not as a
    // missing asset. The cut at 200 characters keeps a huge value from flooding the line.
    if (!AssetStore::IsAssetName(name)) {
      Problem(where + ": " + field + ": \"" + name.substr(0, 200) + "\" " + AssetStore::kNameRule);
      return;
    }
    // Loads the asset instead of looking for a file, so one that is there but cannot be read is a
    // problem as well.
    if (!store_.Load(label, name))
      Problem(where + ": " + field + ": no " + label + " asset \"" + name + "\" (" + label + "/" +
              name + ".*)");
  }

  // A template node or a scene object, its components and its children.
  void Node(const std::string& where, const std::string& at, const json& node, int depth) {
    // The depth limit bounds the recursion on deeply nested input; nodes below level 64 are not
    // looked at.
    if (!node.is_object() || depth > 64) return;
    // Builds the path shown to the author: "template" at the root, "children[0].template" one
    // level down.
    auto key = [&](const std::string& k) { return at.empty() ? k : at + "." + k; };
    if (auto it = node.find("template"); it != node.end())
      Names(where, key("template"), "Templates", *it);
    if (auto it = node.find("components"); it != node.end() && it->is_array())
      for (size_t i = 0; i < it->size(); ++i) {
        const json& c = (*it)[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
        const std::string component = key("components") + "[" + std::to_string(i) + "]";
        // Climbs from the component's type through its bases. A type derived from Image matches
        // nothing at its own name, then Image's "sprite" on the next step. An unregistered type
        // ends the loop at once.
        for (const ComponentTypeInfo* type =
                 ComponentRegistry::Get().Find(c["type"].get<std::string>());
             type; type = type->baseName.empty() ? nullptr
                                                 : ComponentRegistry::Get().Find(type->baseName))
          for (const Reference& r : kReferences)
            if (type->name == r.type && c.contains(r.field))
              Names(where, component + "." + r.field, r.label, c[r.field]);
      }
    if (auto it = node.find("children"); it != node.end() && it->is_array())
      for (size_t i = 0; i < it->size(); ++i)
        Node(where, key("children") + "[" + std::to_string(i) + "]", (*it)[i], depth + 1);
  }

  // Checks both skin lists. defaultId must be among the entries, because a fresh save already
  // points at it.
  void Skins(const std::string& where, const json& document, const std::string& defaultId) {
    SkinInfoList list;
    std::string error;
    if (!ReadSkinInfoList(document, list, error)) return;  // reported with the file
    bool hasDefault = false;
    for (size_t i = 0; i < list.list.size(); ++i) {
      const SkinInfo& skin = list.list[i];
      const std::string at = "list[" + std::to_string(i) + "]";
      hasDefault = hasDefault || skin.Id == defaultId;
      Names(where, at + ".Name", "", skin.Name);
      Names(where, at + ".Icon", "Sprites", skin.Icon);
      Names(where, at + ".TemplateName", "Templates", skin.TemplateName);
    }
    if (!hasDefault)
      Problem(where + ": list: no skin \"" + defaultId + "\", the one a new player has");
  }

  // Quantities below zero anywhere in a file's values.
  void Signs(const std::string& where, const std::string& at, const json& v, int depth) {
    if (depth > 64) return;
    if (v.is_object()) {
      for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string field = at.empty() ? it.key() : at + "." + it.key();
        if (NotNegative(it.key())) {
          // Takes a plain number or the numbers directly in an array, so "size": [1, -2, 3] is
          // caught. Values nested deeper are judged by their own keys: the "x" in "size": {"x":
          // -1} is not a quantity.
          std::vector<const json*> numbers;
          if (it->is_number()) numbers.push_back(&*it);
          if (it->is_array())
            for (const json& e : *it)
              if (e.is_number()) numbers.push_back(&e);
          for (const json* n : numbers)
            if (n->get<double>() < 0) {
              Problem(where + ": " + field + ": " + n->dump() + " is negative; a " + it.key() +
                      " cannot be");
              // One line per field, even when several of its numbers are negative.
              break;
            }
        }
        Signs(where, field, *it, depth + 1);
      }
    } else if (v.is_array()) {
      for (size_t i = 0; i < v.size(); ++i)
        Signs(where, at + "[" + std::to_string(i) + "]", v[i], depth + 1);
    }
  }

 private:
  AssetStore& store_;
  std::set<std::string> labels_;
};

}  // namespace

int CheckAssets(const std::string& root) {
  EngineConfig config;
  config.assetRoot = root;
  std::string error;
  int failures = 0;
  // Added before Init so that errors logged during start-up count too. It refers to the local
  // failures, so both exits remove it before returning.
  int sink = Log::AddSink([&failures](const LogLine& line) {
    if (line.level == LogLevel::Error) ++failures;
  });
  if (!Engine::Get().Init(nullptr, config, error)) {
    std::fprintf(stderr, "lanecat-sim: %s\n", error.c_str());
    Log::RemoveSink(sink);
    return 1;
  }
  AssetStore& store = AssetStore::Get();
  Checker check(store);

  // Each file as the game reads it.
  int files = 0;
  struct Document {
    std::string label, name, where;
    // Points into the loaded asset instead of copying it, so the list is used up before the engine
    // shuts down.
    const json* document;
  };
  std::vector<Document> documents;
  for (const char* label :
       {"Templates", "Models", "Animators", "Skeletons", "Audios", "Sprites", "Infos", "Scenes"}) {
    for (const std::string& name : store.List(label)) {
      ++files;
      Asset* asset = store.Load(label, name);
      auto* document = dynamic_cast<JsonAsset*>(asset);
      // Also skips an asset that failed to load: a dynamic_cast of null gives null.
      if (!document) continue;
      std::string where = std::string(label) + "/" + name + ".json", problem;
      std::vector<TemplateNode> nodes;
      SkinInfoList skins;
      LanguageList labels;
      bool ok = true;
      if (std::string(label) == "Scenes")
        ok = ParseSceneNodes(document->document, where, nodes, problem);
      else if (name == "CatSkinInfoList" || name == "DogSkinInfoList")
        ok = ReadSkinInfoList(document->document, skins, problem);
      else if (name == "LanguageList")
        ok = ReadLanguageList(document->document, labels, problem);
      // rfind at position 0 is a prefix test: a problem that already starts with the file's path
      // is not given it twice.
      if (!ok) Log::Error(problem.rfind(where, 0) == 0 ? problem : where + ": " + problem);
      // Documents that failed to parse stay out, so the later checks do not report the same damage
      // again.
      if (ok) documents.push_back({label, name, where, &document->document});
    }
  }

  // The files the game cannot start without.
  for (const char* required : ResControl::kRequiredInfos)
    if (!Files::Exists(Files::Join(Files::Join(root, "Infos"), std::string(required) + ".json")))
      check.Problem(std::string("Infos/") + required +
                    ".json: missing; the game cannot start without it");
  if (!Files::Exists(Files::Join(root, "Scenes/Boot.json")))
    check.Problem("Scenes/Boot.json: missing; the game cannot start without it");
  for (const char* group : kGroups)
    if (store.List(group).empty())
      check.Problem(std::string(group) + "/: no files; the game cannot start without them");

  // What the files name.
  for (const Document& d : documents)
    if (d.name == "LanguageList") check.ReadLabels(*d.document);
  // A second loop, because the labels must be complete before the skins' Name fields are checked,
  // whatever order the files were listed in.
  for (const Document& d : documents) {
    if (d.label != "Infos") continue;
    if (d.name == "CatSkinInfoList") {
      // A default-constructed save supplies the new player's skin, so this check follows a change
      // of that default.
      check.Skins(d.where, *d.document, SaveInfo{}.currentSkinId);
    } else if (d.name == "DogSkinInfoList") {
      check.Skins(d.where, *d.document, SaveInfo{}.currentDogSkinID);
    }
  }
  // Every file's text once more, as written: templates keep no document once loaded, and a
  // key given twice is gone from any parsed one.
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // The generic form uses forward slashes on every platform, which the "Templates/" and
    // "Scenes/" prefix tests below depend on.
    const std::string where = fs::relative(it->path(), root).generic_string();
    json document;
    std::string text, problem;
    // An unreadable file or one over the size limit is passed over here; this walk looks at
    // content only.
    if (!Files::ReadAllText(it->path().string(), text, problem, kMaxJsonBytes)) continue;
    if (!ParseJson(text, document, problem, true)) {
      // Unreadable text is the loaders' to report; a repeated key only this check sees.
      if (problem.find("given twice") != std::string::npos) check.Problem(where + ": " + problem);
      continue;
    }
    if (where.rfind("Templates/", 0) == 0) check.Node(where, "", document, 0);
    if (where.rfind("Scenes/", 0) == 0 && document.is_object())
      if (auto objects = document.find("objects"); objects != document.end() && objects->is_array())
        for (size_t i = 0; i < objects->size(); ++i)
          check.Node(where, "objects[" + std::to_string(i) + "]", (*objects)[i], 0);
    check.Signs(where, "", document, 0);
  }

  // Shut down while the sink is still in place, so errors logged on the way out are counted.
  Engine::Get().Shutdown();
  Log::RemoveSink(sink);
  // The file count covers the eight listed folders, not the walk; the error count is of Error
  // lines, so one damaged file can add several.
  std::fprintf(stderr, "lanecat-sim: %d asset files checked, %d errors\n", files, failures);
  return failures ? 1 : 0;
}

}  // namespace lc::cli
