#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <map>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshDetail.h"
#include "platform/tasks/IdleWork.h"

namespace lc {

namespace {

// What a registered mesh is made of, until it is built; then the mesh (or nullptr if the build
// failed, so a bad template is reported once, not at every copy laid). The background builder
// and the game may both ask for it: the first builds it, the other waits for that build.
struct LazyMesh {
  std::vector<NavBox> walkable, obstacles;
  NavBuildSettings settings;
  std::string label;
  std::mutex lock;
  // Atomic because IsBuilt and BuildAllInBackground read it without taking the lock.
  std::atomic<bool> built{false};
  std::shared_ptr<NavMesh> mesh;
  std::string error;
  bool reported = false;

  std::unique_ptr<NavMesh::Building> building;  // begun between frames, not finished

  void Build() { Step(std::numeric_limits<double>::infinity()); }
  // Builds for about `seconds` (a step of Recast's at least); true once built.
  bool Step(double seconds);
  // On the game's thread only: the log is not shared with the builder.
  std::shared_ptr<NavMesh> Get() {
    Build();
    if (!mesh && !reported) {
      reported = true;
      Log::Error(label + ": " + error);
    }
    return mesh;
  }
};

#if !defined(__EMSCRIPTEN__)
// The one background build under way, if any (waited for before the next starts).
std::future<void>& BackgroundBuild() {
  static std::future<void> build;
  return build;
}
#endif

// Weak pointers: the registry keeps no mesh alive. When the owners of an entry are gone its key
// stays in the map, but locking it gives null.
std::map<std::string, std::weak_ptr<LazyMesh>>& Registry() {
  static std::map<std::string, std::weak_ptr<LazyMesh>> registry;
  return registry;
}

// Writes the corners in a fixed order that the obstacle footprint in Build relies on: index = 4
// for +x, plus 2 for +y, plus 1 for +z. Index 5 is therefore (+x, -y, +z).
void Corners(const NavBox& b, glm::vec3 out[8]) {
  int k = 0;
  for (int x = -1; x <= 1; x += 2)
    for (int y = -1; y <= 1; y += 2)
      for (int z = -1; z <= 1; z += 2)
        out[k++] = b.center + b.rotation * (b.halfExtents * glm::vec3(x, y, z));
}

// The ground footprint of a box (a quad at its lowest height) and its height range: the bottom
// face itself for a box turned about Y only, else its bounds.
void Footprint(const NavBox& b, float poly[12], float& hmin, float& hmax) {
  glm::vec3 c[8];
  Corners(b, c);
  hmin = 1e30f;
  hmax = -1e30f;
  for (auto& p : c) {
    hmin = std::min(hmin, p.y);
    hmax = std::max(hmax, p.y);
  }
  glm::vec3 up = b.rotation * glm::vec3(0, 1, 0);
  if (std::fabs(up.y) > 0.999f) {
    const int order[4] = {0, 1, 5, 4};  // corners (-x,-z) (-x,+z) (+x,+z) (+x,-z) at -y
    for (int i = 0; i < 4; ++i) {
      glm::vec3 p = c[order[i]];
      poly[i * 3] = p.x;
      poly[i * 3 + 1] = hmin;
      poly[i * 3 + 2] = p.z;
    }
    return;
  }
  glm::vec3 mn(1e30f), mx(-1e30f);
  for (auto& p : c) {
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
  }
  const float fp[12] = {mn.x, hmin, mn.z, mn.x, hmin, mx.z, mx.x, hmin, mx.z, mx.x, hmin, mn.z};
  std::copy(fp, fp + 12, poly);
}

// Frees Recast's intermediate results whatever path the build leaves by.
struct RecastScratch {
  rcHeightfield* hf = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~RecastScratch() {
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

}  // namespace

// The query refers to the mesh, so it is freed first.
NavMesh::Detail::~Detail() {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

NavMesh::~NavMesh() = default;

// A build under way: Recast's steps one at a time, each leaving its result here for the next.
struct NavMesh::Building {
  const std::vector<NavBox>& walkable;
  const std::vector<NavBox>& obstacles;
  const NavBuildSettings& s;
  int stage = 0;
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  rcConfig cfg{};
  rcContext ctx{false};
  RecastScratch r;
  std::shared_ptr<NavMesh> mesh;
  std::string error;

  Building(const std::vector<NavBox>& w, const std::vector<NavBox>& o, const NavBuildSettings& b)
      : walkable(w), obstacles(o), s(b) {}

  /// Runs the next step; true once the build has finished, with `mesh` or `error`.
  bool Step() {
    if (!error.empty() || mesh) return true;
    if (!Run(stage++) && error.empty()) error = "navmesh build";
    return !error.empty() || mesh;
  }

  // Step `k`: false with `error` when it fails.
  bool Run(int k) {
    switch (k) {
      case 0:
        return Rasterise();
      case 1:
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.hf);
        return true;
      case 2:
        r.chf = rcAllocCompactHeightfield();
        if (!r.chf ||
            !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.hf, *r.chf))
          return Fail("compact heightfield");
        return true;
      case 3:
        CutObstacles();
        return rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf) || Fail("regions");
      case 4:
        return rcBuildDistanceField(&ctx, *r.chf) || Fail("regions");
      case 5:
        return rcBuildRegions(&ctx, *r.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
               Fail("regions");
      case 6:
        r.cset = rcAllocContourSet();
        if (!r.cset ||
            !rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset))
          return Fail("contours");
        return true;
      case 7:
        r.pmesh = rcAllocPolyMesh();
        if (!r.pmesh || !rcBuildPolyMesh(&ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh))
          return Fail("polygon mesh");
        return true;
      case 8:
        r.dmesh = rcAllocPolyMeshDetail();
        if (!r.dmesh || !rcBuildPolyMeshDetail(&ctx, *r.pmesh, *r.chf, cfg.detailSampleDist,
                                               cfg.detailSampleMaxError, *r.dmesh))
          return Fail("detail mesh");
        return true;
      default:
        return Finish();
    }
  }

