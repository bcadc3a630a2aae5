// AssetStore: finds and loads the game's assets. Assets live under one root folder
// (assets/ of the source tree unless set otherwise), one folder per label; an asset's name is
// its file name without the extension. Each label has a loader, registered by the service that
// owns that kind (templates and JSON here, clips by audio, sprites by widgets, models by
// render). Loaded assets are cached for the life of the process.
//
// Game code loads a whole label with `LoadAssetsAsync` (one callback per asset, then a
// completion to await); engine services fetch single assets on demand with `Find`.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/tasks/Task.h"

namespace lc {

class AssetStore {
 public:
  /// Reads the file at `path` into an asset; returns nullptr and sets `error` on failure.
  using Loader = std::function<std::unique_ptr<Asset>(const std::string& path, std::string& error)>;

  static AssetStore& Get();

  /// The folder that holds one folder per label. Assets already loaded stay loaded (objects
  /// may point at them); Clear forgets them.
  void SetRoot(const std::string& root);
  const std::string& root() const { return root_; }
  /// `path` as the game's lines name files: from the asset folder down ("Models/Grass01.json"),
  /// or as it is when it lies elsewhere. Also strips the folder from the front of a message.
  std::string Shown(const std::string& path) const;

  /// Whether `name` can name an asset: a relative path of plain segments ("Tree01",
  /// "Play/Joystick_Base"), none of them empty, "." or "..", no backslash or NUL, so that it
  /// stays inside its label's folder. Load refuses any other name, and a file that is a link
  /// to outside the folder.
  static bool IsAssetName(const std::string& name);
  /// What a refused name breaks, for the error lines.
  static constexpr const char* kNameRule =
      "is not an asset name (a relative path inside its folder, no \"..\", no absolute path)";

  /// Registers the loader of a label for files ending in `extension` (".json", ".png", ...).
  static void RegisterLoader(const std::string& label, const std::string& extension, Loader loader);

  /// Names of every asset file of a label, sorted (byte order), whatever has been loaded.
  std::vector<std::string> List(const std::string& label) const;

  /// The asset of that label and name, loaded on first use; nullptr when missing, broken or
  /// not a name inside the label's folder (logged once).
  Asset* Load(const std::string& label, const std::string& name);
  template <class T>
  T* Find(const std::string& label, const std::string& name) {
    return dynamic_cast<T*>(Load(label, name));
  }

  /// Loads every asset of `label`, calling `perAsset` for each in name order, and finishes on
  /// a later frame. Throws (into the awaiting task) when no asset carries the label.
  Task LoadAssetsAsync(std::string label, std::function<void(Asset&)> perAsset);
  /// Whether a LoadAssetsAsync is under way (a loading screen is up).
  bool loading() const { return loadsUnderWay_ > 0; }

  /// Forgets every cached asset (tests that swap the asset root).
  void Clear();

 private:
  struct Entry {
    std::unique_ptr<Asset> asset;
    bool failed = false;
  };
  std::string FindFile(const std::string& label, const std::string& name,
                       const Loader** loader) const;
  std::string root_;
  int loadsUnderWay_ = 0;
  std::map<std::string, std::map<std::string, Entry>> cache_;  // label -> name -> entry
};

/// Called with each template as it loads, before anything copies it (navigation meshes).
void AddTemplateLoadedListener(std::function<void(class ObjectTemplate&)> listener);

}  // namespace lc
