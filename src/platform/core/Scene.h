// Scene: a loaded set of root objects under one key ("Boot", "Title", "Play"). Loading a scene
// in single mode destroys every other scene's objects except those kept across loads, which
// live in a scene of their own. The scene manager does the loading; see SceneManager.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace lc {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  /// Loaded from an asset and not yet unloaded.
  bool isLoaded() const { return loaded_; }

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class World;
  std::string name_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace lc
