// Task: an asynchronous piece of game behaviour written as a C++20 coroutine. A task starts at
// once and runs synchronously up to its first wait; nobody has to await it. It resumes on the
// frame loop (after Update) from one of three waits:
//   co_await NextFrame(token);      // the next frame, whatever the time scale
//   co_await Delay(ms, token);      // milliseconds of scaled game time (stands still at scale 0)
//   co_await DelayFrames(n, token); // n frames
// A wait whose token is cancelled ends the task quietly. A task started from a member function
// of a Component is bound to that component and ends, unresumed, once it is destroyed or its
// destruction is queued (GameObject::Destroy takes effect at the frame's end). An
// exception escaping a task that nobody awaits is logged as an error; an awaiting task gets it
// rethrown at its co_await. A task may co_await another task; if the
// inner one is ended by cancellation, the outer one ends with it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/tasks/Cancellation.h"

namespace lc {

namespace detail {
struct TaskPromise;
}

class Task {
 public:
  using promise_type = detail::TaskPromise;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h);
  Task(Task&& other) noexcept;
  Task& operator=(Task&& other) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  /// Finished normally (false while running, and for a task ended by cancellation).
  bool IsCompleted() const { return completed_; }
  /// Ended at a cancelled wait, or because its owner was destroyed.
  bool IsCanceled() const { return canceled_; }

  // Awaiting a task waits for it to finish.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(std::coroutine_handle<detail::TaskPromise> awaiting) noexcept;
  /// Rethrows an exception that escaped the awaited task.
  void await_resume();

 private:
  friend struct detail::TaskPromise;
  friend class TaskScheduler;
  void Release();
  Handle handle_;
  std::exception_ptr exception_;
  bool completed_ = false;
  bool canceled_ = false;
};

namespace detail {

struct TaskPromise {
  TaskPromise() = default;
  // A coroutine that is a member function of a component gets that component as its owner.
  template <class Self, class... Args>
  explicit TaskPromise(Self& self, Args&...) {
    if constexpr (std::is_base_of_v<Component, std::remove_cvref_t<Self>>) {
      owner = Ref<Component>(static_cast<Component&>(self));
      hasOwner = true;
    }
  }

  Task get_return_object() { return Task(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
  std::suspend_never initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
#if defined(__EMSCRIPTEN__)
    // WebAssembly without tail calls has no symmetric transfer: the awaiting task is resumed
    // from here, one call deeper.
    void await_suspend(std::coroutine_handle<TaskPromise> h) noexcept;
#else
    std::coroutine_handle<> await_suspend(std::coroutine_handle<TaskPromise> h) noexcept;
#endif
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

  // Coroutine frames come from a free list, so that a warm game allocates nothing for them.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);

  Ref<Component> owner;
  bool hasOwner = false;
  Task* task = nullptr;                  // the Task object naming this coroutine, if any
  std::coroutine_handle<> continuation;  // a task awaiting this one
  TaskPromise* awaitingChild = nullptr;  // a task this one awaits
  TaskPromise* parent = nullptr;
  std::exception_ptr exception;
};

}  // namespace detail

/// Task services: the frame loop calls `ResumeDue` once per frame after Update.
class TaskScheduler {
 public:
  struct Waiter {
    std::coroutine_handle<detail::TaskPromise> handle;
    CancellationToken token;
    double resumeAt = 0;        // scaled seconds (Delay)
    int64_t resumeFrame = 0;    // frame number (NextFrame, DelayFrames)
    bool byTime = false;
  };

  static TaskScheduler& Get();

  void Add(Waiter waiter);
  /// Resumes every task whose wait is over; ends those cancelled or whose owner is gone.
  void ResumeDue();
  /// Ends every waiting task without resuming it (engine shutdown).
  void Clear();
  size_t WaitingCount() const { return waiters_.size(); }

  /// Ends a suspended coroutine and everything awaiting it, as a cancellation.
  static void Abort(std::coroutine_handle<detail::TaskPromise> h);

 private:
  std::vector<Waiter> waiters_;
  std::vector<Waiter> due_;
};

struct WaitAwaiter {
  TaskScheduler::Waiter waiter;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<detail::TaskPromise> h) noexcept;
  void await_resume() const noexcept {}
};

/// Resumes at the next frame's task step; passes while the game is paused.
WaitAwaiter NextFrame(CancellationToken token = {});
/// Resumes once `milliseconds` of scaled game time have passed.
WaitAwaiter Delay(int milliseconds, CancellationToken token = {});
/// Resumes after `frames` frames (at least one).
WaitAwaiter DelayFrames(int frames, CancellationToken token = {});

}  // namespace lc
