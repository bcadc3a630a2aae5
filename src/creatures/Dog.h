// Dog: a dog hunting the cat on a ground area. The run spawns it at the area's spawn point;
// while the cat is within its alert range it runs at it over the area's navigation mesh, round
// the obstacles, barking every few seconds, and bites it to death through its bite volume
// (the cat reacts to "DogBite"). A cat carrying the chicken loses the chicken instead, which the
// dog eats for 3 s. It follows the cat onto the roads its map opens to it (and cars may hit it
// there); a cat beyond its reach it awaits inside its own map. The cat's hiss stops it for a
// moment. Cars ("CarKnock"), electric boxes
// ("ShockArea"), a fall off the world, the cat-tree blast and the recycling of its lane kill
// it; a dead dog lies still for a moment, then leaves the run's dog list and goes back to its
// pool.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Task.h"
#include "roles/RunDog.h"

class AudioBoy;
class Ji;
namespace lc {
class Animator;
class Collider;
class NavMeshAgent;
}  // namespace lc

class Dog : public RunDog {
 public:
  Dog();

  lc::Ref<AudioBoy> AB;             ///< the player of the latest bark
  lc::Ref<lc::Animator> anima;      ///< first state machine on the dog or its children
  float MoveSpeed = 4.5f;           ///< the agent's speed, m/s (template)
  float AlertRange = 9;             ///< radius within which the dog notices the cat, m (template)
  bool isActive = false;            ///< alive and hunting
  bool isBarking = false;           ///< the bark loop is meant to run
  lc::Ref<lc::NavMeshAgent> nav;    ///< first path-finding agent on the dog or its children
  lc::CancellationTokenSource cts;  ///< one per life; cancelled by death or destruction
  std::vector<std::string> barkList{"狗叫1", "狗叫2", "狗叫3"};
  std::string bark;                  ///< this life's bark clip
  glm::vec3 target{0.0f};            ///< where the cat was when last noticed
  lc::Ref<lc::GameObject> dispelPs;  ///< the repel effect (template child)
  float dispelTimer = 0;             ///< seconds of repel left; 0 when not repelled
  lc::Ref<::Ji> ji;                  ///< the chicken being eaten
  /// Shown while the dog runs at the cat, so a player sees which dogs hunt (template, optional).
  lc::Ref<lc::GameObject> AlertMark;

  bool IsActive() const override { return isActive; }
  /// Turns the dog back to no rotation.
  void ResetTrasnform() override;
  /// Starts a life where the dog stands: hunting at once, barking from 500 ms on.
  void Active() override;
  /// True unless the dog holds a chicken or is repelled.
  bool CanBite() const override;
  /// Holds the dead cat and stops for good.
  void CatchCat(CatControl& cat) override;
  /// Takes the cat's chicken and eats it for 3 s.
  void CatachJi(CatControl& cat) override;
  /// The cat's hiss: silent and still for 2 s, or 1.5 s left when already repelled.
  void GetDispel() override;

  void DeadByCar();
  void DeadByElectricShock();
  void DeadNormal();
  void DeadByBoom() override;
  /// Stops everything; the dog goes back to its pool after `delayRecyle` seconds (at once for 0).
  void Dead(float delayRecyle) override;

  /// "hunting", "chasing", "repelled", "eating", "holding" (the dead cat), "dead" or "pooled".
  const char* State() const;

  lc::Task Bark();
  void stopBarking();
  lc::Task DelayActive();
  lc::Task DispelTask(float time);
  lc::Task EatJi(float time);
  lc::Task Boom();
  lc::Task DeadDelay(float time);

  /// Creation step: finds the state machine and the agent.
  void Awake() override;
  /// The chase, and the fall test.
  void FixedUpdate() override;
  void OnTriggerEnter(lc::Collider& other) override;
  /// The tags its trigger hooks read.
  static constexpr lc::TriggerTags<Dog, 2> kTriggerTags{{"CarKnock", "ShockArea"}};
  void OnDestroy() override;

 private:
  /// Where beside the cat this dog heads, from `here`: its own side of the pack.
  glm::vec3 Flank(const glm::vec3& here) const;
  /// The point of the dog's own map nearest `goal`: where it waits for a cat it cannot reach.
  glm::vec3 Home(lc::NavMeshAgent& agent, const glm::vec3& goal) const;
  /// Sets "Move" and shows the alert mark.
  void SetMoving(bool moving);
  /// The latest bark's player while it is still ours (not given back and handed to another).
  AudioBoy* OwnBark() const;
  void StopBarkPlayer();
  /// One of `clips` played at the dog's position.
  void PlaceSound(const std::vector<std::string>& clips) const;
  /// `name` from the pools, put at the dog and activated.
  void Effect(const char* name) const;

  /// Deactivated, out of the run's list and back in the pools.
  void GiveBack();
  /// Takes the bite volume out of the world and back, so a cat standing in the mouth of a dog
  /// that could not bite (eating, repelled) is touched anew now that it can.
  void RefreshBite();

  int life_ = 0;      // bumped by each life and each death, so a stale countdown gives nothing back
  int barkLoop_ = 0;  // the bark loop that may run; an older one ends at its next wake
  int flank_ = 0;     // -1, 0 or 1: the side of the line to the cat this dog keeps to
  bool moving_ = false;
  bool pooled_ = false;         // given back: a late death or countdown must not give it back again
  bool holding_ = false;        // holds the dead cat
  bool exploding_ = false;      // blown away, waiting to burst
  bool silenced_ = false;       // barking was stopped (hiss, chicken) and has not restarted
  uint32_t catMask_ = 0;        // the layer "CatTriggerBox"
  lc::Ref<lc::Collider> bite_;  // the volume tagged "DogBite"
  std::vector<std::string> barkPlay_;  // {bark}, kept so a bark builds no list
  std::vector<lc::RaycastHit> hits_;   // the alert sweep's buffer, reused every step
};
