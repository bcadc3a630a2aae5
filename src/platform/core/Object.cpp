/*
 * Gives each object a slot and a generation when it is constructed and takes the slot back when it
 * is destroyed. Find returns the object only while the slot still holds the generation in the id,
 * so slots can be reused freely.
 */
#include "platform/core/Object.h"

namespace lc {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 0;
};

struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a zero id means none
  std::vector<uint32_t> freeList;
  uint32_t nextGeneration = 1;
  uint64_t churn = 0;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Object::Object() {
  SlotTable& t = Table();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  id_ = {index, t.nextGeneration++};
  ++t.churn;
  t.slots[index] = {this, id_.generation};
}

Object::~Object() {
  SlotTable& t = Table();
  // Resets the generation to 0, so old ids stop matching even before the slot is reused.
  t.slots[id_.index] = {};
  t.freeList.push_back(id_.index);
  ++t.churn;
}

uint64_t Object::Churn() { return Table().churn; }

Object* Object::Find(ObjectId id) {
  if (id.generation == 0) return nullptr;
  const SlotTable& t = Table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace lc
