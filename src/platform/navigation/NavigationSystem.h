// NavigationSystem: the placed navigation meshes of the running game (every active
// NavMeshSurface), which agents search to find the mesh they stand on.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/app/EngineSystem.h"

namespace lc {

class NavMeshSurface;

class NavigationSystem final : public EngineSystem {
 public:
  static NavigationSystem& Get();
  static NavigationSystem* Find();

  void Add(NavMeshSurface& s);
  void Remove(NavMeshSurface& s);
  /// Makes room for this many enabled surfaces at once (the most that exist), so that reaching
  /// that number in play allocates nothing.
  void Reserve(size_t surfaces) { surfaces_.reserve(surfaces); }
  /// Active surfaces, in the order they were enabled.
  const std::vector<NavMeshSurface*>& surfaces() const { return surfaces_; }

 private:
  std::vector<NavMeshSurface*> surfaces_;
};

}  // namespace lc
