/*
 * Builds a mission from its kind's table entry and renders its description in the current
 * language. The default constructor draws a kind and delegates to the other one, which takes the
 * target that GetDescription later prints.
 */
#include "data/MissionInfo.h"

#include <cmath>
#include <cstdio>

#include "common/Tools.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "resources/ResControl.h"

namespace {
std::string Stamp(const lc::DateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}
}  // namespace

std::string FormatNoDecimals(float value) {
  return std::to_string(std::llround(static_cast<double>(value)));
}

MissionInfo::MissionInfo()
    : MissionInfo(
          static_cast<MissionType>(lc::Random::Range(kFirstMissionType, kLastMissionType + 1))) {}

MissionInfo::MissionInfo(MissionType type)
    : UUID(Stamp(lc::Clock::Now())), missionType(type), target(GetMissionTypeInfo(type).target) {}

float MissionInfo::GetReward() const { return Tools::GetNormalFloatRandom(40, 60); }

std::string MissionInfo::GetDescription() const {
  const std::string& label = GetMissionTypeInfo(missionType).descriptionLabel;
  ResControl* res = ResControl::instance.Get();
  std::string text = res ? res->GetStringByLabel(label) : label;
  if (missionType == MissionType::开始一把新游戏) return text;
  const std::string number = FormatNoDecimals(target);
  // The search resumes after the inserted number, so replaced text is not scanned again; a target
  // of 1500 turns "{0}/{0}" into "1500/1500".
  for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at))
    text.replace(at, 3, number), at += number.size();
  return text;
}
