// Dropdown: a choice among text options. A click opens a list of the options below it (above
// when there is no room), drawn over everything in a canvas of its own; choosing one sets the
// value, updates the caption and notifies listeners; a press outside the list closes it.
// The list items are buttons named "Item <index>" under "<dropdown>/Dropdown List/", so a
// script can click them by path.
#pragma once

#include <string>
#include <vector>

#include "platform/widgets/Selectable.h"
#include "platform/widgets/WidgetEvent.h"

namespace lc {

class Text;

class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  int value = 0;  ///< read freely; write with SetValue or SetValueWithoutNotify
  Ref<Text> captionText;
  float itemHeight = 50;  ///< canvas units
  float fontSize = 26;
  std::string listSprite = "Panel";
  glm::vec4 listColor{1, 1, 1, 1};
  glm::vec4 itemTextColor{0.15f, 0.15f, 0.2f, 1};
  WidgetEvent<int> onValueChanged;

  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  void Show();
  void Hide();
  bool IsExpanded() const;
  /// Refreshes the caption from the options and value.
  void RefreshShownValue();

  void Start() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEventData& e) override;

 private:
  void Set(int v, bool notify);
  Ref<GameObject> list_;
};

}  // namespace lc
