// WidgetEvent: the listener list of a widget (a button's clicks, a slider's value changes).
// Code adds listeners at run time; a scene or template lists calls by path and operation name,
//   "onClick": [ { "target": "Canvas/UI", "method": "ShowMenu" } ]
// which call a registered operation (ComponentRegistry .Method) on the first component of the
// target object that has it. Invoking is safe while listeners are added or removed.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace lc {

/// A call written in a scene: an operation without arguments on an object.
struct WidgetCall {
  Ref<GameObject> target;
  std::string method;
};

/// Calls `call`; logs an error when the target is gone or has no such operation.
void InvokeWidgetCall(const WidgetCall& call);

template <class... Args>
class WidgetEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// Adds a listener; returns an id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.push_back({++nextId_, true, std::move(listener)});
    return nextId_;
  }
  void RemoveListener(int id) {
    for (auto& l : listeners_)
      if (l.id == id) l.live = false;
    Compact();
  }
  /// Drops the run-time listeners (the scene's calls stay, as in any editor-bound event).
  void RemoveAllListeners() {
    for (auto& l : listeners_) l.live = false;
    Compact();
  }
  int listenerCount() const {
    int n = 0;
    for (auto& l : listeners_) n += l.live ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    for (const WidgetCall& c : calls) InvokeWidgetCall(c);
    // A listener may add or remove listeners: a deque keeps the running one in place, removal
    // only marks it until the outermost invocation ends, and added ones wait for the next call.
    ++depth_;
    size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i)
      if (listeners_[i].live) listeners_[i].fn(args...);
    --depth_;
    Compact();
  }

  /// Calls set by a scene or template.
  std::vector<WidgetCall> calls;

 private:
  struct Entry {
    int id;
    bool live;
    Listener fn;
  };
  void Compact() {
    if (depth_ == 0) std::erase_if(listeners_, [](const Entry& e) { return !e.live; });
  }
  std::deque<Entry> listeners_;
  int nextId_ = 0;
  int depth_ = 0;
};

template <class... Args>
struct FieldCodec<WidgetEvent<Args...>> {
  static void Read(WidgetEvent<Args...>& event, const json& j, LoadContext& ctx) {
    // Sized first: the reference fix-ups keep the addresses of the targets.
    event.calls.assign(j.size(), WidgetCall{});
    for (size_t i = 0; i < j.size(); ++i) {
      const json& c = j[i];
      event.calls[i].method = c.value("method", "");
      if (c.contains("target"))
        FieldCodec<Ref<GameObject>>::Read(event.calls[i].target, c["target"], ctx);
    }
  }
};

}  // namespace lc
