// InputScript: a timed list of player actions for the simulator, replayed exactly:
//   [{"at": 0.5, "stick": [0, 1]}, {"at": 2, "press": "Run"}, {"at": 3, "release": "Run"},
//    {"at": 4, "click": "Canvas/Menu/Restart"},
//    {"at": 5, "pointer": "down", "id": 1, "position": [150, 600]},   (also "move", "up")
//    {"at": 6, "focus": false},   (the window loses the focus, or the phone app goes away)
//    {"at": 7, "keydown": "Down"}, {"at": 7.1, "keyup": "Down"}]   (keys by SDL's names, read
//    through the player's bindings as a keyboard's would be)
// "at" is seconds of unscaled time since start (it keeps running while the game is paused).
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputMapper.h"

namespace lc {

class InputScript {
 public:
  struct Action {
    double at = 0;
    enum Kind { Stick, Press, Release, Click, Pointer, Focus, KeyDown, KeyUp } kind = Stick;
    glm::vec2 stick{0};
    std::string name;      ///< button or widget path
    PointerEvent pointer;  ///< a finger's (or the mouse's) event, screen pixels from top-left
    bool focus = true;     ///< whether the game has the focus from then on
    int key = 0;           ///< a key's code
  };

  /// Parses the script text; false with a reason naming the action on a malformed script:
  /// actions out of time order (those of one time run as written), a key given twice, a pointer
  /// off the screen (either orientation of Screen's current size) are refused too.
  bool Parse(const std::string& text, std::string& error);
  /// Applies every action due by `now` (seconds) to Input; call after Input::BeginFrame.
  void Apply(double now);
  bool Finished() const { return next_ >= actions_.size(); }
  const std::vector<Action>& actions() const { return actions_; }

 private:
  std::vector<Action> actions_;
  size_t next_ = 0;
  glm::vec2 stick_{0};
  bool keys_ = false;  // the script types keys: they steer, not its stick
  InputMapper mapper_{Input::Get()};
};

}  // namespace lc
