#include "platform/tasks/Task.h"

#include <algorithm>
#include <array>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace lc {

namespace {
void LogTaskError(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    Log::Error(std::string("Unhandled task error: ") + ex.what());
  } catch (...) {
    Log::Error("Unhandled task error: unknown exception");
  }
}
}  // namespace

Task::Task(Handle h) : handle_(h) { h.promise().task = this; }

Task::Task(Task&& other) noexcept
    : handle_(other.handle_),
      exception_(std::move(other.exception_)),
      completed_(other.completed_),
      canceled_(other.canceled_) {
  other.handle_ = {};
  other.exception_ = nullptr;
  if (handle_) handle_.promise().task = this;
}

Task& Task::operator=(Task&& other) noexcept {
  if (this != &other) {
    Release();
    handle_ = other.handle_;
    exception_ = std::move(other.exception_);
    other.exception_ = nullptr;
    completed_ = other.completed_;
    canceled_ = other.canceled_;
    other.handle_ = {};
    if (handle_) handle_.promise().task = this;
  }
  return *this;
}

Task::~Task() {
  Release();
  if (exception_) LogTaskError(exception_);
}

void Task::await_resume() {
  if (exception_) {
    std::exception_ptr e = exception_;
    exception_ = nullptr;
    std::rethrow_exception(e);
  }
}

// Dropping the Task object detaches it: the coroutine runs on and frees itself when it ends.
void Task::Release() {
  if (handle_) handle_.promise().task = nullptr;
  handle_ = {};
}

void Task::await_suspend(std::coroutine_handle<detail::TaskPromise> awaiting) noexcept {
  detail::TaskPromise& child = handle_.promise();
  child.continuation = awaiting;
  child.parent = &awaiting.promise();
  awaiting.promise().awaitingChild = &child;
}

namespace detail {

#if defined(__EMSCRIPTEN__)
void
#else
std::coroutine_handle<>
#endif
TaskPromise::FinalAwaiter::await_suspend(std::coroutine_handle<TaskPromise> h) noexcept {
  TaskPromise& p = h.promise();
  if (p.task) {
    p.task->completed_ = !p.exception;
    p.task->handle_ = {};
    p.task->exception_ = p.exception;  // rethrown at the co_await, or logged with the Task
  } else if (p.exception) {
    LogTaskError(p.exception);
  }
  std::coroutine_handle<> next = p.continuation;
  if (p.parent) p.parent->awaitingChild = nullptr;
  h.destroy();
#if defined(__EMSCRIPTEN__)
  if (next) next.resume();
#else
  return next ? next : std::noop_coroutine();
#endif
}

void TaskPromise::unhandled_exception() { exception = std::current_exception(); }

namespace {
// Size-bucketed free lists for coroutine frames; the frame loop is single-threaded.
constexpr std::size_t kBucket = 64;
constexpr std::size_t kBuckets = 32;
// Frames are made in batches: when the number of live frames of a size passes its peak, one
// allocation covers this frame and the next ones. A batch is as large as all the frames of
// that size made so far (at least kMinBatch), so a game whose task counts creep up over a long
// run allocates a few times at the start and then practically never.
constexpr std::size_t kMinBatch = 256;
// The blocks are owned here and freed at exit, so that leak checkers see no leak.
struct FrameFreeLists {
  std::array<std::vector<void*>, kBuckets> lists;
  std::array<std::size_t, kBuckets> made{};  // frames ever made, per size
  std::vector<void*> blocks;
  FrameFreeLists() { blocks.reserve(256); }  // batches grow, so a long game makes few blocks
  ~FrameFreeLists() {
    for (void* block : blocks) ::operator delete(block);
  }
};
FrameFreeLists& Frames() {
  static FrameFreeLists holder;
  return holder;
}
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;  // let the sanitizer see every frame's lifetime
#else
constexpr bool kPoolFrames = true;
#endif
}  // namespace

void* TaskPromise::operator new(std::size_t size) {
  std::size_t bucket = (size + kBucket - 1) / kBucket;
  if (!kPoolFrames || bucket >= kBuckets) return ::operator new(size);
  FrameFreeLists& frames = Frames();
  std::vector<void*>& list = frames.lists[bucket];
  if (list.empty()) {
    const std::size_t bytes = bucket * kBucket;
    const std::size_t batch = std::max(kMinBatch, frames.made[bucket]);
    char* block = static_cast<char*>(::operator new(bytes * batch));
    frames.blocks.push_back(block);
    frames.made[bucket] += batch;
    list.reserve(frames.made[bucket]);  // room for every frame of this size to come back
    for (std::size_t i = batch; i-- > 0;) list.push_back(block + i * bytes);
  }
  void* p = list.back();
  list.pop_back();
  return p;
}

void TaskPromise::operator delete(void* p, std::size_t size) {
  std::size_t bucket = (size + kBucket - 1) / kBucket;
  if (kPoolFrames && bucket < kBuckets) {
    Frames().lists[bucket].push_back(p);
    return;
  }
  ::operator delete(p);
}

}  // namespace detail

