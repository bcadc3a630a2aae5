// IdleWork: background work where the platform has no threads (the browser build). Jobs queued
// here run on the main thread, one at a time in the order they came, in the time a frame leaves
// before the next one is due; the browser's frame loop hands that time over. Each job belongs to
// an owner, which can finish its jobs at once or drop them.
#pragma once

#include <functional>

namespace lc {

class IdleWork {
 public:
  /// Queues `job` for `owner` (any address that names the one who waits for it).
  static void Post(const void* owner, std::function<void()> job);
  /// Runs queued jobs while less than `seconds` of wall-clock time has passed.
  static void RunFor(double seconds);
  /// Runs every queued job of `owner` now.
  static void Finish(const void* owner);
  /// Drops the queued jobs of `owner` unrun.
  static void Cancel(const void* owner);
  static bool Pending();
};

}  // namespace lc
