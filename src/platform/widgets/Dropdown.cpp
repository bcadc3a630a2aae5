/*
 * Runs a dropdown whose list exists only while it is open. Show builds the list from the current
 * options as a child object, and Hide switches it off and destroys it, so options changed
 * meanwhile appear at the next opening. A click on an item goes through SetValue, which updates
 * the value and caption before listeners hear of it, and then closes the list. `list_` is the one
 * record of the open list, and IsExpanded reads it.
 */
#include "platform/widgets/Dropdown.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Sprite.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetSystem.h"

namespace lc {

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  if (!gameObject().IsDestroying()) Hide();  // else the list goes with its parent
}

bool Dropdown::IsExpanded() const {
  GameObject* list = list_.Get();
  // A list already being destroyed counts as closed, so Show may build a new one before the old is
  // freed.
  return list && !list->IsDestroying();
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.Get())
    caption->text = value >= 0 && value < int(options.size()) ? options[size_t(value)] : "";
}

void Dropdown::Set(int v, bool notify) {
  // Empty options need their own case because clamp requires its upper bound not to be below the
  // lower. With three options, 7 becomes 2.
  v = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
  bool changed = v != value;
  value = v;
  RefreshShownValue();
  // Comes last so that listeners read the new value and caption. Setting the same value again
  // refreshes the caption but notifies nobody.
  if (changed && notify) onValueChanged.Invoke(value);
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Show() {
  // A second list would replace the first in `list_` and leave it with no one to close it.
  if (IsExpanded() || options.empty() || !gameObject().activeInHierarchy()) return;
  constexpr float kInset = 4;
  float listHeight = itemHeight * float(options.size()) + 2 * kInset;
  GameObject& list = GameObject::Create("Dropdown List", &gameObject());
  Canvas& canvas = list.AddComponent<Canvas>();
  canvas.overrideSorting = true;
  canvas.sortingOrder = 30000;
  RectTransform& lr = RectTransform::Ensure(list);
  // Stretches across the dropdown's width and hangs by its top edge, kInset below the dropdown's
  // bottom edge.
  lr.anchorMin = {0, 0};
  lr.anchorMax = {1, 0};
  lr.pivot = {0.5f, 1};
  lr.anchoredPosition = {0, -kInset};
  lr.sizeDelta = {0, listHeight};
  // Open upwards when the list would leave the bottom of the screen.
  RectTransform& self = RectTransform::Ensure(gameObject());
  // ScreenRect is in pixels and the list height in canvas units. Three options of 50 need 158
  // units, or 237 pixels at scale 1.5, so a dropdown whose bottom is at pixel 200 opens upwards.
  float scale = std::abs(self.transform().lossyScale().y);
  if (self.ScreenRect().min().y - listHeight * scale < 0) {
    lr.anchorMin = {0, 1};
    lr.anchorMax = {1, 1};
    lr.pivot = {0.5f, 0};
    lr.anchoredPosition = {0, kInset};
  }
  Image& back = list.AddComponent<Image>();
  back.sprite = Sprite::Find(listSprite);
  back.type = ImageType::Sliced;
  back.color = listColor;
  for (size_t i = 0; i < options.size(); ++i) {
    GameObject& item = GameObject::Create("Item " + std::to_string(i), &list);
    RectTransform& ir = RectTransform::Ensure(item);
    ir.anchorMin = {0, 1};
    ir.anchorMax = {1, 1};
    ir.pivot = {0.5f, 1};
    // Offsets run down from the list's top: with height 50 the items start at -4, -54 and -104,
    // and the third ends at -154, leaving the inset of 4 below it.
    ir.anchoredPosition = {0, -kInset - itemHeight * float(i)};
    ir.sizeDelta = {-2 * kInset, itemHeight};
    Image& highlight = item.AddComponent<Image>();
    highlight.color = int(i) == value ? glm::vec4(0.55f, 0.75f, 1, 0.45f) : glm::vec4(1, 1, 1, 0);
    Button& button = item.AddComponent<Button>();
    button.highlightedColor = {0.9f, 0.95f, 1, 1};
    // Captured by value, so each item keeps its own index after the loop has moved on.
    int index = int(i);
    button.onClick.AddListener([this, index] {
      SetValue(index);
      Hide();
    });
    GameObject& label = GameObject::Create("Label", &item);
    RectTransform& lab = RectTransform::Ensure(label);
    lab.anchorMin = {0, 0};
    lab.anchorMax = {1, 1};
    lab.sizeDelta = {-24, 0};
    Text& text = label.AddComponent<Text>();
    text.text = options[i];
    text.fontSize = fontSize;
    text.color = itemTextColor;
    text.alignment = TextAnchor::MiddleLeft;
    text.wrap = false;
  }
  list_ = &list;
  // Called once `list_` is set, so IsExpanded is already true for whoever asks from here on.
  if (Engine::IsRunning()) Engine::Get().System<WidgetSystem>().SetExpandedDropdown(this);
}

void Dropdown::Hide() {
  if (GameObject* list = list_.Get()) {
    list->SetActive(false);  // gone for pointers and drawing at once; freed at the frame's end
    GameObject::Destroy(*list);
  }
  // Makes IsExpanded false at once, without waiting for the destroyed object to be freed.
  list_.Reset();
}

}  // namespace lc

LC_REGISTER_COMPONENT(lc::Dropdown, "Dropdown",
                      .Base("Selectable")
                          .Field("options", &lc::Dropdown::options)
                          .Field("value", &lc::Dropdown::value)
                          .Field("captionText", &lc::Dropdown::captionText)
                          .Field("itemHeight", &lc::Dropdown::itemHeight)
                          .Field("fontSize", &lc::Dropdown::fontSize)
                          .Field("listSprite", &lc::Dropdown::listSprite)
                          .Field("listColor", &lc::Dropdown::listColor)
                          .Field("itemTextColor", &lc::Dropdown::itemTextColor)
                          .Field("onValueChanged", &lc::Dropdown::onValueChanged)
                          .Method("Show", &lc::Dropdown::Show)
                          .Method("Hide", &lc::Dropdown::Hide))