TaskScheduler& TaskScheduler::Get() {
  static TaskScheduler scheduler;
  return scheduler;
}

void TaskScheduler::Add(Waiter waiter) {
  if (waiters_.size() == waiters_.capacity()) {
    // Every waiter may fall due in one frame: the due list grows with the waiting list, here
    // rather than while a frame's resumptions run.
    const size_t room = std::max<size_t>(1024, 2 * waiters_.capacity());
    waiters_.reserve(room);
    due_.reserve(room);
  }
  waiters_.push_back(std::move(waiter));
}

namespace {
// A task may resume only if every component owning it, up its chain of awaiting tasks, lives.
// An owner whose destruction is queued counts as gone: the pools cleared before a scene switch
// leave their objects standing until the frame's end, and their tasks must not act on them.
bool OwnersAlive(const detail::TaskPromise* p) {
  for (; p; p = p->parent) {
    if (!p->hasOwner) continue;
    const Component* owner = p->owner.Get();
    if (!owner || owner->IsDestroying()) return false;
  }
  return true;
}
}  // namespace

void TaskScheduler::Abort(std::coroutine_handle<detail::TaskPromise> h) {
  while (h) {
    detail::TaskPromise& p = h.promise();
    if (p.task) {
      p.task->canceled_ = true;
      p.task->handle_ = {};
    }
    std::coroutine_handle<detail::TaskPromise> parent;
    if (p.parent) {
      parent = std::coroutine_handle<detail::TaskPromise>::from_promise(*p.parent);
      p.parent->awaitingChild = nullptr;
    }
    h.destroy();
    h = parent;
  }
}

void TaskScheduler::ResumeDue() {
  const Time& time = Time::Get();
  due_.clear();
  size_t keep = 0;
  for (size_t i = 0; i < waiters_.size(); ++i) {
    Waiter& w = waiters_[i];
    bool ready = w.token.IsCancellationRequested() || !OwnersAlive(&w.handle.promise()) ||
                 (w.byTime ? time.time + 1e-6 >= w.resumeAt : time.frameCount >= w.resumeFrame);
    if (ready)
      due_.push_back(std::move(w));
    else
      waiters_[keep++] = std::move(w);
  }
  waiters_.resize(keep);
  // Tasks resumed here that wait again are added to waiters_ and run on a later frame.
  for (size_t i = 0; i < due_.size(); ++i) {
    Waiter w = std::move(due_[i]);
    if (w.token.IsCancellationRequested() || !OwnersAlive(&w.handle.promise()))
      Abort(w.handle);
    else
      w.handle.resume();
  }
  due_.clear();
}

void TaskScheduler::Clear() {
  std::vector<Waiter> all;
  all.swap(waiters_);
  for (Waiter& w : all) Abort(w.handle);
}

void WaitAwaiter::await_suspend(std::coroutine_handle<detail::TaskPromise> h) noexcept {
  waiter.handle = h;
  TaskScheduler::Get().Add(std::move(waiter));
}

WaitAwaiter NextFrame(CancellationToken token) {
  WaitAwaiter a;
  a.waiter.token = std::move(token);
  a.waiter.resumeFrame = Time::Get().frameCount + 1;
  return a;
}

WaitAwaiter Delay(int milliseconds, CancellationToken token) {
  WaitAwaiter a;
  a.waiter.token = std::move(token);
  a.waiter.byTime = true;
  a.waiter.resumeAt = Time::Get().time + milliseconds / 1000.0;
  return a;
}

WaitAwaiter DelayFrames(int frames, CancellationToken token) {
  WaitAwaiter a;
  a.waiter.token = std::move(token);
  a.waiter.resumeFrame = Time::Get().frameCount + (frames < 1 ? 1 : frames);
  return a;
}

}  // namespace lc
