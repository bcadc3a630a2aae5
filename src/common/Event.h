// Event: a multicast callback list, the game's two player-data notifications (money changed,
// daily missions refreshed). Subscribers are scene components; the leaving scene drops them
// all with Clear before a scene switch, so no callback outlives its subscriber.
#pragma once

#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  /// Adds a handler; returns an id for Remove.
  int Add(Handler handler) {
    handlers_.push_back({++lastId_, std::move(handler)});
    return lastId_;
  }
  void Remove(int id) {
    for (size_t i = 0; i < handlers_.size(); ++i)
      if (handlers_[i].first == id) {
        handlers_.erase(handlers_.begin() + static_cast<long>(i));
        return;
      }
  }
  void Clear() { handlers_.clear(); }
  bool HasSubscribers() const { return !handlers_.empty(); }
  size_t Count() const { return handlers_.size(); }

  /// Calls every handler in subscription order. A handler may subscribe or clear; those added
  /// during the call wait for the next one.
  void Invoke(Args... args) {
    std::vector<std::pair<int, Handler>> snapshot = handlers_;
    for (auto& h : snapshot) h.second(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int lastId_ = 0;
};
