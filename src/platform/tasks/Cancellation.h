// Cancellation: a source that ends every wait made under its tokens. Each life of a game object
// (a cat, a car, a lane) makes a fresh source and cancels it when the life ends; a task waiting
// under a cancelled token ends quietly at its wait (aborted, not failed: nothing is logged).
#pragma once

#include <utility>

namespace lc {

namespace detail {

// The flag a source shares with its tokens, with a plain count (sources and tokens live on the
// main thread). Pooled objects make a source on every life, so a flag nobody holds any more goes
// back to a free list instead of the heap; flags are made a block at a time, each block as large
// as all made before it, so that the count of flags in use creeping up in a long game makes
// the heap be asked only a few times. Blocks stay for the process (the free list holds them).
struct CancelState {
  int refs = 1;
  bool cancelled = false;
  CancelState* nextFree = nullptr;
};

class CancelHandle {
 public:
  CancelHandle() = default;
  static CancelHandle Fresh() {
    if (!freeList_) Grow();
    CancelHandle h;
    CancelState* s = freeList_;
    freeList_ = s->nextFree;
    *s = CancelState{};
    h.state_ = s;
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
  static void Grow() {
    const int n = made_ < 64 ? 64 : made_;
    CancelState* block = new CancelState[static_cast<size_t>(n)];
    for (int i = 0; i < n; ++i) block[i].nextFree = i + 1 < n ? &block[i + 1] : freeList_;
    freeList_ = block;
    made_ += n;
  }
  CancelState* state_ = nullptr;
  static inline CancelState* freeList_ = nullptr;
  static inline int made_ = 0;  // flags ever made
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
