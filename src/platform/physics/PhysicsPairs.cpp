// Pairs and events: which broadphase pairs are kept at all, which trigger pairs truly touch
// after a step and which solid pairs met, the enter/stay/exit and collision events these make,
// and their dispatch to the components after the step (in a fixed order, so callbacks may
// destroy things safely).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"

namespace lc {

using namespace physics;

namespace {

constexpr float kTriggerSlop = 1e-5f;  // metres of penetration before a trigger pair touches

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  Side a = SideOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  Side b = SideOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  if (!a.vol && !a.isBody) return false;
  if (!b.vol && !b.isBody) return false;
  if (a.body && a.body == b.body) return false;
  bool trigger = (a.vol && a.vol->trigger) || (b.vol && b.vol->trigger);
  if (!trigger) {
    bool dynamic = (a.isBody && !a.body->kinematic) || (b.isBody && !b.body->kinematic);
    if (!dynamic) return false;
  }
  return Meet(a, b);
}

// Whether any volume of one side has a layer that meets one of the other's: a body's parts
// carry their own layers (a pick-up's body never meets the barrier behind the cat, say).
bool PairFilter::Meet(const Side& a, const Side& b) {
  if (a.vol && b.vol) return Layers::Collide(a.vol->layer, b.vol->layer);
  if (a.vol) return Meet(b, a);
  const std::vector<VolRec*>& parts = a.body->parts;
  for (const VolRec* p : parts) {
    if (b.vol) {
      if (Layers::Collide(p->layer, b.vol->layer)) return true;
      continue;
    }
    for (const VolRec* q : b.body->parts)
      if (Layers::Collide(p->layer, q->layer)) return true;
  }
  return false;
}

void physics::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info) {
  Side a = SideOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
  Side b = SideOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
  if ((a.vol && a.vol->trigger) || (b.vol && b.vol->trigger)) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool physics::ChildPairCallback(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<VolRec*>(s0->getUserPointer());
  auto* b = static_cast<VolRec*>(s1->getUserPointer());
  if (!a || !b) return true;
  if (a->trigger || b->trigger) return false;
  return Layers::Collide(a->layer, b->layer);
}

void PhysicsWorld::EndPairs(VolRec& v) {
  auto ends = [&v](const PairEntry& e) { return e.a == &v || e.b == &v; };
  for (const PairEntry& e : trigPrev)
    if (ends(e)) QueueEvent(PendingEvent::Exit, e);
  trigPrev.erase(std::remove_if(trigPrev.begin(), trigPrev.end(), ends), trigPrev.end());
  colPrev.erase(std::remove_if(colPrev.begin(), colPrev.end(), ends), colPrev.end());
}

inline bool PhysicsWorld::TriggerPairApplies(const VolRec* va, const VolRec* vb) {
  if (!va->trigger && !vb->trigger) return false;
  if (va->body && va->body == vb->body) return false;
  return Layers::Collide(va->layer, vb->layer) && (Reads(*va, *vb) || Reads(*vb, *va));
}

// Whether a trigger hook that `v`'s contacts reach (as Deliver sends them: its object's and
// its body's) reacts to `other`: a pair no rule of either side reads is not tested at all.
// Which components an object has is read each time, so one added later is heard from then.
inline bool PhysicsWorld::Reads(const VolRec& v, const VolRec& other) {
  const std::string& tag = other.collider->gameObject().tag();
  const GameObject& self = v.collider->gameObject();
  for (const auto& c : self.components())
    if (c->ReadsTrigger(tag)) return true;
  if (v.body && &v.body->rb->gameObject() != &self)
    for (const auto& c : v.body->rb->gameObject().components())
      if (c->ReadsTrigger(tag)) return true;
  return false;
}

// Two volumes of their own that neither moved since the last step touch as they did then:
// most trigger pairs are still things beside each other (a pick-up's trigger on the ground),
// so the verdict is kept on the broadphase pair with the step it was made in.
inline void PhysicsWorld::TestStandalonePair(btBroadphasePair& pair, VolRec* va, VolRec* vb) {
  const uintptr_t last = reinterpret_cast<uintptr_t>(pair.m_internalInfo1);
  bool touching;
  if (last >> 1 == stepCount - 1 && va->movedStep != stepCount && vb->movedStep != stepCount) {
    touching = last & 1u;
  } else {
    touching = TriggerPairApplies(va, vb) && geom::Overlap(va->leaf, vb->leaf, kTriggerSlop);
  }
  pair.m_internalInfo1 = reinterpret_cast<void*>(static_cast<uintptr_t>(stepCount << 1 | touching));
  if (touching) trigCur.push_back(MakePair(va, vb));
}

void PhysicsWorld::FindTriggerPairs() {
  trigCur.clear();
  btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    Side a = SideOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
    Side b = SideOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
    bool trigger = (a.vol && a.vol->trigger) || (b.vol && b.vol->trigger);
    if (!trigger) {
      if (restingBodies > 0) WakeIfMovedNear(pairs[i], a, b);
      continue;
    }
    if (a.vol && b.vol) {
      TestStandalonePair(pairs[i], a.vol, b.vol);
      continue;
    }
    Leaves(a, leavesA);
    Leaves(b, leavesB);
    for (VolRec* va : leavesA)
      for (VolRec* vb : leavesB)
        if (TriggerPairApplies(va, vb) && geom::Overlap(va->leaf, vb->leaf, kTriggerSlop))
          trigCur.push_back(MakePair(va, vb));
  }
  std::sort(trigCur.begin(), trigCur.end(),
            [](const PairEntry& x, const PairEntry& y) { return x.key < y.key; });
  // Merge the sorted lists: new pairs enter, kept pairs stay, missing pairs exit.
  size_t i = 0, j = 0;
  while (i < trigCur.size() || j < trigPrev.size()) {
    if (j >= trigPrev.size() || (i < trigCur.size() && trigCur[i].key < trigPrev[j].key)) {
      QueueEvent(PendingEvent::Enter, trigCur[i++]);
    } else if (i >= trigCur.size() || trigPrev[j].key < trigCur[i].key) {
      QueueEvent(PendingEvent::Exit, trigPrev[j++]);
    } else {
      QueueEvent(PendingEvent::Stay, trigCur[i++]);
      ++j;
    }
  }
  trigPrev.swap(trigCur);
}

