// IdleWork: background work where the platform has no threads (the browser build). Jobs queued
// here run on the main thread, in the order they came, in the time a frame leaves before the
// next one is due; the browser's frame loop hands that time over. A job is resumable: each call
// does a slice of about the time it is given and says whether the job is finished, so that no
// frame waits for a whole job. Each job belongs to an owner, which can finish its jobs at once
// or drop them.
#pragma once

#include <functional>

namespace lc {

class IdleWork {
 public:
  /// Works on for about `seconds` (to the end when that is infinite); true once finished.
  using Job = std::function<bool(double seconds)>;

  /// Queues `job` for `owner` (any address that names the one who waits for it).
  static void Post(const void* owner, Job job);
  /// Queues `job` for `owner` ahead of every other (wanted now).
  static void PostFirst(const void* owner, Job job);
  /// Gives queued jobs `seconds` of wall-clock time, the first in line first; a slice begun
  /// before the time is up may end after it.
  static void RunFor(double seconds);
  /// Runs every queued job of `owner` to its end now.
  static void Finish(const void* owner);
  /// Drops the queued jobs of `owner` unrun (or half run).
  static void Cancel(const void* owner);
  static bool Pending();
};

}  // namespace lc
