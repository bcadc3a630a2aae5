// NavMeshAgent: walks its object over the navigation mesh it stands on, along a Detour path to a
// destination, at `speed` in scaled game time (every frame's Update), turning toward where it
// goes at up to `angularSpeed`. It keeps its object on the mesh surface; moving the object by
// code places the agent anew at the next update. An agent farther than 0.6 m across or 2 m up
// or down from every mesh is off the mesh: it cannot move or take a destination.
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/core/Component.h"

namespace lc {

class NavMeshSurface;

class NavMeshAgent final : public Component {
 public:
  NavMeshAgent();
  ~NavMeshAgent() override;

  float speed = 3.5f;             ///< metres per second
  float angularSpeed = 120.0f;    ///< degrees per second about +Y
  float stoppingDistance = 0.0f;  ///< stops this far from the destination, metres
  bool updateRotation = true;     ///< turn the object toward its motion

  /// Sets the goal and plans a path to it (or to the nearest reachable point). False when the
  /// agent is off the mesh or no mesh is near the destination.
  bool SetDestination(const glm::vec3& target);
  glm::vec3 destination() const;
  /// Where the planned path ends (world): the destination, or the reachable point nearest it;
  /// the agent's own position without a path.
  glm::vec3 pathEnd() const;
  /// The placed mesh the agent stands on (as last found), or nullptr.
  NavMeshSurface* surface() const;
  bool isStopped() const { return stopped_; }
  void SetStopped(bool stopped) { stopped_ = stopped; }
  void Stop() { stopped_ = true; }
  void Resume() { stopped_ = false; }
  /// Whether the agent stands on a mesh (checked where its object is now).
  bool isOnNavMesh();
  bool hasPath() const;
  /// Along the path to the destination, metres (0 without a path).
  float remainingDistance() const;
  /// Movement of the last update, m/s.
  glm::vec3 velocity() const { return velocity_; }
  /// Puts the agent at the mesh point nearest `position`; false when off every mesh.
  bool Warp(const glm::vec3& position);
  void ResetPath();

  void OnEnable() override;
  void Update() override;

 private:
  struct State;
  bool Locate(const glm::vec3& world);
  std::unique_ptr<State> state_;
  bool stopped_ = false;
  glm::vec3 velocity_{0.0f};
};

}  // namespace lc