inline VolRec* PhysicsWorld::VolumeOf(const btCollisionObject* o, int index) {
  Side s = SideOf(o);
  if (s.vol) return s.vol;
  if (s.isBody && index >= 0 && index < static_cast<int>(s.body->parts.size()))
    return s.body->parts[index];
  return nullptr;
}

void PhysicsWorld::FindCollisionPairs() {
  colCur.clear();
  int n = dispatcher.getNumManifolds();
  for (int m = 0; m < n; ++m) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& pt = manifold->getContactPoint(p);
      VolRec* a = VolumeOf(manifold->getBody0(), pt.m_index0);
      VolRec* b = VolumeOf(manifold->getBody1(), pt.m_index1);
      if (!a || !b || a == b) continue;
      PairEntry e = MakePair(a, b);
      e.touching = pt.getDistance() < 0;
      e.point = ToGlm(pt.getPositionWorldOnB());
      glm::vec3 normalOnB = ToGlm(pt.m_normalWorldOnB);  // from body1 toward body0
      e.normal = e.a == a ? normalOnB : -normalOnB;
      colCur.push_back(e);
    }
  }
  std::sort(colCur.begin(), colCur.end(), [](const PairEntry& x, const PairEntry& y) {
    return x.key < y.key || (x.key == y.key && x.touching > y.touching);
  });
  // One entry per pair (a penetrating point first), armed while Bullet keeps contact points.
  size_t k = 0;
  for (size_t i = 0; i < colCur.size(); ++i)
    if (k == 0 || colCur[k - 1].key != colCur[i].key) colCur[k++] = colCur[i];
  colCur.resize(k);
  size_t j = 0;
  for (PairEntry& e : colCur) {
    while (j < colPrev.size() && colPrev[j].key < e.key) ++j;
    bool wasTouching = j < colPrev.size() && colPrev[j].key == e.key && colPrev[j].touching;
    if (e.touching && !wasTouching) QueueEvent(PendingEvent::Collide, e);
    e.touching = e.touching || wasTouching;
  }
  colPrev.swap(colCur);
}

