/*
 * Turns a label and a name into a loaded asset and keeps it. Loaders are registered per label and
 * extension in a process-wide table; Load checks the name, finds the file through that table,
 * confirms that its real path lies in the label's folder and runs the loader. The asset or the
 * failure is then remembered in cache_, so a loader has to be registered before the first Load
 * that needs it. A new template also passes through the listeners before Load returns it.
 * LoadAssetsAsync sends every name that List finds through the same Load.
 */
#include "platform/assets/AssetStore.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/assets/ObjectTemplate.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace lc {
namespace {

// The extension keeps its dot: it is appended to names as it stands and compared with what
// path::extension() returns.
struct LoaderEntry {
  std::string extension;
  AssetStore::Loader loader;
};

// A static inside a function, because registration runs while globals are being initialised: the
// table exists from the first call, whichever source file comes first.
std::map<std::string, std::vector<LoaderEntry>>& Loaders() {
  static std::map<std::string, std::vector<LoaderEntry>> loaders;
  return loaders;
}

std::vector<std::function<void(ObjectTemplate&)>>& TemplateListeners() {
  static std::vector<std::function<void(ObjectTemplate&)>> listeners;
  return listeners;
}

std::unique_ptr<Asset> LoadJsonAsset(const std::string& path, std::string& error) {
  auto asset = std::make_unique<JsonAsset>();
  if (!ReadJsonFile(path, asset->document, error)) return nullptr;
  return asset;
}

std::unique_ptr<Asset> LoadTemplate(const std::string& path, std::string& error) {
  json document;
  if (!ReadJsonFile(path, document, error)) return nullptr;
  return ObjectTemplate::FromJson(document, AssetStore::Get().Shown(path), error);
}

// Only the calls matter, not the value: initialising this constant registers the loaders before
// main.
const bool kBuiltinLoaders = [] {
  AssetStore::RegisterLoader("Templates", ".json", LoadTemplate);
  AssetStore::RegisterLoader("Infos", ".json", LoadJsonAsset);
  AssetStore::RegisterLoader("Scenes", ".json", LoadJsonAsset);
  return true;
}();

}  // namespace

// A listener hears only of templates loaded after it was added; those already cached are not
// replayed to it.
void AddTemplateLoadedListener(std::function<void(ObjectTemplate&)> listener) {
  TemplateListeners().push_back(std::move(listener));
}

AssetStore& AssetStore::Get() {
  static AssetStore store;
  return store;
}

// Remembered failures stay too: a name that was missing under the old root is not looked for under
// the new one until Clear.
void AssetStore::SetRoot(const std::string& root) { root_ = root; }

std::string AssetStore::Shown(const std::string& path) const {
  // Joining "" puts a separator at the end, so root "assets" shortens "assets/Models/A.json" to
  // "Models/A.json" but leaves "assets2/A.json" whole.
  std::string prefix = (fs::path(root_) / "").string();
  return !root_.empty() && path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}

void AssetStore::RegisterLoader(const std::string& label, const std::string& extension,
                                Loader loader) {
  // Order counts: where two entries of a label fit the same file, the one registered first is
  // used.
  Loaders()[label].push_back({extension, std::move(loader)});
}

