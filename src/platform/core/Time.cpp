/*
 * Holds the single clock, created on first use.
 */
#include "platform/core/Time.h"

namespace lc {
Time& Time::Get() {
  static Time time;
  return time;
}
}  // namespace lc
