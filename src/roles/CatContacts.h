// CatContacts: the other parties of the cat's contacts, as the cat sees them. A `Biter` has a
// mouth the dead cat's body (or a chicken) is attached to: alligators and hippos are biters;
// a `CatHunter` (the dog) can also refuse to bite, take the carried chicken, hold the dead cat
// and be repelled by the hiss; a `Knockable` is a building the cat bumps into. The classes of
// those parties derive from these, so the cat is written against what it needs of them.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

class CatControl;

class Biter : public lc::Component {
 public:
  lc::Ref<lc::Transform> MousePos;  ///< point in the mouth (template)
};

class CatHunter : public Biter {
 public:
  /// False while the hunter holds a chicken or is being repelled.
  virtual bool CanBite() const = 0;
  /// Takes the cat's chicken and bites it instead of the cat.
  virtual void CatachJi(CatControl& cat) = 0;
  /// Holds the dead cat and stops.
  virtual void CatchCat(CatControl& cat) = 0;
  /// Repelled by the hiss.
  virtual void GetDispel() = 0;
};

class Knockable : public lc::Component {
 public:
  /// The cat bumped into it.
  virtual void BeKnock() = 0;
};