  bool Fail(const char* why) {
    error = why;
    return false;
  }

  bool Rasterise() {
    if (walkable.empty()) return Fail("no walkable boxes");
    // Floor triangles: the top face of every walkable box, wound so that Recast sees it face up.
    glm::vec3 bmin(1e30f), bmax(-1e30f);
    for (const NavBox& b : walkable) {
      glm::vec3 top[4];
      const float xs[4] = {-1, -1, 1, 1}, zs[4] = {-1, 1, 1, -1};
      for (int i = 0; i < 4; ++i) {
        top[i] = b.center + b.rotation * (b.halfExtents * glm::vec3(xs[i], 1, zs[i]));
        bmin = glm::min(bmin, top[i]);
        bmax = glm::max(bmax, top[i]);
      }
      int base = static_cast<int>(verts.size() / 3);
      for (auto& v : top) verts.insert(verts.end(), {v.x, v.y, v.z});
      glm::vec3 n = glm::cross(top[1] - top[0], top[2] - top[0]);
      if (n.y >= 0)
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      else
        tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    bmin -= glm::vec3(1, 1, 1);
    bmax += glm::vec3(1, s.agentHeight + 1, 1);

    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    for (int i = 0; i < 3; ++i) {
      cfg.bmin[i] = bmin[i];
      cfg.bmax[i] = bmax[i];
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    int nv = static_cast<int>(verts.size() / 3), nt = static_cast<int>(tris.size() / 3);
    areas.assign(nt, 0);
    r.hf = rcAllocHeightfield();
    if (!r.hf || !rcCreateHeightfield(&ctx, *r.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                      cfg.cs, cfg.ch))
      return Fail("heightfield");
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *r.hf,
                              cfg.walkableClimb))
      return Fail("rasterize");
    return true;
  }

