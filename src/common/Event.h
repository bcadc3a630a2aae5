// Event: a multicast callback list, the game's two player-data notifications (money changed,
// daily missions refreshed). Subscribers are scene components; the leaving scene drops them
// all with Clear before a scene switch, so no callback outlives its subscriber.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  /// Adds a handler; returns an id for Remove.
  int Add(Handler handler) {
    (depth_ > 0 ? added_ : handlers_).push_back({++lastId_, std::move(handler)});
    return lastId_;
  }
  void Remove(int id) {
    if (id <= 0) return;
    for (auto* list : {&handlers_, &added_})
      for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].first == id) {
          if (depth_ > 0 && list == &handlers_)
            Retire((*list)[i]);
          else
            list->erase(list->begin() + static_cast<long>(i));
          return;
        }
  }
  void Clear() {
    added_.clear();
    if (depth_ == 0)
      handlers_.clear();
    else
      for (auto& h : handlers_) Retire(h);
  }
  bool HasSubscribers() const { return Count() > 0; }
  size_t Count() const {
    size_t n = added_.size();
    for (auto& h : handlers_) n += h.first > 0 ? 1 : 0;
    return n;
  }

  /// Calls every handler in subscription order. A handler may subscribe, remove or clear; the
  /// handlers there were when the call began all run, those added during it wait for the next
  /// one. Nothing is copied: changes made during a call are applied when the outermost call ends.
  void Invoke(Args... args) {
    const size_t n = handlers_.size();
    ++depth_;
    for (size_t i = 0; i < n; ++i) handlers_[i].second(args...);
    if (--depth_ == 0 && (retired_ || !added_.empty())) Settle();
  }

 private:
  void Retire(std::pair<int, Handler>& h) {
    if (h.first > 0) h.first = -h.first;
    retired_ = true;
  }
  void Settle() {
    if (retired_)
      handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                     [](const auto& h) { return h.first <= 0; }),
                      handlers_.end());
    retired_ = false;
    for (auto& h : added_) handlers_.push_back(std::move(h));
    added_.clear();
  }

  std::vector<std::pair<int, Handler>> handlers_;
  std::vector<std::pair<int, Handler>> added_;  ///< subscribed during a call
  int lastId_ = 0;
  int depth_ = 0;  ///< calls in progress
  bool retired_ = false;
};
