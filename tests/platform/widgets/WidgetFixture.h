// WidgetFixture: a headless engine on a 1280x720 screen whose backend feeds the pointer events
// and scripted clicks a test queues, so widgets take real pointer input. Points are given the
// way Input has them: screen pixels from the top-left corner.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/InputScript.h"
#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"

namespace lc::test {

struct QueuedInput {
  std::vector<PointerEvent> pointers;
  std::vector<std::string> clicks;
  InputScript* script = nullptr;  ///< applied at each frame's unscaled time, as the simulator does
};

class QueueBackend : public Backend {
 public:
  explicit QueueBackend(QueuedInput& q) : q_(q) {}
  bool PollEvents() override {
    for (auto& e : q_.pointers) Input::Get().PushPointer(e);
    for (auto& c : q_.clicks) Input::Get().PushClick(c);
    q_.pointers.clear();
    q_.clicks.clear();
    if (q_.script) q_.script->Apply(Time::Get().unscaledTime);
    return true;
  }

 private:
  QueuedInput& q_;
};

class WidgetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Screen::SetOrientation(Screen::kLandscapeLeft);
    Screen::SetSize(1280, 720);
    std::string error;
    ASSERT_TRUE(Engine::Get().Init(std::make_unique<QueueBackend>(queue), {}, error)) << error;
  }
  void TearDown() override {
    Engine::Get().Shutdown();
    Screen::SetOrientation(Screen::kLandscapeLeft);
    Screen::SetSize(1280, 720);
  }

  static void Frame() { Engine::Get().Frame(1.0f / 60.0f); }

  /// A root canvas of one pixel per unit.
  GameObject& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject& o = GameObject::Create(name);
    o.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return o;
  }
  /// A child widget centred on `position` (units from the parent's centre) of `size`.
  static RectTransform& MakeRect(GameObject& parent, const std::string& name, glm::vec2 position,
                                 glm::vec2 size) {
    GameObject& o = GameObject::Create(name, &parent);
    RectTransform& r = o.AddComponent<RectTransform>();
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return r;
  }
  static Button& MakeButton(GameObject& parent, const std::string& name, glm::vec2 position,
                            glm::vec2 size = {100, 60}) {
    RectTransform& r = MakeRect(parent, name, position, size);
    r.gameObject().AddComponent<Image>();
    return r.gameObject().AddComponent<Button>();
  }
  /// The centre of a widget as Input gives points (top-left origin).
  static glm::vec2 PointOf(const RectTransform& r) {
    glm::vec2 c = r.ScreenRect().center();
    return {c.x, float(Screen::height()) - c.y};
  }
  static glm::vec2 PointOf(const Component& c) {
    return PointOf(RectTransform::Ensure(c.gameObject()));
  }

  void Down(int id, glm::vec2 p) { queue.pointers.push_back({id, p, PointerPhase::Down}); }
  void Move(int id, glm::vec2 p) { queue.pointers.push_back({id, p, PointerPhase::Move}); }
  void Up(int id, glm::vec2 p) { queue.pointers.push_back({id, p, PointerPhase::Up}); }
  /// A press and release at one point, delivered in the next frame.
  void Tap(glm::vec2 p, int id = 0) {
    Down(id, p);
    Up(id, p);
  }

  QueuedInput queue;
  LogCapture log;
};

}  // namespace lc::test
