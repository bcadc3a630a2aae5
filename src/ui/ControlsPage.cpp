/*
 * Builds a key settings page in code, lists the bindings held by lc::Input and lets the player
 * replace them one at a time. Open makes the objects and fills them through Refresh. A click calls
 * Ask, which starts a capture; Update polls for the answer and hands it to Take, which refuses it,
 * asks again or stores it. asking_ is true while an answer is awaited, and Update does nothing
 * without it. keyTexts_ and padTexts_ are indexed by Action, so Build has to fill them in that
 * order.
 */
#include "ui/ControlsPage.h"

#include <algorithm>

#include "data/BindingsFile.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputMapper.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "resources/ResControl.h"
#include "ui/TextFormat.h"

lc::Ref<ControlsPage> ControlsPage::Instance;

namespace {

constexpr const char* kPanel = "ControlsPanel";

// The label of each action's row, in Action's order.
constexpr const char* kActionLabels[lc::kActionCount] = {
    "操作向前", "操作向后", "操作向左", "操作向右", "跑",         "哈气",
    "操作菜单", "操作确认", "操作返回", "观看回放", "操作下一页", "操作上一页"};

std::string Label(const std::string& key) {
  ResControl* res = ResControl::instance.Get();
  return res ? res->GetStringByLabel(key) : key;
}

lc::GameObject& Make(const std::string& name, lc::GameObject& parent, glm::vec2 anchor,
                     glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  lc::GameObject& o = lc::GameObject::Create(name, &parent);
  lc::RectTransform& rt = o.AddComponent<lc::RectTransform>();
  // With both anchors at one point, sizeDelta is the object's real size and not an offset from its
  // parent's.
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return o;
}

lc::Text& AddText(lc::GameObject& o, const std::string& text, float size, lc::TextAnchor align,
                  glm::vec4 color = {1, 1, 1, 1}) {
  lc::Text& t = o.AddComponent<lc::Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = align;
  t.color = color;
  // Key names are drawn as they are, with no tags read, and clicks pass through the text to the
  // button behind it.
  t.richText = false;
  t.raycastTarget = false;
  return t;
}

// A button with a label filling it; the label is returned.
lc::Text& AddButton(lc::GameObject& o, glm::vec4 color, const std::string& text, float size,
                    std::function<void()> onClick) {
  o.AddComponent<lc::Image>().color = color;
  o.AddComponent<lc::Button>().onClick.AddListener(std::move(onClick));
  lc::GameObject& label = Make("Text", o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  lc::RectTransform& rt = *label.GetComponent<lc::RectTransform>();
  // Stretches the label from corner to corner of the button. The negative sizeDelta is then an
  // inset: a button of 240 by 64 gets a label of 228 by 60.
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.sizeDelta = {-12, -4};
  return AddText(label, text, size, lc::TextAnchor::MiddleCenter);
}

std::string Names(const std::vector<int>& codes, bool pad) {
  // Two names A and B give "A / B"; an action with no code shows "-".
  std::string out;
  for (int c : codes) {
    if (!out.empty()) out += " / ";
    out += pad ? lc::PadButtonName(c) : lc::KeyName(c);
  }
  return out.empty() ? "-" : out;
}

}  // namespace

void ControlsPage::Awake() { Instance = this; }

void ControlsPage::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
  // A capture left running would outlive the page that is meant to take its answer.
  lc::Input::Get().EndCapture();
}

bool ControlsPage::IsOpen() const {
  lc::GameObject* page = page_.Get();
  return page && page->activeInHierarchy() && !page->IsDestroying();
}

std::string ControlsPage::ButtonPath(lc::Action action, bool pad) {
  // Must match the object names that Build gives, and holds when Parent is a root object named
  // Canvas.
  return std::string("Canvas/") + kPanel + "/Window/" + lc::ActionName(action) +
         (pad ? "/Pad" : "/Keys");
}

void ControlsPage::Open() {
  if (IsOpen()) return;
  Build();
  Refresh();
}

void ControlsPage::Close() {
  asking_ = false;
  lc::Input::Get().EndCapture();
  // Made anew for the screen each time it opens (the orientation may have turned).
  if (lc::GameObject* page = page_.Get()) lc::GameObject::Destroy(*page);
  // Dropped here, so IsOpen is false at once and Open can build a new page.
  page_.Reset();
  keyTexts_.clear();
  padTexts_.clear();
}

