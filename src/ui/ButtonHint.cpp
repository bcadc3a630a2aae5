#include "ui/ButtonHint.h"

#include "flow/RunReplay.h"
#include "platform/app/Engine.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/widgets/FocusNavigator.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/Text.h"

std::string ButtonHint::Shown() const {
  // In a replay Input holds the kept run's for most of the frame: the badge names the keys of
  // the player watching.
  const lc::Input& input = RunReplay::PlayerInput();
  std::optional<lc::Action> a = lc::ActionFromName(action);
  if (!a) return {};
  // Confirm presses whatever has the focus, so its badge belongs on the focused button only.
  if (*a == lc::Action::Confirm) {
    const lc::FocusNavigator& nav = lc::Engine::Get().System<lc::FocusNavigator>();
    const lc::Selectable* own = GetComponentInParent<lc::Selectable>();
    if (!own || nav.focused() != own || !nav.highlightShown()) return {};
  }
  const lc::Binding& b = input.bindings()[*a];
  if (input.device() == lc::InputDevice::Gamepad ||
      (input.device() == lc::InputDevice::Touch && input.gamepads() > 0 && !input.hasKeyboard()))
    return b.pad.empty() ? std::string() : lc::PadButtonName(b.pad.front());
  if (input.device() == lc::InputDevice::Keyboard || input.hasKeyboard())
    return b.keys.empty() ? std::string() : lc::KeyName(b.keys.front());
  return {};
}

void ButtonHint::Update() {
  const std::string shown = Shown();
  const bool show = !shown.empty();
  if (lc::Text* t = Glyph.Get()) {
    if (t->text != shown) t->text = shown;
    if (t->enabled() != show) t->SetEnabled(show);
  }
  if (lc::Image* badge = Badge.Get(); badge && badge->enabled() != show) badge->SetEnabled(show);
}

LC_REGISTER_COMPONENT(ButtonHint, "ButtonHint",
                      .Field("action", &ButtonHint::action)
                          .Field("Glyph", &ButtonHint::Glyph)
                          .Field("Badge", &ButtonHint::Badge))
