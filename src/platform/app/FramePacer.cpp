/*
 * Works out when each frame may hand over to the next, on a grid kept in deadline_, and sleeps
 * until then on the steady clock.
 */
#include "platform/app/FramePacer.h"

#include <chrono>
#include <thread>

namespace lc {

double FramePacer::Deadline(double now, double period) {
  if (deadline_ < 0) {
    deadline_ = now;
    return deadline_;
  }
  deadline_ += period;
  // With 0.01 s periods, being 0.03 s past the new deadline restarts the grid at `now`.
  if (now - deadline_ > kMaxBehind * period) deadline_ = now;
  return deadline_;
}

double FramePacer::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void FramePacer::SleepUntil(double deadline) {
  const std::chrono::steady_clock::time_point at{
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(deadline))};
  std::this_thread::sleep_until(at);
}

}  // namespace lc
