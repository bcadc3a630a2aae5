// SceneManager: loads a scene by key ("Boot", "Title", "Play") from assets/Scenes/<key>.json in
// single mode: every open scene is unloaded (objects kept across loads survive), the new one is
// built and made active, and the completion callback runs. A load requested during a frame
// happens at the start of the next frame, so the caller's frame finishes in the old scene.
// A scene file is { "objects": [ node, ... ] } with nodes as in ObjectTemplate.h.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lc {

class Scene;

class SceneManager {
 public:
  /// ok, the loaded scene (null on failure) and the error text (empty on success).
  using Completion = std::function<void(bool ok, Scene* scene, const std::string& error)>;

  static SceneManager& Get();

  /// Requests a single-mode load of `key`; returns at once.
  void LoadSceneAsync(const std::string& key, Completion onComplete = nullptr);
  /// Runs a pending load; the frame loop calls this at the start of each frame.
  void ProcessPending();
  bool HasPending() const { return pending_.has_value(); }
  /// Called after every successful load, after the load's own completion (tools that force a
  /// view on whatever scene comes up). Returns a number for RemoveLoadedListener.
  size_t AddLoadedListener(std::function<void(Scene&)> listener) {
    loadedListeners_.push_back(std::move(listener));
    return loadedListeners_.size() - 1;
  }
  /// Drops a listener (one whose captures are about to go); the others keep their numbers.
  void RemoveLoadedListener(size_t id) {
    if (id < loadedListeners_.size()) loadedListeners_[id] = nullptr;
  }
  /// Called in every load once the open scenes are gone and before the new one is built, with
  /// its key: the moment to take or set up what the new scene starts from.
  void AddLoadingListener(std::function<void(const std::string& key)> listener) {
    loadingListeners_.push_back(std::move(listener));
  }
  /// The key of the active scene.
  const std::string& ActiveSceneName() const;

 private:
  struct Request {
    std::string key;
    Completion onComplete;
  };
  std::optional<Request> pending_;
  std::vector<std::function<void(Scene&)>> loadedListeners_;
  std::vector<std::function<void(const std::string&)>> loadingListeners_;
};

}  // namespace lc
