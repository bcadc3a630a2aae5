#include "platform/tasks/IdleWork.h"

#include <chrono>
#include <deque>
#include <utility>

namespace lc {

namespace {
struct Job {
  const void* owner;
  std::function<void()> run;
};
std::deque<Job>& Queue() {
  static std::deque<Job> jobs;
  return jobs;
}
}  // namespace

void IdleWork::Post(const void* owner, std::function<void()> job) {
  Queue().push_back({owner, std::move(job)});
}

void IdleWork::RunFor(double seconds) {
  const auto start = std::chrono::steady_clock::now();
  while (!Queue().empty() &&
         std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
             seconds) {
    Job job = std::move(Queue().front());
    Queue().pop_front();
    job.run();
  }
}

void IdleWork::Finish(const void* owner) {
  // A job may queue more; take them one at a time from the front.
  for (bool found = true; found;) {
    found = false;
    for (auto it = Queue().begin(); it != Queue().end(); ++it)
      if (it->owner == owner) {
        Job job = std::move(*it);
        Queue().erase(it);
        job.run();
        found = true;
        break;
      }
  }
}

void IdleWork::Cancel(const void* owner) {
  std::erase_if(Queue(), [owner](const Job& job) { return job.owner == owner; });
}

bool IdleWork::Pending() { return !Queue().empty(); }

}  // namespace lc
