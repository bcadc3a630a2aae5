// ButtonHint: a small badge on a button naming the key or pad button that presses it, for the
// device the player is using: the pad's glyph ("A", "Start") while a pad is in use, the key
// ("Enter", "Escape") while the keyboard is, and nothing on a phone the player touches. It reads
// the player's bindings, so a changed key shows at once. A "Confirm" badge shows only on the button
// that has the focus, since that is what the key presses.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace lc {
class Image;
class Text;
}  // namespace lc

class ButtonHint : public lc::Component {
 public:
  std::string action;        ///< the action's name: "Confirm", "Back", "Menu", "Replay", "Run", ...
  lc::Ref<lc::Text> Glyph;   ///< shows the name
  lc::Ref<lc::Image> Badge;  ///< its backing, hidden with it

  void Update() override;
  /// What the badge says now; empty when it is hidden.
  std::string Shown() const;
};
