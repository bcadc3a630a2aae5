#include "resources/PoolWarmUp.h"

#include "data/InfoMgr.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/animation/TweenSystem.h"
#include "platform/app/Engine.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "resources/ResControl.h"

void from_json(const lc::json& j, PoolReserve& r) {
  r.name = j.at("name").get<std::string>();
  r.count = j.at("count").get<int>();
}

namespace {
// Takes the whole count out before giving any back: what the pool already holds comes out
// first, and new copies make up the rest.
void TopUp(ResControl& res, const std::string& name, int count,
           std::vector<lc::GameObject*>& made) {
  made.clear();
  for (int i = 0; i < count; ++i)
    if (lc::GameObject* o = res.GetObjByName(name)) made.push_back(o);
  for (lc::GameObject* o : made) res.Reycle(*o);
}
}  // namespace

void PoolWarmUp::Awake() {
  ResControl* res = ResControl::instance.Get();
  if (!res) return;
  // Copies drawn for the pools are not part of the run: the run draws what it would without them.
  const uint64_t random = lc::Random::Save();
  std::vector<lc::GameObject*> made;
  for (const PoolReserve& r : reserve) TopUp(*res, r.name, r.count, made);
  // The dogs' pool is that of the skin the run will ask for (an unknown skin is the run's
  // business: it logs it and falls back on its own).
  InfoMgr* info = InfoMgr::instance.Get();
  const std::string skin = info && info->SaveInfo ? info->GetCurrentDogSkinID() : std::string();
  if (dogs > 0 && res->dic_template.count(skin)) TopUp(*res, skin, dogs, made);
  lc::Random::Restore(random);
  // The tweens' service is made on first use, which in a run may be any moment (the cat's rise).
  lc::Engine::Get().System<lc::TweenSystem>();

  size_t objects = res->activeObjectList.size();
  for (const auto& [name, list] : res->pools) objects += list.size();
  res->activeObjectList.reserve(objects);
  std::vector<lc::Collider*> volumes;
  lc::World::Get().FindObjectsOfType<lc::Collider>(volumes, true);
  std::vector<lc::Rigidbody*> bodies;
  lc::World::Get().FindObjectsOfType<lc::Rigidbody>(bodies, true);
  lc::PhysicsSystem::Get().Reserve(volumes.size(), bodies.size());
  std::vector<lc::Animator*> animators;
  lc::World::Get().FindObjectsOfType<lc::Animator>(animators, true);
  lc::Engine::Get().System<lc::AnimatorSystem>().Reserve(animators.size());
  std::vector<lc::MeshRenderer*> meshes;
  lc::World::Get().FindObjectsOfType<lc::MeshRenderer>(meshes, true);
  std::vector<lc::ParticleSystem*> effects;
  lc::World::Get().FindObjectsOfType<lc::ParticleSystem>(effects, true);
  lc::Engine::Get().System<lc::RenderSystem>().Reserve(meshes.size(), effects.size());
  std::vector<lc::NavMeshSurface*> surfaces;
  lc::World::Get().FindObjectsOfType<lc::NavMeshSurface>(surfaces, true);
  lc::NavigationSystem::Get().Reserve(surfaces.size());
}

LC_REGISTER_COMPONENT(PoolWarmUp, "PoolWarmUp",
                      .Field("reserve", &PoolWarmUp::reserve)
                          .Field("dogs", &PoolWarmUp::dogs))
