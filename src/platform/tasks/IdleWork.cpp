#include "platform/tasks/IdleWork.h"

#include <chrono>
#include <deque>
#include <limits>
#include <utility>

namespace lc {

namespace {
struct Entry {
  const void* owner;
  IdleWork::Job job;
};
std::deque<Entry>& Queue() {
  static std::deque<Entry> jobs;
  return jobs;
}
constexpr double kForever = std::numeric_limits<double>::infinity();
}  // namespace

void IdleWork::Post(const void* owner, Job job) { Queue().push_back({owner, std::move(job)}); }

void IdleWork::PostFirst(const void* owner, Job job) {
  Queue().push_front({owner, std::move(job)});
}

void IdleWork::RunFor(double seconds) {
  const auto start = std::chrono::steady_clock::now();
  // The first slice is given all of `seconds`, so that any time at all moves the work on.
  for (double left = seconds; !Queue().empty() && left > 0;
       left = seconds -
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()) {
    // Out of the queue while it runs, as a job may queue more; back in front if unfinished.
    Entry entry = std::move(Queue().front());
    Queue().pop_front();
    if (!entry.job(left)) Queue().push_front(std::move(entry));
  }
}

void IdleWork::Finish(const void* owner) {
  // A job may queue more; take them one at a time from the front.
  for (bool found = true; found;) {
    found = false;
    for (auto it = Queue().begin(); it != Queue().end(); ++it)
      if (it->owner == owner) {
        Entry entry = std::move(*it);
        Queue().erase(it);
        while (!entry.job(kForever)) {
        }
        found = true;
        break;
      }
  }
}

void IdleWork::Cancel(const void* owner) {
  std::erase_if(Queue(), [owner](const Entry& e) { return e.owner == owner; });
}

bool IdleWork::Pending() { return !Queue().empty(); }

}  // namespace lc
