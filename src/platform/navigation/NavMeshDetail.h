// NavMesh::Detail: the Detour objects behind a NavMesh. Engine-internal (navigation sources
// only): it includes Detour, which game code never sees.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/navigation/NavMesh.h"

namespace lc {

struct NavMesh::Detail {
  static constexpr unsigned short kWalkFlag = 1;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;  // one per mesh: the game runs on one thread
  dtQueryFilter filter;
  ~Detail();
};

}  // namespace lc
