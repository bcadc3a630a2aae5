// OldestLive: the lookup behind a role that one object plays for the whole game, such as the
// play scene's controller as the cat sees it or the in-play interface as the run sees it. An
// object taking the role joins when it is made and leaves when it is destroyed; the one that
// joined first among those still alive answers. A second controller made by mistake, or the
// next scene's controller made while the old one is still being taken down, changes nothing
// until the first has gone, and nobody answers once all are gone.
#pragma once

#include <algorithm>
#include <vector>

template <class Role>
class OldestLive {
 public:
  /// The oldest live object playing the role; nullptr if none.
  static Role* Current() {
    std::vector<OldestLive*>& live = Live();
    return live.empty() ? nullptr : static_cast<Role*>(live.front());
  }

  OldestLive(const OldestLive&) = delete;
  OldestLive& operator=(const OldestLive&) = delete;

 protected:
  OldestLive() { Live().push_back(this); }
  ~OldestLive() {
    std::vector<OldestLive*>& live = Live();
    live.erase(std::find(live.begin(), live.end(), this));
  }

 private:
  // Never destroyed: objects taken down by other statics at exit may still leave.
  static std::vector<OldestLive*>& Live() {
    static auto* live = new std::vector<OldestLive*>;
    return *live;
  }
};
