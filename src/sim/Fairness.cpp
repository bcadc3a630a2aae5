/*
 * Drives the run controller's lane stream block by block and measures the laid lanes against
 * rules. A caller makes the checker on a loaded run, adds rules if it wants, calls CheckSeed once
 * per seed with the same Report so that the counts add up, and passes that Report to Format. The
 * controller's own fields, such as playScore, CurrentBoradDistance and lines, are the shared
 * state: CheckSeed overwrites them as it goes and recycles a block's lanes once they are judged.
 */
#include "sim/Fairness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "lanes/LineBase.h"
#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "run/RoundControl.h"

namespace {

std::string Fixed(float v, int digits = 2) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, double(v));
  return buf;
}

// The block kind as the report groups it: every grass template is "Grass".
std::string BlockKind(const std::string& lastmap) {
  // rfind from position 0 is a prefix test: "GrassLine3" becomes "Grass", while "CarLine" stays as
  // it is.
  return lastmap.rfind("GrassLine", 0) == 0 ? "Grass" : lastmap;
}

}  // namespace

FairnessChecker::FairnessChecker(RoundControl& rc, FairnessCat cat) : rc_(rc), cat_(cat) {
  // The checker lays the stream itself; the run's own distance task must not.
  rc_.isActive = false;
  // Starts at the far edge of the sixth lane when there is one, its z plus Width: z 5 and Width 1
  // give 6. Otherwise the stream's current end serves.
  startDistance_ = rc_.lines.size() >= 6 && rc_.lines[5].Get()
                       ? rc_.lines[5]->transform().position().z + float(rc_.lines[5]->Width)
                       : rc_.CurrentBoradDistance;
}

void FairnessChecker::AddRule(FairnessRule rule) {
  for (FairnessRule& r : rules_)
    if (r.kind == rule.kind) {
      r = std::move(rule);
      return;
    }
  rules_.push_back(std::move(rule));
}

void FairnessChecker::ClearStream() {
  // Copies the pointers first, so the walk over rc_.lines is over before Reycle runs and cannot be
  // upset if that changes the list.
  std::vector<LineBase*> lanes;
  for (const lc::Ref<LineBase>& ref : rc_.lines)
    if (LineBase* l = ref.Get()) lanes.push_back(l);
  for (LineBase* l : lanes) l->Reycle();
  rc_.lines.clear();
}

void FairnessChecker::CheckSeed(uint64_t seed, float distance, Report& report) {
  ClearStream();
  // Seeded after the clearing, so random draws made there cannot shift this seed's stream. The
  // fields below are reset so that an earlier seed leaves no trace in it.
  lc::Random::InitState(seed);
  rc_.CurrentBoradDistance = startDistance_;
  rc_.GrassNum = 6;
  rc_.lastmap.clear();
  report.seeds += 1;
  for (int block = 0; rc_.CurrentBoradDistance < startDistance_ + distance; ++block) {
    // The tier in force when the cat is near enough for this block to be laid.
    rc_.playScore = std::max(0.0f, rc_.CurrentBoradDistance - float(rc_.PrePosNum) - 5);
    rc_.FreshDifficultInfo();
    const float before = rc_.CurrentBoradDistance;
    size_t first = rc_.lines.size();
    rc_.AddMap();
    if (rc_.CurrentBoradDistance <= before) break;  // nothing could be laid
    const std::string blockKind = BlockKind(rc_.lastmap);
    report.blocks += 1;
    report.blocksByKind[blockKind] += 1;
    block_.resize(rc_.lines.size() - first);
    for (size_t i = first; i < rc_.lines.size(); ++i) {
      LineBase* lane = rc_.lines[i].Get();
      LaneDescription& d = block_[i - first];
      if (!lane) {
        d.Clear();
        continue;
      }
      // The tier in force while the cat crosses this lane.
      const float z = lane->transform().position().z;
      // The max keeps the score from falling within a block: a lane at z 30 with Width 2 asks for
      // 27, but a higher score already reached stays.
      rc_.playScore = std::max(rc_.playScore, z + float(lane->Width) - 5);
      rc_.FreshDifficultInfo();
      lane->Describe(d);
      const std::span<const LaneDescription> before(block_.data(), i - first);
      // A rule given to the checker takes the place of the kind's own.
      const FairnessRule* given = nullptr;
      bool replaced = false;
      for (const FairnessRule& r : rules_) {
        if (r.kind != d.kind) continue;
        replaced = true;
        if (r.Applies(d)) given = &r;
      }
      // A given rule that does not apply leaves the lane unchecked, with no fall back on the
      // kind's own judge. Such lanes are counted under the object's name, not the kind.
      if (!given && (replaced || !d.judge)) {
        report.lanes["unchecked " + lane->gameObject().name()].lanes += 1;
        continue;
      }
      const std::string kind = given ? given->kind : d.kind;
      FairnessVerdict v = given ? given->Judge(d, before, cat_) : d.judge(d, before, cat_);
      KindStats& stats = report.lanes[kind];
      stats.lanes += 1;
      stats.worst = std::min(stats.worst, v.slack);
      // A slack of exactly 0 still passes.
      if (v.slack < 0) {
        stats.unfair += 1;
        report.unfair.push_back({seed, block, kind, blockKind, z, std::move(v)});
      }
    }
    ClearStream();
  }
  // The lanes' own tasks end when they next look and find their lane gone: one frame.
  lc::Engine::Get().Frame(1.0f / 60.0f);
}

std::string FairnessChecker::Format(const Report& r, size_t limit) {
  std::string out = std::to_string(r.seeds) + " seeds, " + std::to_string(r.blocks) + " blocks:";
  for (const auto& [kind, n] : r.blocksByKind) out += " " + kind + " " + std::to_string(n);
  out += "\nlane kind                    lanes     unfair  worst slack\n";
  for (const auto& [kind, s] : r.lanes) {
    char line[160];
    // The worst slack starts at 1e9, so a row that was never judged is still above 1e8 and shows
    // "-".
    std::snprintf(line, sizeof line, "%-26s %7ld %10ld  %s\n", kind.c_str(), s.lanes, s.unfair,
                  s.worst < 1e8f ? Fixed(s.worst).c_str() : "-");
    out += line;
  }
  for (size_t i = 0; i < r.unfair.size() && i < limit; ++i) {
    const Finding& f = r.unfair[i];
    out += "unfair: seed " + std::to_string(f.seed) + " block " + std::to_string(f.block) + " (" +
           f.blockKind + ") " + f.kind + " at z " + Fixed(f.z, 0) + ": " + f.verdict.why +
           " (short by " + Fixed(-f.verdict.slack) + ")\n";
  }
  if (r.unfair.size() > limit)
    out += "... and " + std::to_string(r.unfair.size() - limit) + " more\n";
  return out;
}