void ControlsPage::Build() {
  lc::GameObject* parent = Parent.Get();
  auto* canvas = parent ? parent->GetComponent<lc::RectTransform>() : nullptr;
  if (!canvas) {
    lc::Log::Error("ControlsPage: no canvas to make the page under");
    return;
  }
  // Sized for the screen it opens on.
  const glm::vec2 room = canvas->rect().size;
  const float width = std::min(900.0f, room.x - 24);
  const float height = std::min(700.0f, room.y - 24);
  lc::GameObject& page = Make(kPanel, *parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  lc::RectTransform& pageRect = *page.GetComponent<lc::RectTransform>();
  pageRect.anchorMin = {0, 0};
  pageRect.anchorMax = {1, 1};
  page.AddComponent<lc::Image>().color = {0, 0, 0, 0.6f};  // over the settings, and blocks them
  page_ = &page;
  lc::GameObject& window =
      Make("Window", page, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width, height});
  window.AddComponent<lc::Image>().color = {0.16f, 0.2f, 0.28f, 1};

  const float top = 84, bottom = 150;
  // Rows shrink to fit between header and footer: at height 700 with twelve actions, 466 / 12 is
  // about 38.8, below the cap of 46.
  const float row = std::min(46.0f, (height - top - bottom) / lc::kActionCount);
  const float labelWidth = width * 0.3f, keysWidth = width * 0.36f, padWidth = width * 0.26f;
  // The spare width is shared out as four gaps. At width 900 the columns take 270, 324 and 234,
  // which leaves 72, so gap is 18, keysX 306 and padX 648.
  const float gap = (width - labelWidth - keysWidth - padWidth) / 4;
  const float keysX = gap * 2 + labelWidth, padX = keysX + keysWidth + gap;
  AddText(Make("Header", window, {0.5f, 1}, {0.5f, 1}, {0, -12}, {width - 40, 48}),
          Label("按键设置"), 34, lc::TextAnchor::MiddleCenter);
  AddText(Make("KeysHeader", window, {0, 1}, {0, 1}, {keysX, -top + 30}, {keysWidth, 26}),
          Label("键盘"), 22, lc::TextAnchor::MiddleCenter, {1, 0.88f, 0.54f, 1});
  AddText(Make("PadHeader", window, {0, 1}, {0, 1}, {padX, -top + 30}, {padWidth, 26}),
          Label("手柄"), 22, lc::TextAnchor::MiddleCenter, {1, 0.88f, 0.54f, 1});
  keyTexts_.clear();
  padTexts_.clear();
  // The click handlers hold this reference and not a raw pointer, so a click after the component
  // has gone does nothing.
  lc::Ref<ControlsPage> self(this);
  for (int i = 0; i < lc::kActionCount; ++i) {
    const lc::Action a = lc::Action(i);
    const float y = -top - 20 - row * float(i);
    lc::GameObject& line = Make(lc::ActionName(a), window, {0, 1}, {0, 1}, {0, y}, {width, row});
    AddText(Make("Label", line, {0, 0.5f}, {0, 0.5f}, {gap, 0}, {labelWidth, row - 4}),
            Label(kActionLabels[i]), 24, lc::TextAnchor::MiddleLeft);
    const glm::vec4 face{0.29f, 0.36f, 0.5f, 1};
    lc::Text& keys =
        AddButton(Make("Keys", line, {0, 0.5f}, {0, 0.5f}, {keysX, 0}, {keysWidth, row - 6}), face,
                  "", 22, [self, a] {
                    if (ControlsPage* me = self.Get()) me->Ask(a, false);
                  });
    lc::Text& pad =
        AddButton(Make("Pad", line, {0, 0.5f}, {0, 0.5f}, {padX, 0}, {padWidth, row - 6}), face, "",
                  22, [self, a] {
                    if (ControlsPage* me = self.Get()) me->Ask(a, true);
                  });
    keyTexts_.emplace_back(&keys);
    padTexts_.emplace_back(&pad);
  }
  message_ = &AddText(Make("Message", window, {0.5f, 0}, {0.5f, 0}, {0, 96}, {width - 40, 40}), "",
                      24, lc::TextAnchor::MiddleCenter, {1, 0.85f, 0.4f, 1});
  AddButton(Make("DefaultsBtn", window, {0.5f, 0}, {1, 0}, {-12, 20}, {240, 64}),
            {0.45f, 0.45f, 0.5f, 1}, Label("恢复默认"), 28, [self] {
              if (ControlsPage* me = self.Get()) me->ResetDefaults();
            });
  AddButton(Make("CloseBtn", window, {0.5f, 0}, {0, 0}, {12, 20}, {240, 64}), {1, 0.54f, 0.24f, 1},
            Label("关闭"), 28, [self] {
              if (ControlsPage* me = self.Get()) me->Close();
            });
}