std::vector<std::string> AssetStore::List(const std::string& label) const {
  std::vector<std::string> names;
  auto it = Loaders().find(label);
  if (it == Loaders().end()) return names;
  std::error_code ec;
  fs::path dir = fs::path(root_) / label;
  if (!fs::is_directory(dir, ec)) return names;
  for (auto& e : fs::recursive_directory_iterator(dir, ec)) {
    if (!e.is_regular_file()) continue;
    std::string ext = e.path().extension().string();
    for (auto& l : it->second)
      if (l.extension == ext) {
        // Only the stem is kept, without sub-folders: "Play/Base.png" is listed as "Base", which
        // FindFile finds again by its search through the sub-folders.
        names.push_back(e.path().stem().string());
        break;
      }
  }
  std::sort(names.begin(), names.end());
  // unique drops only equal neighbours, hence the sort before it. Files that share a stem give one
  // name, so LoadAssetsAsync asks for it once.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

bool AssetStore::IsAssetName(const std::string& name) {
  // The length 2 given to the string_view keeps the NUL among the characters searched for; a plain
  // literal would end before it.
  if (name.empty() || name.size() > 256 ||
      name.find_first_of(std::string_view("\\\0", 2)) != std::string::npos)
    return false;
  // "Play/Base" is checked as "Play", then from position 5 as "Base". A leading, trailing or
  // doubled slash leaves an empty segment, so "/Base" is refused as well.
  for (size_t start = 0;;) {
    const size_t end = name.find('/', start);
    const std::string_view segment(name.data() + start,
                                   (end == std::string::npos ? name.size() : end) - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// Returns "" when nothing matches and sets *loader only on success. That pointer leads into the
// label's loader list, so it holds only until another loader is registered for the label.
std::string AssetStore::FindFile(const std::string& label, const std::string& name,
                                 const Loader** loader) const {
  auto it = Loaders().find(label);
  if (it == Loaders().end()) return {};
  std::error_code ec;
  fs::path dir = fs::path(root_) / label;
  for (auto& l : it->second) {
    fs::path direct = dir / (name + l.extension);
    if (fs::is_regular_file(direct, ec)) {
      *loader = &l.loader;
      return direct.string();
    }
  }
  // Assets may sit in sub-folders of their label.
  if (!fs::is_directory(dir, ec)) return {};
  // A stem holds no slash, so only a bare name can match here; a name with a sub-folder has to
  // match directly above.
  for (auto& e : fs::recursive_directory_iterator(dir, ec)) {
    if (!e.is_regular_file() || e.path().stem().string() != name) continue;
    for (auto& l : it->second)
      if (e.path().extension().string() == l.extension) {
        *loader = &l.loader;
        return e.path().string();
      }
  }
  return {};
}

Asset* AssetStore::Load(const std::string& label, const std::string& name) {
  // The entry is made before any check so that failures have a place too. References into a
  // std::map survive insertions, so this one holds even if a loader or listener loads other
  // assets.
  Entry& entry = cache_[label][name];
  if (entry.asset) return entry.asset.get();
  if (entry.failed) return nullptr;
  if (!IsAssetName(name)) {
    // An empty name is "none" to the fields that hold one; anything else is worth a line.
    if (!name.empty()) Log::Error(label + "/" + name.substr(0, 200) + ": " + kNameRule);
    entry.failed = true;
    return nullptr;
  }
  const Loader* loader = nullptr;
  std::string path = FindFile(label, name, &loader);
  if (path.empty()) {
    entry.failed = true;
    return nullptr;
  }
  // A file inside the folder may still be a link to elsewhere: the file read must lie inside.
  {
    std::error_code ecFile, ecFolder;
    const fs::path real = fs::canonical(path, ecFile);
    const fs::path folder = fs::canonical(fs::path(root_) / label, ecFolder);
    // Compares folder by folder, not by characters. With the folder /g/Models,
    // /g/Models/Sub/A.json uses up the whole folder path and passes, while /g/Models2/A.json stops
    // at "Models2". Both sides are canonical, so a root that is itself reached by a link still
    // passes.
    auto [end, at] = std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
    if (ecFile || ecFolder || end != folder.end()) {
      Log::Error(Shown(path) + ": a link to a file outside " + label + "/ (" + real.string() +
                 "), not read");
      entry.failed = true;
      return nullptr;
    }
  }
  std::string error;
  std::unique_ptr<Asset> asset;
  // Loaders report what they can name; anything else they let escape still only fails this
  // one asset.
  try {
    asset = (*loader)(path, error);
  } catch (const std::exception& e) {
    error = path + ": " + DescribeLoadError(e);
  }
  if (!asset) {
    // Name the file from the asset folder down: "Models/Grass01.json: segments: ...".
    std::string shown = Shown(error);
    Log::Error(shown.empty() ? label + "/" + name + ": cannot be read" : shown);
    entry.failed = true;
    return nullptr;
  }
  asset->name_ = name;
  asset->label_ = label;
  // Cached before the listeners run, so a listener that asks for this same template gets it
  // instead of loading it again.
  entry.asset = std::move(asset);
  if (auto* t = dynamic_cast<ObjectTemplate*>(entry.asset.get()))
    for (auto& listener : TemplateListeners()) try {
        // The try stands inside the loop: a listener that throws costs one log line, the others
        // still run and the template stays loaded.
        listener(*t);
      } catch (const std::exception& e) {
        Log::Error(label + "/" + name + ".json: " + DescribeLoadError(e));
      }
  return entry.asset.get();
}

// The parameters are taken by value because the coroutine may outlive the caller's arguments.
Task AssetStore::LoadAssetsAsync(std::string label, std::function<void(Asset&)> perAsset) {
  // Counted until the task ends, however it ends (a shutdown ends it at its wait).
  struct UnderWay {
    int& count;
    explicit UnderWay(int& c) : count(c) { ++count; }
    ~UnderWay() { --count; }
  } underWay(loadsUnderWay_);
  std::vector<std::string> names = List(label);
  if (names.empty()) throw std::runtime_error("no asset carries the label " + label);
  // An asset that fails to load is skipped without a callback and does not stop the rest; the
  // throw above is only for a label with no files.
  for (const std::string& name : names)
    if (Asset* a = Load(label, name)) perAsset(*a);
  // The one wait comes after all the loading, so the files and callbacks are not spread over
  // frames.
  co_await NextFrame();
}

// Destroys the assets, so pointers that Load returned must not be used afterwards. Failures are
// forgotten too, and those names are tried again.
void AssetStore::Clear() { cache_.clear(); }

}  // namespace lc
