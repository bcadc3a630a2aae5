/*
 * Checks how a Joystick turns finger drags, keyboard or gamepad input and scripted pointers into a
 * direction. Queued pointer events take effect in the next Frame, after which the tests read
 * Direction(). The finger that pressed the zone owns the stick until it lifts, whatever other
 * fingers do meanwhile. Pointer positions count y downwards from the top, while screen rectangles
 * and directions count it upwards, so the sign flips between them.
 */
#include "platform/widgets/Joystick.h"
#include "platform/widgets/WidgetFixture.h"

namespace lc::test {
namespace {

class JoystickTest : public WidgetFixture {
 protected:
  // The zone is the lower-left 400x400 of the screen; the base (radius 80) rests inside it.
  Joystick& MakeStick() {
    GameObject& canvas = MakeCanvas();
    RectTransform& zone = MakeRect(canvas, "Zone", {0, 0}, {400, 400});
    // Anchors and pivot in the corner make the zone span 0 to 400 both ways. The base is placed
    // from the zone's centre (200, 200), so (-100, -100) rests it at (100, 100).
    zone.anchorMin = zone.anchorMax = zone.pivot = {0, 0};
    Joystick& stick = zone.gameObject().AddComponent<Joystick>();
    RectTransform& base = MakeRect(zone.gameObject(), "Base", {-100, -100}, {160, 160});
    base.gameObject().AddComponent<Image>();
    RectTransform& knob = MakeRect(base.gameObject(), "Handle", {0, 0}, {70, 70});
    knob.gameObject().AddComponent<Image>();
    stick.background = &base;
    stick.handle = &knob;
    Frame();
    return stick;
  }
};

TEST_F(JoystickTest, ReportsTheDraggedDirectionAndZeroOnRelease) {
  Joystick& stick = MakeStick();
  glm::vec2 press(150, 600);  // top-left coordinates: 120 above the bottom
  Down(1, press);
  Frame();
  // The base came to the thumb.
  EXPECT_NEAR(stick.background->ScreenRect().center().x, 150, 1e-3);
  EXPECT_NEAR(stick.background->ScreenRect().center().y, 120, 1e-3);
  EXPECT_EQ(stick.Direction(), glm::vec2(0));

  struct Case {
    glm::vec2 drag;  // from the press, pixels, y down
    glm::vec2 direction;
  };
  // Each drag is measured from the press, not from the previous case, and divided by the radius
  // 80. {0, -40} gives 40 / 80 = 0.5 up; {60, 80} is 100 long and is cut to length 1, giving (0.6,
  // -0.8); {4, 0} is only 0.05 and counts as no movement.
  for (Case c : {Case{{80, 0}, {1, 0}}, Case{{0, -40}, {0, 0.5f}}, Case{{-300, 0}, {-1, 0}},
                 Case{{60, 80}, {0.6f, -0.8f}}, Case{{4, 0}, {0, 0}}}) {
    Move(1, press + c.drag);
    Frame();
    EXPECT_NEAR(stick.Direction().x, c.direction.x, 1e-4);
    EXPECT_NEAR(stick.Direction().y, c.direction.y, 1e-4);
  }
  Up(1, press);
  Frame();
  EXPECT_EQ(stick.Direction(), glm::vec2(0));
  EXPECT_FALSE(stick.isHeld());
  EXPECT_EQ(stick.background->anchoredPosition, glm::vec2(-100, -100));  // back at rest
}

TEST_F(JoystickTest, OneFingerSteersWhileAnotherPressesAButton) {
  Joystick& stick = MakeStick();
  Button& run =
      MakeButton(stick.gameObject().transform().parent()->gameObject(), "Run", {500, -250});
  int presses = 0, releases = 0;
  run.onPress.AddListener([&] { ++presses; });
  run.onRelease.AddListener([&] { ++releases; });
  Frame();
  Down(1, {150, 600});
  Move(1, {230, 600});
  Down(2, PointOf(run));
  Frame();
  EXPECT_NEAR(stick.Direction().x, 1, 1e-4);
  EXPECT_EQ(presses, 1);
  // The second finger wandering into the zone neither steals nor moves the stick.
  Move(2, {100, 500});
  Down(3, {60, 650});
  Frame();
  EXPECT_NEAR(stick.Direction().x, 1, 1e-4);
  // Finger 2 lifts inside the zone, far from Run, yet the button it pressed still gets the
  // release.
  Up(2, {100, 500});
  Up(3, {60, 650});
  Frame();
  EXPECT_EQ(releases, 1);
  EXPECT_NEAR(stick.Direction().x, 1, 1e-4);
  Up(1, {230, 600});
  Frame();
  EXPECT_EQ(stick.Direction(), glm::vec2(0));
}

TEST_F(JoystickTest, WithNoFingerOnItTheKeyboardOrGamepadDirectionComesThrough) {
  Joystick& stick = MakeStick();
  Input::Get().SetStick({0, 1});
  Frame();
  EXPECT_EQ(stick.Direction(), glm::vec2(0, 1));
  EXPECT_NEAR(stick.handle->anchoredPosition.y, 80, 1e-4);  // the knob shows it
  Down(1, {150, 600});
  Move(1, {150 - 80, 600});
  Frame();
  EXPECT_NEAR(stick.Direction().x, -1, 1e-4);  // a finger overrides the keys
  Up(1, {70, 600});
  Frame();
  EXPECT_EQ(stick.Direction(), glm::vec2(0, 1));
  // The direction was set on the shared Input object, so the test puts it back to zero itself.
  Input::Get().SetStick({0, 0});
}

TEST_F(JoystickTest, AnInputScriptDragsTheStickWithOneFingerAndPressesAButtonWithAnother) {
  Joystick& stick = MakeStick();
  Button& hiss = MakeButton(stick.transform().parent()->gameObject(), "Hiss", {500, -250});
  int clicks = 0;
  hiss.onClick.AddListener([&] { ++clicks; });
  InputScript script;
  std::string error;
  // Hiss sits 500 right of and 250 below the centre (640, 360), which is (1140, 610) in pointer
  // coordinates. Finger 1 moves from y 600 to 520, and those 80 pixels up are full deflection.
  ASSERT_TRUE(script.Parse(R"([
      {"at": 0.1, "pointer": "down", "id": 1, "position": [150, 600]},
      {"at": 0.2, "pointer": "move", "id": 1, "position": [150, 520]},
      {"at": 0.3, "pointer": "down", "id": 2, "position": [1140, 610]},
      {"at": 0.3, "pointer": "up", "id": 2, "position": [1140, 610]},
      {"at": 0.5, "pointer": "up", "id": 1, "position": [150, 520]}])",
                           error))
      << error;
  queue.script = &script;
  std::vector<glm::vec2> directions;
  for (int i = 0; i < 36; ++i) {
    Frame();
    if (i % 6 == 5) directions.push_back(stick.Direction());
  }
  // The queue was given the address of a local script, so it must let go before that script is
  // destroyed.
  queue.script = nullptr;
  ASSERT_EQ(directions.size(), 6u);  // at 0.1, 0.2, ... 0.6 s
  EXPECT_EQ(directions[0], glm::vec2(0));
  EXPECT_NEAR(directions[1].y, 1, 1e-4);  // pushed up
  EXPECT_NEAR(directions[3].y, 1, 1e-4);  // still held while the other finger tapped
  EXPECT_EQ(directions[5], glm::vec2(0));
  EXPECT_EQ(clicks, 1);

  // Parsing refuses an unknown pointer action and a press without a position.
  InputScript bad;
  EXPECT_FALSE(bad.Parse(R"([{"at": 0, "pointer": "tap", "position": [1, 2]}])", error));
  EXPECT_FALSE(bad.Parse(R"([{"at": 0, "pointer": "down"}])", error));
}

}  // namespace
}  // namespace lc::test
