#include "resources/PoolWarmUp.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "resources/ResControl.h"

void from_json(const lc::json& j, PoolReserve& r) {
  r.name = j.at("name").get<std::string>();
  r.count = j.at("count").get<int>();
}

void PoolWarmUp::Awake() {
  ResControl* res = ResControl::instance.Get();
  if (!res) return;
  // Copies drawn for the pools are not part of the run: the run draws what it would without them.
  const uint64_t random = lc::Random::Save();
  std::vector<lc::GameObject*> made;
  for (const PoolReserve& r : reserve) {
    made.clear();
    // Take the whole count out before giving any back: what the pool already holds comes out
    // first, and new copies make up the rest.
    for (int i = 0; i < r.count; ++i)
      if (lc::GameObject* o = res->GetObjByName(r.name)) made.push_back(o);
    for (lc::GameObject* o : made) res->Reycle(*o);
  }
  lc::Random::Restore(random);
}

LC_REGISTER_COMPONENT(PoolWarmUp, "PoolWarmUp", .Field("reserve", &PoolWarmUp::reserve))