// Whether a stay of `v` would reach a component that listens for it (as Deliver sends it:
// to the volume's object and its body's).
inline bool PhysicsWorld::HearsStay(const VolRec& v) {
  const GameObject& self = v.collider->gameObject();
  for (const auto& c : self.components())
    if (c->hearsTriggerStay()) return true;
  if (v.body && &v.body->rb->gameObject() != &self)
    for (const auto& c : v.body->rb->gameObject().components())
      if (c->hearsTriggerStay()) return true;
  return false;
}

inline void PhysicsWorld::QueueEvent(PendingEvent::Type type, const PairEntry& e) {
  if (type == PendingEvent::Stay && !HearsStay(*e.a) && !HearsStay(*e.b)) return;
  PendingEvent ev;
  ev.type = type;
  ev.a = Ref<Collider>(e.a->collider);
  ev.b = Ref<Collider>(e.b->collider);
  if (e.a->body) ev.ra = Ref<Rigidbody>(e.a->body->rb);
  if (e.b->body) ev.rb = Ref<Rigidbody>(e.b->body->rb);
  if (type == PendingEvent::Collide) {
    ev.point = e.point;
    ev.normal = e.normal;
    ev.relVel = LinearVelocity(e.a) - LinearVelocity(e.b);
  }
  events.push_back(ev);
}

void PhysicsWorld::Dispatch() {
  if (dispatching) return;  // the running loop picks up what was added
  dispatching = true;
  for (size_t i = 0; i < events.size(); ++i) {
    PendingEvent ev = events[i];  // copy: callbacks may append
    Collider* a = ev.a.Get();
    Collider* b = ev.b.Get();
    if (!a || !b) continue;
    Deliver(ev, *a, ev.ra.Get(), *b, ev.rb.Get(), 1.0f);
    // The first side's callbacks may have destroyed nothing yet (destruction is deferred),
    // but re-read in case a volume was freed by an unload.
    a = ev.a.Get();
    b = ev.b.Get();
    if (!a || !b) continue;
    Deliver(ev, *b, ev.rb.Get(), *a, ev.ra.Get(), -1.0f);
  }
  events.clear();
  dispatching = false;
}

inline void PhysicsWorld::Deliver(const PendingEvent& ev, Collider& self, Rigidbody* selfBody,
                                  Collider& other, Rigidbody* otherBody, float sign) {
  GameObject* targets[2] = {&self.gameObject(), nullptr};
  if (selfBody && &selfBody->gameObject() != targets[0]) targets[1] = &selfBody->gameObject();
  Collision collision;
  if (ev.type == PendingEvent::Collide) {
    collision.collider = &other;
    collision.gameObject = &other.gameObject();
    collision.rigidbody = otherBody;
    collision.transform = otherBody ? &otherBody->transform() : &other.transform();
    collision.point = ev.point;
    collision.normal = ev.normal * sign;
    collision.relativeVelocity = ev.relVel * sign;
  }
  for (GameObject* obj : targets) {
    if (!obj || !obj->activeInHierarchy() || obj->IsDestroying()) continue;
    for (size_t i = 0; i < obj->components().size(); ++i) {
      Component* c = obj->components()[i].get();
      if (!c->enabled() || c->IsDestroying()) continue;
      switch (ev.type) {
        case PendingEvent::Enter:
          c->OnTriggerEnter(other);
          break;
        case PendingEvent::Stay:
          c->OnTriggerStay(other);
          break;
        case PendingEvent::Exit:
          c->OnTriggerExit(other);
          break;
        case PendingEvent::Collide:
          c->OnCollisionEnter(collision);
          break;
      }
      if (!obj->activeInHierarchy()) break;
    }
  }
}

}  // namespace lc
