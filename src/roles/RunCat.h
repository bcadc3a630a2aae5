// RunCat: the player's cat as the run and its lanes read it: where it is (its transform),
// whether it lives, and the revival at the start of a run. The cat's own class derives from
// it, so the run controller, the lanes' recycling watches and the cars' look-ahead find the cat
// without knowing its movement, power or skins.
#pragma once

#include <string>

#include "platform/core/Component.h"

class RunCat : public lc::Component {
 public:
  /// The cat lives; cleared by its death.
  bool isAlive = false;
  /// The death screen's caption (a label key) when it tells more than the death's own key, as
  /// the rapids do of a drowning; empty otherwise. Cleared by Born.
  std::string deathScreenLabel;

  /// Resets and revives the cat for a new run.
  virtual void Born() = 0;
};

/// The cat that owns `object`: the first RunCat on it or among its parents; nullptr if none.
inline RunCat* FindCatInParents(const lc::GameObject& object) {
  return object.GetComponentInParent<RunCat>();
}
