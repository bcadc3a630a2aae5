/*
 * Tells the local time, from a replaceable source when one is set and from the system clock
 * otherwise.
 */
#include "platform/core/Clock.h"

#include <ctime>

namespace lc {
namespace {
std::function<DateTime()>& Source() {
  static std::function<DateTime()> source;
  return source;
}
}  // namespace

DateTime Clock::Now() {
  if (Source()) return Source()();
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

void Clock::Set(std::function<DateTime()> source) { Source() = std::move(source); }
void Clock::SetFixed(const DateTime& now) {
  Source() = [now] { return now; };
}

}  // namespace lc
