// Cancellation: a source that ends every wait made under its tokens. Each life of a game object
// (a cat, a car, a lane) makes a fresh source and cancels it when the life ends; a task waiting
// under a cancelled token ends quietly at its wait (aborted, not failed: nothing is logged).
#pragma once

#include <memory>

namespace lc {

class CancellationToken {
 public:
  CancellationToken() = default;
  /// False for the default token, which is never cancelled.
  bool CanBeCanceled() const { return state_ != nullptr; }
  bool IsCancellationRequested() const { return state_ && *state_; }
  static CancellationToken None() { return {}; }

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<bool> state) : state_(std::move(state)) {}
  std::shared_ptr<bool> state_;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource() : state_(std::make_shared<bool>(false)) {}
  void Cancel() { *state_ = true; }
  bool IsCancellationRequested() const { return *state_; }
  CancellationToken Token() const { return CancellationToken(state_); }

 private:
  std::shared_ptr<bool> state_;
};

}  // namespace lc
