// Clock: the local date and time, the only wall-clock read the game makes (daily missions).
// Tests and the simulator set it so that runs are reproducible.
#pragma once

#include <functional>

namespace lc {

struct DateTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  auto operator<=>(const DateTime&) const = default;
  static DateTime MinValue() { return {}; }
};

class Clock {
 public:
  static DateTime Now();
  /// Replaces the system clock; pass nullptr to go back to it.
  static void Set(std::function<DateTime()> source);
  static void SetFixed(const DateTime& now);
};

}  // namespace lc
