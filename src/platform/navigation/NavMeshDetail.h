// NavMesh::Detail: the Detour objects behind a NavMesh. Engine-internal (navigation sources
// only): it includes Detour, which game code never sees.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/navigation/NavMesh.h"

namespace lc {

struct NavMesh::Detail {
  static constexpr unsigned short kWalkFlag = 1;
  /// The flag a zone's polygons carry besides kWalkFlag (zones 1..kNavZones).
  static constexpr unsigned short ZoneFlag(int zone) {
    return static_cast<unsigned short>(1u << zone);
  }
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;  // one per mesh: the game runs on one thread
  dtQueryFilter filter;             // every walkable polygon, zones included
  ~Detail();
};

}  // namespace lc
