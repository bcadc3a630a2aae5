// ControlsPage: the settings' page of controls. It lists each action of the player with its
// keys and its pad buttons; pressing one of the two asks for a new key (or pad button), which
// then replaces that action's ones unless another action already uses it, which the page says
// in so many words. One button puts every default back. Every change is kept at once in the
// bindings' own file beside the save. The page is made when it opens, over the settings, in the
// shape of the screen, and its buttons are reached by keys and pads like any other.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/Bindings.h"

namespace lc {
class GameObject;
class Text;
}  // namespace lc

class ControlsPage : public lc::Component {
 public:
  static lc::Ref<ControlsPage> Instance;
  static constexpr float kCaptureSeconds = 6.0f;  ///< a question for a key lapses after this

  lc::Ref<lc::GameObject> Parent;  ///< the canvas the page is made under

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  /// Bound to the settings' controls button.
  void Open();
  /// Bound to the page's close button (and Esc); nothing waits for a key any more.
  void Close();
  bool IsOpen() const;
  /// Every action back to its default keys and buttons, kept at once.
  void ResetDefaults();
  /// Asks for the next key (or pad button) for `action`.
  void Ask(lc::Action action, bool pad);
  /// The page's message line: the question, a clash, or nothing.
  std::string Message() const;
  /// The path of the keys (or pad) button of `action`'s row, for scripts and tests.
  static std::string ButtonPath(lc::Action action, bool pad);

 private:
  void Build();
  void Refresh();
  void Take(int keycode, int padButton);
  void Keep();
  void Say(const std::string& text);

  lc::Ref<lc::GameObject> page_;
  lc::Ref<lc::Text> message_;
  std::vector<lc::Ref<lc::Text>> keyTexts_, padTexts_;
  bool asking_ = false;
  lc::Action askAction_ = lc::Action::Up;
  bool askPad_ = false;
  float askSeconds_ = 0;
};
