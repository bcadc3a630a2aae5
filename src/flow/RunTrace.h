// RunTrace: the play scene's part of the simulator's per-frame trace. While a run exists it
// adds `run` (score, tier, money, the cat's position, life, power and hunger), the lanes laid
// and recycled since the last frame (found by comparing the run's lane list with the last one),
// `picked`, the item kinds the cat collected this frame, `dogs` (each dog of the run's list: name,
// position and what it is doing), and `death`, the reason key, in the frame the cat dies.
// Outside tools read the economy and the stream from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ItemType.h"
#include "platform/core/Component.h"
#include "platform/core/Json.h"

class RunTrace : public lc::Component {
 public:
  /// The tracer of the current play scene.
  static lc::Ref<RunTrace> current;

  void Awake() override;
  /// Remembers a death for the next trace line.
  void NoteDeath(const std::string& reason) { death_ = lastDeath_ = reason; }
  /// The reason key of this run's death; empty while the cat lives.
  const std::string& lastDeath() const { return lastDeath_; }
  /// Remembers an item the cat collected, for this frame's line; nothing without a play scene.
  static void NotePicked(ItemType type);
  /// Fills this frame's sections; does nothing when no run exists.
  void Write(lc::ordered_json& frame);

 private:
  struct Lane {
    lc::ObjectId id;
    std::string name;
    float z = 0;
  };
  std::vector<Lane> last_;
  std::vector<Lane> now_;
  std::string death_;
  std::string lastDeath_;
  // This frame's picks only: a game that writes no trace never piles them up.
  std::vector<ItemType> picked_;
  int64_t pickedFrame_ = -1;
};