  // A zone's floor is its own area, so its polygons carry its flag; obstacles then become
  // holes before the erosion, so agents keep their radius clear of them.
  void CutObstacles() {
    for (const NavBox& b : walkable) {
      if (b.zone <= 0 || b.zone > kNavZones) continue;
      float poly[12], hmin = 0, hmax = 0;
      Footprint(b, poly, hmin, hmax);
      rcMarkConvexPolyArea(&ctx, poly, 4, hmin, hmax + s.agentClimb,
                           static_cast<unsigned char>(b.zone), *r.chf);
    }
    for (const NavBox& o : obstacles) {
      float poly[12], hmin = 0, hmax = 0;
      Footprint(o, poly, hmin, hmax);
      rcMarkConvexPolyArea(&ctx, poly, 4, hmin, hmax, RC_NULL_AREA, *r.chf);
    }
  }

  // The polygons handed to Detour.
  bool Finish() {
    if (r.pmesh->npolys == 0) return Fail("nothing walkable");
    // Detour's queries skip polygons whose flags are 0; a zone's polygons carry its own flag too.
    for (int i = 0; i < r.pmesh->npolys; ++i) {
      const unsigned char area = r.pmesh->areas[i];
      r.pmesh->flags[i] =
          area == RC_WALKABLE_AREA ? NavMesh::Detail::kWalkFlag
          : area >= 1 && area <= kNavZones
              ? static_cast<unsigned short>(NavMesh::Detail::kWalkFlag |
                                            NavMesh::Detail::ZoneFlag(area))
              : 0;
    }

    dtNavMeshCreateParams p{};
    p.verts = r.pmesh->verts;
    p.vertCount = r.pmesh->nverts;
    p.polys = r.pmesh->polys;
    p.polyAreas = r.pmesh->areas;
    p.polyFlags = r.pmesh->flags;
    p.polyCount = r.pmesh->npolys;
    p.nvp = r.pmesh->nvp;
    p.detailMeshes = r.dmesh->meshes;
    p.detailVerts = r.dmesh->verts;
    p.detailVertsCount = r.dmesh->nverts;
    p.detailTris = r.dmesh->tris;
    p.detailTriCount = r.dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    for (int i = 0; i < 3; ++i) {
      p.bmin[i] = r.pmesh->bmin[i];
      p.bmax[i] = r.pmesh->bmax[i];
    }
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&p, &data, &dataSize)) return Fail("navmesh data");
    std::shared_ptr<NavMesh> made(new NavMesh());
    made->settings_ = s;
    made->detail_ = std::make_unique<Detail>();
    Detail& d = *made->detail_;
    d.mesh = dtAllocNavMesh();
    if (!d.mesh || dtStatusFailed(d.mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
      dtFree(data);
      return Fail("navmesh init");
    }
    d.query = dtAllocNavMeshQuery();
    if (!d.query || dtStatusFailed(d.query->init(d.mesh, 2048))) return Fail("navmesh query");
    d.filter.setIncludeFlags(Detail::kWalkFlag);
    d.filter.setExcludeFlags(0);
    for (int i = 0; i < 3; ++i) {
      made->boundsMin_[i] = r.pmesh->bmin[i];
      made->boundsMax_[i] = r.pmesh->bmax[i];
    }
    mesh = std::move(made);
    return true;
  }
};

namespace {
bool LazyMesh::Step(double seconds) {
  std::lock_guard<std::mutex> hold(lock);
  if (built) return true;
  const auto start = std::chrono::steady_clock::now();
  if (!building) building = std::make_unique<NavMesh::Building>(walkable, obstacles, settings);
  while (!building->Step())
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds)
      return false;
  mesh = building->mesh;
  error = building->error;
  building.reset();
  walkable = {};
  obstacles = {};
  built = true;
  return true;
}
}  // namespace

