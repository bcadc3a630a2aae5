// BuildingBase: an object of a ground area the cat can bump into and set off. The cat's
// collision with a volume tagged "Building" calls BeKnock on the BuildingBase among its
// parents; trash cans throw pick-ups, electric boxes ignore it. A building is in play from its
// Born (each enabling) to its disabling.
#pragma once

#include "roles/CatContacts.h"

class BuildingBase : public Knockable {
 public:
  bool isActive = false;  ///< in play

  /// In play again; subclasses call it when their object is enabled.
  virtual void Born();
  /// Bumped by the cat; nothing happens in the base.
  void BeKnock() override;
  /// Gives the building's object back to the pools.
  virtual void Berecyle();

  void OnDisable() override;
};
