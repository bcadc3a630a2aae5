/*
 * Turns a calendar day into a course seed and a scene key, and starts play from such a key.
 * LoadScene tries LoadsPlay first, which arms the course before it loads "Play"; other keys load
 * as ordinary scenes.
 */
#include "flow/Daily.h"

#include <cstdio>
#include <string_view>

#include "platform/assets/SceneManager.h"
#include "run/Course.h"

namespace Daily {

std::string DateKey(const lc::DateTime& d) {
  char buf[16];
  // The remainders keep the text within the buffer.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
  return buf;
}

std::optional<lc::DateTime> ParseDate(const std::string& text) {
  int y = 0, m = 0, d = 0;
  // Catches leftover text: a fourth conversion makes the count differ from 3.
  char tail = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
    return std::nullopt;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2028-02-29 passes, 2027-02-29 does not; 2000 is a leap year, 2100 is not.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] + (m == 2 && leap ? 1 : 0))
    return std::nullopt;
  lc::DateTime day;
  day.year = y;
  day.month = m;
  day.day = d;
  return day;
}

uint64_t Seed(const std::string& dateKey) {
  // FNV-1a of the date's text: nothing of the machine or the save goes in.
  uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : "daily " + dateKey) h = (h ^ c) * 1099511628211ULL;
  // Zero means no course to BestRun::SameCourse.
  return h ? h : 1;
}

std::string Today() { return DateKey(lc::Clock::Now()); }

void Arm(const std::string& dateKey) { Course::Get().Arm(Seed(dateKey), dateKey); }

namespace {
constexpr std::string_view kScenePrefix = "Daily:";
}

std::string SceneKey(const std::string& dateKey) { return std::string(kScenePrefix) + dateKey; }

// "Daily:2027-02-30" gives nothing, as the day must exist.
std::optional<std::string> FromSceneKey(const std::string& key) {
  if (key.rfind(kScenePrefix, 0) != 0) return std::nullopt;
  std::string day = key.substr(kScenePrefix.size());
  if (!ParseDate(day)) return std::nullopt;
  return day;
}

// False means nothing was loaded.
bool LoadsPlay(const std::string& key) {
  if (std::optional<std::string> day = FromSceneKey(key)) {
    Arm(*day);
  } else if (!Course::Get().ArmStartKey(key)) {
    return false;
  }
  lc::SceneManager::Get().LoadSceneAsync("Play");
  return true;
}

void LoadScene(const std::string& key) {
  if (!LoadsPlay(key)) lc::SceneManager::Get().LoadSceneAsync(key);
}

}  // namespace Daily
