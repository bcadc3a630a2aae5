// CatTarget: the player's cat as the things it meets act on it: the pick-ups it eats (hunger,
// power, the debuffs and boosts, the chicken), the river's biters and the animals and wood it
// rides. The cat's own class plays it, so a pick-up, an alligator or a car is written against
// what it does to the cat, not against the cat's movement, skins or deaths.
#pragma once

#include "roles/RunCat.h"

class Biter;
class Ji;

class CatTarget : public RunCat {
 public:
  // What the pick-ups do.
  virtual void ReduceHungry(float reduce) = 0;
  virtual void AddPower(float addtion) = 0;
  virtual void AddExtraPower(float addtion) = 0;
  /// Ends confusion and the poop's slowness.
  virtual void ClearAllDebuff() = 0;
  virtual void EatLvDou() = 0;
  virtual void Rise() = 0;
  /// Starts a dash along the cat's forward axis, or re-arms a running one.
  virtual void Dash() = 0;
  virtual void GetInShit() = 0;
  virtual void GetInConfuse() = 0;

  // The chicken it carries.
  virtual bool HaveJi() const = 0;
  virtual void GetJi(Ji& ji) = 0;
  virtual void DropJi() = 0;
  /// The carried chicken; nullptr if none.
  virtual Ji* CarriedJi() const = 0;
  /// The chicken is taken from it (a biter's mouth has it now): it carries none.
  virtual void LoseJi() = 0;

  // Biters and rides.
  virtual bool IsInDash() const = 0;
  /// By an alligator, or by a hippo when the biter is tagged "HeMa".
  virtual void BeBiteByAlligator(Biter& alligator) = 0;
  /// It rides an animal or a piece of wood.
  virtual bool IsRiding() const = 0;
  virtual void LeaveHose() = 0;
};
