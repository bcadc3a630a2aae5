// Cancellation: a source that ends every wait made under its tokens. Each life of a game object
// (a cat, a car, a lane) makes a fresh source and cancels it when the life ends; a task waiting
// under a cancelled token ends quietly at its wait (aborted, not failed: nothing is logged).
#pragma once

#include <utility>

namespace lc {

namespace detail {

// The flag a source shares with its tokens, with a plain count (sources and tokens live on the
// main thread). Pooled objects make a source on every life, so a flag nobody holds any more goes
// back to a free list instead of the heap.
struct CancelState {
  int refs = 1;
  bool cancelled = false;
  CancelState* nextFree = nullptr;
};

class CancelHandle {
 public:
  CancelHandle() = default;
  static CancelHandle Fresh() {
    CancelHandle h;
    if (CancelState* s = freeList_) {
      freeList_ = s->nextFree;
      *s = CancelState{};
      h.state_ = s;
    } else {
      h.state_ = new CancelState;
    }
    return h;
  }
  CancelHandle(const CancelHandle& o) : state_(o.state_) {
    if (state_) ++state_->refs;
  }
  CancelHandle(CancelHandle&& o) noexcept : state_(o.state_) { o.state_ = nullptr; }
  CancelHandle& operator=(const CancelHandle& o) {
    if (o.state_) ++o.state_->refs;
    Drop();
    state_ = o.state_;
    return *this;
  }
  CancelHandle& operator=(CancelHandle&& o) noexcept {
    if (this != &o) {
      Drop();
      state_ = o.state_;
      o.state_ = nullptr;
    }
    return *this;
  }
  ~CancelHandle() { Drop(); }

  CancelState* get() const { return state_; }

 private:
  void Drop() {
    if (state_ && --state_->refs == 0) {
      state_->nextFree = freeList_;
      freeList_ = state_;
    }
    state_ = nullptr;
  }
  CancelState* state_ = nullptr;
  static inline CancelState* freeList_ = nullptr;
};

}  // namespace detail

class CancellationToken {
 public:
  CancellationToken() = default;
  /// False for the default token, which is never cancelled.
  bool CanBeCanceled() const { return state_.get() != nullptr; }
  bool IsCancellationRequested() const { return state_.get() && state_.get()->cancelled; }
  static CancellationToken None() { return {}; }

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(detail::CancelHandle state) : state_(std::move(state)) {}
  detail::CancelHandle state_;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource() : state_(detail::CancelHandle::Fresh()) {}
  void Cancel() { state_.get()->cancelled = true; }
  bool IsCancellationRequested() const { return state_.get()->cancelled; }
  CancellationToken Token() const { return CancellationToken(state_); }

 private:
  detail::CancelHandle state_;
};

}  // namespace lc
