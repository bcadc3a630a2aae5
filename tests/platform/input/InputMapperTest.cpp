/*
 * Feeds raw key, gamepad, mouse and touch events to an InputMapper and reads the stick, buttons
 * and pointers it writes into an Input, with no window or engine. Mapper calls take effect at
 * once, so a test can check the Input right after them. BeginFrame marks the frame boundary: it
 * clears the pressed and released edges and the pointer events, while held state carries over.
 * Where a test needs only the news of one frame, it must call BeginFrame before the events in
 * question.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/input/InputMapper.h"

namespace lc {
namespace {

class InputMapperTest : public ::testing::Test {
 protected:
  Input input;
  // Declared after input because members are built in that order and the mapper is handed a
  // reference to it.
  InputMapper mapper{input};
};

TEST_F(InputMapperTest, KeysSteerTheStick) {
  using namespace keycode;
  // Two directions at right angles are scaled back to length 1: W and D add up to (1, 1) and
  // become about (0.707, 0.707).
  const float d = std::sqrt(0.5f);
  // Opposite keys cancel out, two keys for the same direction count once, and keys that don't
  // steer leave the stick at rest.
  struct Case {
    std::vector<int> held;
    glm::vec2 stick;
  } cases[] = {
      {{kW}, {0, 1}},         {{kUp}, {0, 1}},         {{kS}, {0, -1}},    {{kDown}, {0, -1}},
      {{kA}, {-1, 0}},        {{kLeft}, {-1, 0}},      {{kD}, {1, 0}},     {{kRight}, {1, 0}},
      {{kW, kD}, {d, d}},     {{kS, kLeft}, {-d, -d}}, {{kA, kD}, {0, 0}}, {{kW, kUp}, {0, 1}},
      {{kE, kSpace}, {0, 0}},
  };
  for (const Case& c : cases) {
    // A new pair for each case keeps a key stuck in one case from bending the next.
    Input fresh;
    InputMapper m(fresh);
    for (int k : c.held) m.KeyDown(k);
    EXPECT_NEAR(fresh.stick().x, c.stick.x, 1e-6f);
    EXPECT_NEAR(fresh.stick().y, c.stick.y, 1e-6f);
    for (int k : c.held) m.KeyUp(k);
    EXPECT_EQ(fresh.stick(), glm::vec2(0));
  }
}

TEST_F(InputMapperTest, KeysAndPadButtonsPressThePhoneButtons) {
  using namespace keycode;
  struct Case {
    int key;
    const char* button;
  } keys[] = {{kLeftShift, kRunButton}, {kRightShift, kRunButton}, {kSpace, kHissButton},
              {kEscape, kMenuButton},   {kReturn, kConfirmButton}, {kKeypadEnter, kConfirmButton},
              {kBackspace, kBackButton}, {kTab, kNextTabButton},  {kQ, kPreviousTabButton}};
  for (const Case& c : keys) {
    input.BeginFrame();
    mapper.KeyDown(c.key);
    EXPECT_TRUE(input.GetButton(c.button)) << c.button;
    EXPECT_TRUE(input.GetButtonDown(c.button));
    input.BeginFrame();
    // A second key-down without a key-up between them must keep the button held without reporting
    // a new press.
    mapper.KeyDown(c.key);  // key repeat
    EXPECT_FALSE(input.GetButtonDown(c.button));
    mapper.KeyUp(c.key);
    EXPECT_FALSE(input.GetButton(c.button));
    EXPECT_TRUE(input.GetButtonUp(c.button));
  }
  // The pad's A is listed twice because one press must hold both Hiss and Confirm.
  struct PadCase {
    GamepadButton pad;
    const char* button;
  } pads[] = {{GamepadButton::A, kHissButton},
              {GamepadButton::A, kConfirmButton},
              {GamepadButton::Start, kMenuButton},
              {GamepadButton::B, kBackButton},
              {GamepadButton::RightShoulder, kNextTabButton},
              {GamepadButton::LeftShoulder, kPreviousTabButton}};
  for (const PadCase& c : pads) {
    mapper.GamepadButtonChanged(int(c.pad), true);
    EXPECT_TRUE(input.GetButton(c.button));
    mapper.GamepadButtonChanged(int(c.pad), false);
    EXPECT_FALSE(input.GetButton(c.button));
  }
  // Trigger values run from 0 to 32767, so 30000 is about 92% and 8000 about 24%. The switching
  // point lies somewhere between them; this test doesn't pin it down.
  mapper.GamepadAxisChanged(int(GamepadAxis::TriggerRight), 30000);
  EXPECT_TRUE(input.GetButton(kRunButton));
  mapper.GamepadAxisChanged(int(GamepadAxis::TriggerRight), 8000);
  EXPECT_FALSE(input.GetButton(kRunButton));
}

TEST_F(InputMapperTest, ChangedBindingsMoveAnActionToItsNewKeysAndTheDeviceInUseIsKnown) {
  Bindings b = Bindings::Defaults();
  b[Action::Hiss] = {{'h'}, {int(GamepadButton::X)}};
  b[Action::Up] = {{'i'}, {}};
  // The bindings are set on the Input after the mapper was built, so the mapper has to follow the
  // change rather than keep the defaults it started with.
  input.SetBindings(b);
  mapper.KeyDown(keycode::kSpace);
  EXPECT_FALSE(input.GetButton(kHissButton)) << "the old key still hisses";
  mapper.KeyUp(keycode::kSpace);
  mapper.KeyDown('h');
  EXPECT_TRUE(input.GetButton(kHissButton));
  EXPECT_EQ(input.device(), InputDevice::Keyboard);
  mapper.KeyUp('h');
  mapper.KeyDown(keycode::kW);
  EXPECT_EQ(input.stick(), glm::vec2(0)) << "W still steers";
  mapper.KeyDown('i');
  EXPECT_EQ(input.stick(), glm::vec2(0, 1));
  mapper.KeyUp('i');
  mapper.GamepadButtonChanged(int(GamepadButton::X), true);
  EXPECT_TRUE(input.GetButton(kHissButton));
  EXPECT_EQ(input.device(), InputDevice::Gamepad);
  // The left stick steers whatever the bindings say.
  mapper.GamepadAxisChanged(int(GamepadAxis::LeftX), 32767);
  EXPECT_GT(input.stick().x, 0.9f);
}

// The press edge outlives the release within the same frame. Code that polls only GetButton would
// miss such a tap.
TEST_F(InputMapperTest, ATapWithinOneFrameStillCountsAsPressed) {
  input.BeginFrame();
  mapper.KeyDown(keycode::kSpace);
  mapper.KeyUp(keycode::kSpace);
  EXPECT_TRUE(input.GetButtonDown(kHissButton));
  EXPECT_FALSE(input.GetButton(kHissButton));
}

// Run has two holders here and is released only when the last of them lets go.
TEST_F(InputMapperTest, ShiftAndTriggerHoldRunTogether) {
  mapper.KeyDown(keycode::kLeftShift);
  mapper.GamepadAxisChanged(int(GamepadAxis::TriggerRight), 32767);
  mapper.KeyUp(keycode::kLeftShift);
  EXPECT_TRUE(input.GetButton(kRunButton));  // the trigger still holds it
  mapper.GamepadAxisChanged(int(GamepadAxis::TriggerRight), 0);
  EXPECT_FALSE(input.GetButton(kRunButton));
}

TEST_F(InputMapperTest, TheLeftStickHasADeadZoneAndUpIsForward) {
  // SDL's stick Y grows downward.
  mapper.GamepadAxisChanged(int(GamepadAxis::LeftY), -32767);
  EXPECT_NEAR(input.stick().y, 1.0f, 1e-4f);
  // -0.2 of full travel is too small to steer, so the stick must read exactly zero rather than a
  // small value.
  mapper.GamepadAxisChanged(int(GamepadAxis::LeftY), int(-0.2f * 32767));
  EXPECT_EQ(input.stick(), glm::vec2(0));  // inside the dead zone
  mapper.GamepadAxisChanged(int(GamepadAxis::LeftY), 0);
  // An expected 0.5 means a dead zone of 0.25 with the rest stretched to the full range: (0.625 -
  // 0.25) / (1 - 0.25) = 0.5.
  mapper.GamepadAxisChanged(int(GamepadAxis::LeftX), int(0.625f * 32767));
  EXPECT_NEAR(input.stick().x, 0.5f, 1e-3f);  // rescaled past the dead zone
  // A pushed stick wins over keys; released, the keys steer again.
  mapper.KeyDown(keycode::kA);
  EXPECT_GT(input.stick().x, 0.0f);
  mapper.GamepadAxisChanged(int(GamepadAxis::LeftX), 0);
  EXPECT_EQ(input.stick(), glm::vec2(-1, 0));
  // A is still held, so the D-pad's up joins the key's left in one direction, (-1, 1), scaled to
  // length 1.
  mapper.GamepadButtonChanged(int(GamepadButton::DpadUp), true);
  EXPECT_NEAR(input.stick().y, std::sqrt(0.5f), 1e-6f);
}

// The stick and Run are set directly on the Input, behind the mapper's back. The events that
// follow leave the mapper's own result at rest: E does not steer, 1000 is about 3% of the stick's
// travel, and 100 barely moves the trigger. If the mapper wrote its state on every event, it would
// wipe out the on-screen controls.
TEST_F(InputMapperTest, OnlyChangesAreWrittenSoOtherWritersKeepTheirValues) {
  input.SetStick({0.3f, 0.7f});       // the on-screen joystick
  input.SetButton(kRunButton, true);  // its run button
  mapper.KeyDown(keycode::kE);
  mapper.GamepadAxisChanged(int(GamepadAxis::LeftX), 1000);
  mapper.GamepadAxisChanged(int(GamepadAxis::TriggerRight), 100);
  EXPECT_EQ(input.stick(), glm::vec2(0.3f, 0.7f));
  EXPECT_TRUE(input.GetButton(kRunButton));
}

TEST_F(InputMapperTest, WAndEReachTheDeveloperKeysOnlyWhenTheyAreOn) {
  input.BeginFrame();
  mapper.KeyDown(keycode::kW);
  mapper.KeyDown(keycode::kE);
  EXPECT_FALSE(input.GetKeyDown("W"));
  EXPECT_FALSE(input.GetKeyDown("E"));
  EXPECT_EQ(input.stick(), glm::vec2(0, 1));  // W still steers
  // Both keys are released first, so that the key-downs after the switch are new presses and not
  // repeats.
  mapper.KeyUp(keycode::kW);
  mapper.KeyUp(keycode::kE);
  input.SetDeveloperKeys(true);
  input.BeginFrame();
  mapper.KeyDown(keycode::kW);
  mapper.KeyDown(keycode::kE);
  EXPECT_TRUE(input.GetKeyDown("W"));
  EXPECT_TRUE(input.GetKeyDown("E"));
  EXPECT_FALSE(input.GetKeyDown("Q"));
}

// The mouse has pointer id 0, and fingers get small ids in place of the system's numbers: 9001
// becomes 1 and 42 becomes 2. Lifting 9001 frees 1, which finger 5 then takes. Ten calls give
// eight events, because hovering and the release of unknown finger 7 produce none.
TEST_F(InputMapperTest, MouseAndFingersBecomePointers) {
  mapper.MouseMotion({5, 5});  // hovering is not a touch
  mapper.MouseButton(true, {10, 20});
  mapper.MouseMotion({12, 22});
  mapper.Touch(9001, PointerPhase::Down, {100, 200});
  mapper.Touch(42, PointerPhase::Down, {300, 400});
  mapper.Touch(9001, PointerPhase::Move, {110, 210});
  mapper.Touch(9001, PointerPhase::Up, {120, 220});
  mapper.Touch(7, PointerPhase::Up, {0, 0});    // never went down here
  mapper.Touch(5, PointerPhase::Down, {1, 1});  // takes the freed id
  mapper.MouseButton(false, {12, 22});
  struct Expect {
    int id;
    PointerPhase phase;
    glm::vec2 position;
  } expected[] = {
      {0, PointerPhase::Down, {10, 20}},   {0, PointerPhase::Move, {12, 22}},
      {1, PointerPhase::Down, {100, 200}}, {2, PointerPhase::Down, {300, 400}},
      {1, PointerPhase::Move, {110, 210}}, {1, PointerPhase::Up, {120, 220}},
      {1, PointerPhase::Down, {1, 1}},     {0, PointerPhase::Up, {12, 22}},
  };
  const auto& events = input.pointerEvents();
  // Must stop the test on a mismatch, since the loop indexes expected by the number of events.
  ASSERT_EQ(events.size(), std::size(expected));
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].id, expected[i].id) << i;
    EXPECT_EQ(events[i].phase, expected[i].phase) << i;
    EXPECT_EQ(events[i].position, expected[i].position) << i;
  }
}

TEST_F(InputMapperTest, ReleaseAllLetsGoOfEverything) {
  mapper.KeyDown(keycode::kW);
  mapper.KeyDown(keycode::kLeftShift);
  mapper.GamepadButtonChanged(int(GamepadButton::A), true);
  mapper.MouseButton(true, {1, 2});
  mapper.Touch(3, PointerPhase::Down, {4, 5});
  // Clears the press edges and the two Down events, so whatever is seen below comes from
  // ReleaseAll.
  input.BeginFrame();
  mapper.ReleaseAll();
  EXPECT_EQ(input.stick(), glm::vec2(0));
  EXPECT_FALSE(input.GetButton(kRunButton));
  // The pad's A was holding Hiss. Letting go must show as a normal release edge, not just as a
  // button that is no longer held.
  EXPECT_TRUE(input.GetButtonUp(kHissButton));
  ASSERT_EQ(input.pointerEvents().size(), 2u);
  for (const PointerEvent& e : input.pointerEvents()) EXPECT_EQ(e.phase, PointerPhase::Up);
  // The mouse is released first and the finger second, at the place where it was last seen.
  EXPECT_EQ(input.pointerEvents()[1].position, glm::vec2(4, 5));
}

}  // namespace
}  // namespace lc