std::shared_ptr<NavMesh> NavMesh::Build(const std::vector<NavBox>& walkable,
                                        const std::vector<NavBox>& obstacles,
                                        const NavBuildSettings& s, std::string& error) {
  Building building(walkable, obstacles, s);
  while (!building.Step()) {
  }
  if (!building.mesh) error = building.error;
  return building.mesh;
}

// Builds nothing yet. The caller must hold on to the returned handle, as the registry does not own
// the entry. Registering a key again replaces its entry, and the older one can no longer be found
// by key.
std::shared_ptr<void> NavMesh::RegisterLazy(const std::string& key, std::vector<NavBox> walkable,
                                             std::vector<NavBox> obstacles,
                                             const NavBuildSettings& settings, std::string label) {
  auto entry = std::make_shared<LazyMesh>();
  entry->walkable = std::move(walkable);
  entry->obstacles = std::move(obstacles);
  entry->settings = settings;
  entry->label = std::move(label);
  Registry()[key] = entry;
  return entry;
}

// May take as long as a full build, or wait for the background one, the first time a key is asked
// for. Gives null for an unknown key, a released entry or a failed build.
std::shared_ptr<NavMesh> NavMesh::Find(const std::string& key) {
  auto it = Registry().find(key);
  if (it == Registry().end()) return nullptr;
  std::shared_ptr<LazyMesh> entry = it->second.lock();
  return entry ? entry->Get() : nullptr;
}

void NavMesh::BuildAllInBackground() {
  std::vector<std::shared_ptr<LazyMesh>> pending;
  for (auto& [key, weak] : Registry())
    if (std::shared_ptr<LazyMesh> entry = weak.lock(); entry && !entry->built)
      pending.push_back(std::move(entry));
  if (pending.empty()) return;
#if defined(__EMSCRIPTEN__)
  // No threads: a few of Recast's steps at a time, in the time frames leave over.
  for (auto& entry : pending)
    IdleWork::Post(&Registry(), [entry](double seconds) { return entry->Step(seconds); });
#else
  if (BackgroundBuild().valid()) BackgroundBuild().wait();
  BackgroundBuild() = std::async(std::launch::async, [pending = std::move(pending)] {
    for (const auto& entry : pending) entry->Build();
  });
#endif
}

void NavMesh::WaitForBackgroundBuild() {
#if defined(__EMSCRIPTEN__)
  IdleWork::Finish(&Registry());
#else
  if (BackgroundBuild().valid()) BackgroundBuild().wait();
#endif
}

// True after a failed build too: it tells that Find will not have to build, not that there is a
// mesh.
bool NavMesh::IsBuilt(const std::string& key) {
  auto it = Registry().find(key);
  if (it == Registry().end()) return false;
  std::shared_ptr<LazyMesh> entry = it->second.lock();
  return entry && entry->built;
}

// Leaves out and overPolygon untouched when it returns false. Success is judged by ref, which
// stays 0 when no polygon is in reach.
bool NavMesh::Nearest(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3& out,
                      bool* overPolygon) const {
  dtPolyRef ref = 0;
  float pt[3];
  bool over = false;
  detail_->query->findNearestPoly(&p.x, &halfExtents.x, &detail_->filter, &ref, pt, &over);
  if (!ref) return false;
  // Detour picks candidates by their bounding boxes, so the closest point may be farther off than
  // asked: with a half extent of 1, a point 1.5 away in x is refused.
  for (int i = 0; i < 3; ++i)
    if (std::fabs(pt[i] - p[i]) > halfExtents[i]) return false;  // bounds met, point outside
  out = {pt[0], pt[1], pt[2]};
  if (overPolygon) *overPolygon = over;
  return true;
}

int NavMesh::polygonCount() const {
  const dtNavMesh* m = detail_->mesh;
  int n = 0;
  // Unused tile slots have no header and are skipped.
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

}  // namespace lc