void ControlsPage::Refresh() {
  const lc::Bindings& b = lc::Input::Get().bindings();
  for (size_t i = 0; i < keyTexts_.size(); ++i) {
    if (lc::Text* t = keyTexts_[i].Get()) t->text = Names(b.of[i].keys, false);
    if (lc::Text* t = padTexts_[i].Get()) t->text = Names(b.of[i].pad, true);
  }
}

void ControlsPage::Say(const std::string& text) {
  if (lc::Text* t = message_.Get()) t->text = text;
}

std::string ControlsPage::Message() const {
  lc::Text* t = message_.Get();
  return t ? t->text : "";
}

// Starts a question for one action on one kind of device. The page must be built, since the action
// indexes lists that Close empties.
void ControlsPage::Ask(lc::Action action, bool pad) {
  asking_ = true;
  askAction_ = action;
  askPad_ = pad;
  askSeconds_ = 0;
  lc::Input::Get().BeginCapture();
  Say(Label(pad ? "按下手柄按钮" : "按下新按键"));
  if (lc::Text* t = (pad ? padTexts_ : keyTexts_)[size_t(action)].Get()) t->text = "…";
}

void ControlsPage::ResetDefaults() {
  lc::Input::Get().SetBindings(lc::Bindings::Defaults());
  Keep();
  Refresh();
  Say(Label("已恢复默认"));
}

void ControlsPage::Keep() {
  std::string error;
  // Save is passed no bindings, so SetBindings has to come first. A failed save is only logged,
  // and the new keys stay in force for this session.
  if (!BindingsFile::Save(error)) lc::Log::Error("按键设置保存失败:" + error);
}

void ControlsPage::Take(int keycode, int padButton) {
  asking_ = false;
  // A copy: changes reach the game only through SetBindings, so the early returns below leave the
  // keys as they were.
  lc::Bindings b = lc::Input::Get().bindings();
  const std::string action = Label(kActionLabels[int(askAction_)]);
  // Esc on the keyboard puts the question away, unless it is the menu's key being asked for.
  if (keycode == lc::keycode::kEscape && (askPad_ || askAction_ != lc::Action::Menu)) {
    Say("");
    Refresh();
    return;
  }
  // Asked for a pad button and given a key, or the reverse, it asks again. askSeconds_ is not
  // reset, so wrong answers do not extend the wait.
  if (askPad_ != (padButton >= 0)) {  // the other kind of device answered
    Say(Label(askPad_ ? "按下手柄按钮" : "按下新按键"));
    asking_ = true;
    lc::Input::Get().BeginCapture();
    return;
  }
  const int code = askPad_ ? padButton : keycode;
  std::optional<lc::Action> clash =
      askPad_ ? b.PadClash(code, askAction_) : b.KeyClash(code, askAction_);
  // A code that another action holds is refused, not moved over. Refresh puts the old name back in
  // place of the "…".
  if (clash) {
    const std::string name = askPad_ ? lc::PadButtonName(code) : lc::KeyName(code);
    Say(FormatLabel(Label("按键冲突"), {name, Label(kActionLabels[int(*clash)])}));
    Refresh();
    return;
  }
  (askPad_ ? b[askAction_].pad : b[askAction_].keys) = {code};
  // The new code has replaced the whole list, so an action that had two keys is left with one.
  lc::Input::Get().SetBindings(b);
  Keep();
  Refresh();
  Say(FormatLabel(Label("按键已设置"),
                  {action, askPad_ ? lc::PadButtonName(code) : lc::KeyName(code)}));
}

void ControlsPage::Update() {
  if (!asking_) return;
  lc::Input& input = lc::Input::Get();
  int key = -1, pad = -1;
  // Looked at before the time limit, so an answer that arrives in the last frame still counts.
  if (input.TakeCapture(key, pad)) {
    Take(key, pad);
    return;
  }
  // Unscaled, so the wait also runs out while game time is paused.
  askSeconds_ += lc::Time::Get().unscaledDeltaTime;
  // The IsOpen test also ends the question when the page is hidden through a parent.
  if (askSeconds_ >= kCaptureSeconds || !IsOpen()) {
    asking_ = false;
    input.EndCapture();
    Say("");
    Refresh();
  }
}

LC_REGISTER_COMPONENT(ControlsPage, "ControlsPage",
                      .Field("Parent", &ControlsPage::Parent)
                          .Method("OpenControls", &ControlsPage::Open)
                          .Method("Close", &ControlsPage::Close)
                          .Method("ResetDefaults", &ControlsPage::ResetDefaults))
