/*
 * Builds one frame's trace from the state of other objects. Awake makes this tracer the current
 * one, and the writer registered there calls Write on whichever tracer is current at that moment.
 * Picks and deaths are pushed in through NotePicked and NoteDeath and wait for Write: picks count
 * for their own frame alone, a death until it is written. Lanes send no such notice, so Write
 * compares two snapshots of the lane list.
 */
#include "flow/RunTrace.h"

#include <algorithm>

#include "cat/CatControl.h"
#include "creatures/Dog.h"
#include "data/InfoMgr.h"
#include "lanes/LineBase.h"
#include "platform/app/Trace.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "roles/PickUpNote.h"
#include "roles/RunCat.h"
#include "run/RoundControl.h"

lc::Ref<RunTrace> RunTrace::current;

// The first pick of a new frame discards what an earlier frame left behind; later picks in that
// frame append, so two coins give two entries.
void RunTrace::NotePicked(ItemType type) {
  RunTrace* trace = current.Get();
  if (!trace) return;
  const int64_t frame = lc::Time::Get().frameCount;
  if (trace->pickedFrame_ != frame) {
    trace->picked_.clear();
    trace->pickedFrame_ = frame;
  }
  trace->picked_.push_back(type);
}

void NotePickedUp(ItemType type) { RunTrace::NotePicked(type); }

void RunTrace::Awake() {
  current = this;
  picked_.reserve(16);
  // One writer for the process; it finds the tracer of whatever play scene is loaded.
  static bool registered = false;
  if (registered) return;
  registered = true;
  lc::SetTraceWriter("run", [](lc::ordered_json& frame) {
    if (RunTrace* trace = current.Get()) trace->Write(frame);
  });
}

// Without a RoundControl it returns before touching the stored state, so a noted death waits for a
// later write that has one.
void RunTrace::Write(lc::ordered_json& frame) {
  RoundControl* rc = RoundControl::Instance.Get();
  if (!rc) return;
  lc::ordered_json run;
  run["score"] = rc->playScore;
  run["tier"] = rc->CurrentDifficult ? rc->CurrentDifficult->Title : std::string();
  InfoMgr* info = InfoMgr::instance.Get();
  run["money"] = info && info->SaveInfo ? info->GetMoney() : 0.0f;
  RunCat* runCat = rc->Cat.Get();
  if (CatControl* cat = runCat ? runCat->GetComponent<CatControl>() : nullptr) {
    glm::vec3 p = cat->transform().position();
    run["cat"] = {{"pos", {p.x, p.y, p.z}},       {"alive", cat->isAlive},
                  {"power", cat->power},          {"extraPower", cat->extraPower},
                  {"hunger", cat->currentHungry}, {"maxPower", cat->currentMaxPower}};
  }
  frame["run"] = std::move(run);

  lc::ordered_json dogs = lc::ordered_json::array();
  for (auto& ref : rc->DogList)
    if (auto* dog = dynamic_cast<Dog*>(ref.Get())) {
      glm::vec3 p = dog->transform().position();
      dogs.push_back(
          {{"name", dog->gameObject().name()}, {"pos", {p.x, p.y, p.z}}, {"state", dog->State()}});
    }
  frame["dogs"] = std::move(dogs);

  // A lane given back and laid again within one frame keeps its object: (object, z) tells.
  now_.clear();
  for (auto& ref : rc->lines)
    if (LineBase* line = ref.Get())
      now_.push_back({line->Id(), line->gameObject().name(), line->transform().position().z});
  // Both fields must match: if object 7 moves from z 10 to z 40 between two writes, it is listed
  // as recycled at 10 and laid at 40. The first write compares with an empty list and so reports
  // every lane as laid.
  auto same = [](const Lane& a, const Lane& b) { return a.id == b.id && a.z == b.z; };
  auto has = [&](const std::vector<Lane>& list, const Lane& l) {
    return std::any_of(list.begin(), list.end(), [&](const Lane& o) { return same(o, l); });
  };
  lc::ordered_json laid = lc::ordered_json::array(), recycled = lc::ordered_json::array();
  for (const Lane& l : now_)
    if (!has(last_, l)) laid.push_back({{"name", l.name}, {"z", l.z}});
  for (const Lane& l : last_)
    if (!has(now_, l)) recycled.push_back({{"name", l.name}, {"z", l.z}});
  frame["laid"] = std::move(laid);
  frame["recycled"] = std::move(recycled);
  lc::ordered_json picked = lc::ordered_json::array();
  if (pickedFrame_ == lc::Time::Get().frameCount)
    for (ItemType type : picked_) picked.push_back(ItemTypeName(type));
  picked_.clear();
  frame["picked"] = std::move(picked);
  // This frame's lanes become the baseline of the next comparison; the older list is cleared at
  // the next write.
  std::swap(last_, now_);
  if (!death_.empty()) {
    frame["death"] = death_;
    death_.clear();
  }
}

LC_REGISTER_COMPONENT(RunTrace, "RunTrace")
