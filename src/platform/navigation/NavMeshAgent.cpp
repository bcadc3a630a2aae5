/*
 * Walks a game object over the navigation meshes of the placed surfaces. Locate finds the nearest
 * surface and starts a Detour corridor there, SetDestination fills the corridor with a path, and
 * Update advances along it and writes the result to the transform. The corridor works in the
 * mesh's own frame, so positions are converted through the surface on the way in and out. The last
 * written world position is remembered: if the transform differs from it, something else moved the
 * object, and isOnNavMesh places it again, which drops the path.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshDetail.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"

namespace lc {

namespace {
// Most polygons one path can hold; a longer route comes back from findPath cut short and is then
// walked as a partial path.
constexpr int kMaxPath = 256;
constexpr int kMaxCorners = 8;
const glm::vec3 kSnapExtents{0.6f, 2.0f, 0.6f};     // how far off a mesh still counts as on it
const glm::vec3 kTargetExtents{5.0f, 10.0f, 5.0f};  // how far a destination is looked for
}  // namespace

// The corridor, filter and path buffers belong to one agent. The corridor's polygon references
// mean something only together with `mesh`, so Locate replaces both at once.
struct NavMeshAgent::State {
  dtPathCorridor corridor;
  dtQueryFilter filter;  // the mesh's, less the zones its copy keeps closed
  Ref<NavMeshSurface> surface;
  std::shared_ptr<NavMesh> mesh;  // the surface's, kept while walking on it
  bool onMesh = false;
  bool hasPath = false;
  glm::vec3 destination{0.0f};
  glm::vec3 written{0.0f};  // the world position last given to the transform
  bool placed = false;
  dtPolyRef path[kMaxPath];
  float corners[kMaxCorners * 3];
  unsigned char cornerFlags[kMaxCorners];
  dtPolyRef cornerPolys[kMaxCorners];
  State() { corridor.init(kMaxPath); }
  // The filter for walking on `on`: its own copy's closed zones left out.
  const dtQueryFilter& FilterOn(const NavMeshSurface& on) {
    filter.setIncludeFlags(NavMesh::Detail::kWalkFlag);
    // Excluding is needed because a zone's polygons carry the walk flag as well as their own: a
    // polygon of closed zone 3 would pass the include test alone.
    filter.setExcludeFlags(on.closedZoneFlags());
    return filter;
  }
};

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<State>()) {}
NavMeshAgent::~NavMeshAgent() = default;

// Starts by forgetting the old surface and path, so a failed search leaves the agent off the mesh
// with nothing to follow. The bounds test spares a Detour query for surfaces that are too far
// away. Among the rest the smallest squared distance wins, and the corridor is reset at each
// better candidate, so it ends on the best one.
bool NavMeshAgent::Locate(const glm::vec3& world) {
  State& s = *state_;
  s.onMesh = false;
  s.hasPath = false;
  s.mesh.reset();
  s.surface = nullptr;
  NavigationSystem* nav = NavigationSystem::Find();
  if (!nav) return false;
  float best = 1e30f;
  for (NavMeshSurface* surface : nav->surfaces()) {
    const std::shared_ptr<NavMesh>& mesh = surface->navMesh();
    glm::vec3 local = surface->ToLocal(world);
    if (glm::any(glm::lessThan(local, mesh->boundsMin() - kSnapExtents)) ||
        glm::any(glm::greaterThan(local, mesh->boundsMax() + kSnapExtents)))
      continue;
    NavMesh::Detail& d = mesh->detail();
    dtPolyRef ref = 0;
    float pt[3];
    d.query->findNearestPoly(&local.x, &kSnapExtents.x, &s.FilterOn(*surface), &ref, pt);
    if (!ref) continue;
    // Detour picks among polygons whose bounds meet the box; the point itself must be in it.
    if (std::fabs(pt[0] - local.x) > kSnapExtents.x ||
        std::fabs(pt[1] - local.y) > kSnapExtents.y || std::fabs(pt[2] - local.z) > kSnapExtents.z)
      continue;
    float dist = dtVdistSqr(pt, &local.x);
    if (dist < best) {
      best = dist;
      s.surface = surface;
      s.mesh = mesh;
      s.corridor.reset(ref, pt);
      s.onMesh = true;
    }
  }
  return s.onMesh;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  State& s = *state_;
  // Kept even if the search below fails, so destination() returns what was asked for, while
  // pathEnd() tells where the path really leads.
  s.destination = target;
  // Must come first: it may place the agent again, which replaces the surface, mesh and corridor
  // read below.
  if (!isOnNavMesh()) return false;
  NavMeshSurface* surface = s.surface.Get();
  NavMesh::Detail& d = s.mesh->detail();
  glm::vec3 local = surface->ToLocal(target);
  dtPolyRef endRef = 0;
  float endPos[3];
  const dtQueryFilter& filter = s.FilterOn(*surface);
  d.query->findNearestPoly(&local.x, &kTargetExtents.x, &filter, &endRef, endPos);
  if (!endRef) {
    s.hasPath = false;
    return false;
  }
  int n = 0;
  d.query->findPath(s.corridor.getFirstPoly(), endRef, s.corridor.getPos(), endPos, &filter, s.path,
                    &n, kMaxPath);
  if (n == 0) {
    s.hasPath = false;
    return false;
  }
  // A partial path ends at the point of its last polygon nearest the goal.
  if (s.path[n - 1] != endRef) d.query->closestPointOnPoly(s.path[n - 1], endPos, endPos, nullptr);
  s.corridor.setCorridor(endPos, s.path, n);
  s.hasPath = true;
  return true;
}

glm::vec3 NavMeshAgent::destination() const { return state_->destination; }

glm::vec3 NavMeshAgent::pathEnd() const {
  const State& s = *state_;
  const NavMeshSurface* surface = s.surface.Get();
  if (!s.hasPath || !surface) return transform().position();
  const float* t = s.corridor.getTarget();
  return surface->ToWorld({t[0], t[1], t[2]});
}

// Reports the outcome of the last placement without checking again, unlike isOnNavMesh, which may
// move the object.
NavMeshSurface* NavMeshAgent::surface() const {
  return state_->onMesh ? state_->surface.Get() : nullptr;
}

bool NavMeshAgent::isOnNavMesh() {
  State& s = *state_;
  glm::vec3 here = transform().position();
  // After a failed search the surface is null, so each later call searches again and can pick up a
  // surface that has appeared since.
  if (!s.placed || here != s.written || !s.surface.IsValid() || !s.surface->isActiveAndEnabled())
    Warp(here);
  return s.onMesh;
}

bool NavMeshAgent::hasPath() const { return state_->hasPath; }

// Returns 0 without a path too, so check hasPath() to tell that from arrival. The stored filter
// fits this surface whenever a path exists: SetDestination sets it last, and Locate, which changes
// it for each candidate, clears the path.
float NavMeshAgent::remainingDistance() const {
  State& s = *state_;
  if (!s.hasPath || !s.mesh) return 0;
  NavMesh::Detail& d = s.mesh->detail();
  int n = s.corridor.findCorners(s.corners, s.cornerFlags, s.cornerPolys, kMaxCorners, d.query,
                                 &s.filter);
  float total = 0;
  const float* prev = s.corridor.getPos();
  for (int i = 0; i < n; ++i) {
    total += dtVdist(prev, &s.corners[i * 3]);
    prev = &s.corners[i * 3];
  }
  // Beyond the corners found, the rest of the way is at least the straight line.
  if (n == 0 || !(s.cornerFlags[n - 1] & DT_STRAIGHTPATH_END))
    total += dtVdist(prev, s.corridor.getTarget());
  return total;
}

// On success the object goes to the nearest mesh point, not exactly to `position`; on failure the
// transform stays where it was.
bool NavMeshAgent::Warp(const glm::vec3& position) {
  State& s = *state_;
  bool ok = Locate(position);
  s.placed = true;
  if (ok) {
    const float* p = s.corridor.getPos();
    transform().SetPosition(s.surface->ToWorld({p[0], p[1], p[2]}));
  }
  // Read back from the transform, because isOnNavMesh compares for exact equality and the stored
  // value may differ slightly from the one set.
  s.written = transform().position();
  return ok;
}

// The corridor stays, since it also holds the agent's position on the mesh.
void NavMeshAgent::ResetPath() { state_->hasPath = false; }

// Forces a new placement at the next check, even if the object has not moved while disabled.
void NavMeshAgent::OnEnable() { state_->placed = false; }

void NavMeshAgent::Update() {
  State& s = *state_;
  velocity_ = glm::vec3(0);
  float dt = Time::Get().deltaTime;
  // The mesh check runs first, so even a stopped agent is put back on the mesh after being moved.
  if (!isOnNavMesh() || stopped_ || !s.hasPath || dt <= 0) return;
  NavMeshSurface* surface = s.surface.Get();
  NavMesh::Detail& d = s.mesh->detail();
  const dtQueryFilter& filter = s.FilterOn(*surface);
  // A copy, since getPos points into the corridor and movePosition changes what is there.
  glm::vec3 start(s.corridor.getPos()[0], s.corridor.getPos()[1], s.corridor.getPos()[2]);
  float budget = speed * dt;
  for (int iter = 0; iter < 8 && budget > 1e-6f; ++iter) {
    int n = s.corridor.findCorners(s.corners, s.cornerFlags, s.cornerPolys, kMaxCorners, d.query,
                                   &filter);
    if (n == 0) {
      s.hasPath = false;
      break;
    }
    const float* pos = s.corridor.getPos();
    const float* corner = &s.corners[0];
    bool last = (s.cornerFlags[0] & DT_STRAIGHTPATH_END) != 0;
    float dx = corner[0] - pos[0], dz = corner[2] - pos[2];
    float dist = std::sqrt(dx * dx + dz * dz);
    float stopAt = last ? stoppingDistance : 0.0f;
    if (dist <= stopAt + 1e-4f) {
      if (last) {
        s.hasPath = false;
        break;
      }
      continue;  // findCorners drops a corner once the agent stands on it
    }
    // Does not step past the stopping distance: at speed 3 and dt 0.1 the budget is 0.3, but with
    // the last corner 0.6 away and a stoppingDistance of 0.5 the step is 0.1.
    float step = std::min(budget, dist - stopAt);
    float next[3] = {pos[0] + dx / dist * step, corner[1], pos[2] + dz / dist * step};
    s.corridor.movePosition(next, d.query, &filter);
    budget -= step;
    const float* now = s.corridor.getPos();
    float moved =
        std::sqrt((now[0] - pos[0]) * (now[0] - pos[0]) + (now[2] - pos[2]) * (now[2] - pos[2]));
    if (moved < step * 0.5f) break;  // blocked: try again next frame
    if (last && step >= dist - stopAt - 1e-5f) {
      s.hasPath = false;
      break;
    }
  }
  const float* p = s.corridor.getPos();
  glm::vec3 end(p[0], p[1], p[2]);
  glm::vec3 world = surface->ToWorld(end);
  transform().SetPosition(world);
  s.written = transform().position();
  glm::vec3 motion = surface->DirectionToWorld(end - start);
  // Taken from the distance really covered, so an agent held back by an edge reports less than
  // `speed`.
  velocity_ = motion / dt;
  glm::vec2 flat(motion.x, motion.z);
  if (updateRotation && glm::dot(flat, flat) > 1e-10f) {
    glm::vec3 fwd = transform().forward();
    float current = std::atan2(fwd.x, fwd.z);
    float wanted = std::atan2(flat.x, flat.y);
    // Wraps the difference to the shorter way round: from 170 to -170 degrees it is +20, not -340.
    float delta = std::remainder(wanted - current, 2.0f * glm::pi<float>());
    float maxTurn = glm::radians(angularSpeed) * dt;
    float yaw = current + std::clamp(delta, -maxTurn, maxTurn);
    // Sets a pure turn about Y, so any tilt the object had is lost.
    transform().SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
  }
}

}  // namespace lc

LC_REGISTER_COMPONENT(lc::NavMeshAgent, "NavMeshAgent",
                      .Field("speed", &lc::NavMeshAgent::speed)
                          .Field("angularSpeed", &lc::NavMeshAgent::angularSpeed)
                          .Field("stoppingDistance", &lc::NavMeshAgent::stoppingDistance)
                          .Field("updateRotation", &lc::NavMeshAgent::updateRotation));
