// RunDog: a dog as the run controller and the lanes handle it: spawned at a ground area's
// spawn point, reused once it is idle, blown away by the cat-tree event, and killed when the
// lane it stands on is recycled. It is also the cat's hunter (bites, takes the chicken, is
// repelled by the hiss), so one component answers both; the dog's own class derives from it.
#pragma once

#include <string>

#include "roles/CatContacts.h"

class RunDog : public CatHunter {
 public:
  /// The pool the dog was handed out from. The run renames its dogs (Dog0, Dog1, ...), and a
  /// dog given back under that name would sit in a pool of its own, never handed out again:
  /// a dead dog goes back under this name instead, to be reused by a later spawn.
  std::string poolName;

  /// The dog is alive and hunting.
  virtual bool IsActive() const = 0;
  /// Puts the dog back in its starting pose before a new life.
  virtual void ResetTrasnform() = 0;
  /// Starts a new life at the dog's current place.
  virtual void Active() = 0;
  /// Blown away by the cat-tree event; dies after a short delay of its own.
  virtual void DeadByBoom() = 0;
  /// Dies; given back to its pool after `delayRecyle` seconds.
  virtual void Dead(float delayRecyle) = 0;
};
