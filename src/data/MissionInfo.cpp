/*
 * Makes daily missions from the mission table and carries a day's list to JSON text and back. A
 * mission gets its kind, target and creation stamp at construction; reading a record goes through
 * the same constructor, then lays the stored progress and stamp over it. Kinds travel as their
 * member names, so ToJson and FromJson both depend on the names in the mission table. MissionDay
 * gives the day key stored with a list.
 */
#include "data/MissionInfo.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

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

// Steps back through calendar days rather than by lowering the day number, so month and year ends
// come out right: 2024-03-01 02:30 gives "2024-02-29", while 04:00 the same morning gives
// "2024-03-01".
std::string MissionDay(const lc::DateTime& t) {
  using namespace std::chrono;
  sys_days date{year{t.year} / month{unsigned(t.month)} / day{unsigned(t.day)}};
  if (t.hour < 4) date -= days{1};  // the list changes at 04:00
  const year_month_day d{date};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(d.year()), unsigned(d.month()),
                unsigned(d.day()));
  return buf;
}

std::string DailyMissionRecord::ToJson() const {
  nlohmann::ordered_json j;
  j["day"] = day;
  j["active"] = active;
  j["missions"] = nlohmann::ordered_json::array();
  for (const MissionInfo& m : missions)
    j["missions"].push_back({{"type", GetMissionTypeInfo(m.missionType).memberName},
                             {"process", m.process},
                             {"UUID", m.UUID}});
  j["progress"] = nlohmann::ordered_json::object();
  for (const auto& [type, count] : progress)
    if (type != MissionType::None) j["progress"][GetMissionTypeInfo(type).memberName] = count;
  return j.dump(2);
}

namespace {
// Linear search by table name; `out` is left alone when no kind matches.
bool KindByName(const std::string& name, MissionType& out) {
  for (int k = kFirstMissionType; k <= kLastMissionType; ++k)
    if (GetMissionTypeInfo(static_cast<MissionType>(k)).memberName == name) {
      out = static_cast<MissionType>(k);
      return true;
    }
  return false;
}
bool FiniteNumber(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }
}  // namespace

bool DailyMissionRecord::FromJson(const std::string& text, DailyMissionRecord& out,
                                  std::string& error) {
  // With exceptions turned off, a syntax error yields a discarded value, which is not an object
  // either, so both cases end in the same message.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return error = "not a JSON object", false;
  // Filled aside and moved to `out` only at the end, so a refused text leaves the caller's record
  // unchanged.
  DailyMissionRecord r;
  if (!j.contains("day") || !j["day"].is_string()) return error = "day: expected a string", false;
  r.day = j["day"].get<std::string>();
  if (!j.contains("missions") || !j["missions"].is_array())
    return error = "missions: expected a list", false;
  for (size_t i = 0; i < j["missions"].size(); ++i) {
    const nlohmann::json& m = j["missions"][i];
    const std::string at = "missions[" + std::to_string(i) + "]";
    MissionType type = MissionType::None;
    if (!m.is_object() || !m.contains("type") || !m["type"].is_string() ||
        !KindByName(m["type"].get<std::string>(), type))
      return error = at + ".type: expected a mission kind", false;
    // Sets the target from the table and stamps the current time; the stamp stays unless the file
    // holds a string UUID. A missing "process" leaves 0.
    MissionInfo mission(type);
    if (m.contains("process")) {
      if (!FiniteNumber(m["process"])) return error = at + ".process: expected a number", false;
      mission.process = m["process"].get<float>();
    }
    if (m.contains("UUID") && m["UUID"].is_string()) mission.UUID = m["UUID"].get<std::string>();
    r.missions.push_back(std::move(mission));
  }
  // Without the key, active stays -1. With five missions, 4 is accepted and 5 refused.
  if (j.contains("active")) {
    if (!j["active"].is_number_integer()) return error = "active: expected a whole number", false;
    r.active = j["active"].get<int>();
    if (r.active < -1 || r.active >= static_cast<int>(r.missions.size()))
      return error = "active: out of range", false;
  }
  if (j.contains("progress")) {
    if (!j["progress"].is_object()) return error = "progress: expected an object", false;
    for (const auto& [name, count] : j["progress"].items()) {
      MissionType type = MissionType::None;
      // One unknown name refuses the whole record, not just its count.
      if (!KindByName(name, type)) return error = "progress." + name + ": unknown kind", false;
      if (!FiniteNumber(count)) return error = "progress." + name + ": expected a number", false;
      r.progress[type] = count.get<float>();
    }
  }
  out = std::move(r);
  return true;
}

std::string FormatNoDecimals(float value) {
  return std::to_string(std::llround(static_cast<double>(value)));
}

// The + 1 brings the last kind into the draw.
MissionInfo::MissionInfo()
    : MissionInfo(
          static_cast<MissionType>(lc::Random::Range(kFirstMissionType, kLastMissionType + 1))) {}

// The stamp counts whole seconds, so missions made within the same second share a UUID.
MissionInfo::MissionInfo(MissionType type)
    : UUID(Stamp(lc::Clock::Now())), missionType(type), target(GetMissionTypeInfo(type).target) {}

// Draws afresh on each call, so two calls can differ; the Reward field plays no part.
float MissionInfo::GetReward() const { return Tools::GetNormalFloatRandom(40, 60); }

std::string MissionInfo::GetDescription() const {
  const std::string& label = GetMissionTypeInfo(missionType).descriptionLabel;
  ResControl* res = ResControl::instance.Get();
  // Without a ResControl the label key itself serves as the text.
  std::string text = res ? res->GetStringByLabel(label) : label;
  if (missionType == MissionType::开始一把新游戏) return text;
  const std::string number = FormatNoDecimals(target);
  // Replaces each {0} and resumes after the inserted digits: with target 1500 and a {0} at index
  // 4, the search goes on from 8.
  for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at))
    text.replace(at, 3, number), at += number.size();
  return text;
}
