#include "platform/widgets/Slider.h"
#include "platform/widgets/WidgetFixture.h"

namespace lc::test {
namespace {

class SliderTest : public WidgetFixture {
 protected:
  // A 200-unit slider across the screen's centre (x 540..740) with a stretching fill area.
  Slider& MakeSlider() {
    GameObject& canvas = MakeCanvas();
    RectTransform& r = MakeRect(canvas, "Slider", {0, 0}, {200, 30});
    r.gameObject().AddComponent<Image>();
    Slider& s = r.gameObject().AddComponent<Slider>();
    RectTransform& area = MakeRect(r.gameObject(), "Fill Area", {0, 0}, {0, 0});
    area.anchorMin = {0, 0};
    area.anchorMax = {1, 1};
    RectTransform& fill = MakeRect(area.gameObject(), "Fill", {0, 0}, {0, 0});
    fill.gameObject().AddComponent<Image>();
    s.fillRect = &fill;
    s.onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    Frame();
    return s;
  }
  std::vector<float> changes;
};

TEST_F(SliderTest, SetWithoutNotificationCallsNoListenerButMovesTheFill) {
  Slider& s = MakeSlider();
  s.SetValueWithoutNotify(0.25f);
  EXPECT_TRUE(changes.empty());
  EXPECT_FLOAT_EQ(s.value, 0.25f);
  Frame();
  EXPECT_NEAR(s.fillRect->ScreenRect().size.x, 50, 1e-3);
  s.SetValue(0.75f);
  s.SetValue(0.75f);  // unchanged: no second call
  EXPECT_EQ(changes, std::vector<float>{0.75f});
}

TEST_F(SliderTest, DraggingSetsTheValueUnderThePointerClampedToTheRange) {
  Slider& s = MakeSlider();
  float y = 360;
  Down(1, {640, y});
  Frame();
  EXPECT_NEAR(s.value, 0.5f, 1e-4);
  Move(1, {590, y});
  Frame();
  EXPECT_NEAR(s.value, 0.25f, 1e-4);
  Move(1, {900, y + 200});  // off the slider: still dragging, clamped
  Frame();
  EXPECT_FLOAT_EQ(s.value, 1.0f);
  Up(1, {900, y});
  Move(1, {540, y});  // released: no longer drags
  Frame();
  EXPECT_FLOAT_EQ(s.value, 1.0f);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_NEAR(changes[1], 0.25f, 1e-4);
}

TEST_F(SliderTest, WholeNumbersAndAReversedDirectionMapTheTrack) {
  Slider& s = MakeSlider();
  s.minValue = 0;
  s.maxValue = 10;
  s.wholeNumbers = true;
  s.direction = SliderDirection::RightToLeft;
  Down(1, {540 + 200 * 0.33f, 360});  // a third from the left: two thirds of a reversed track
  Frame();
  EXPECT_FLOAT_EQ(s.value, 7.0f);
  Frame();
  // The reversed fill grows from the right edge.
  WidgetRect fill = s.fillRect->ScreenRect();
  EXPECT_NEAR(fill.max().x, 740, 1e-3);
  EXPECT_NEAR(fill.size.x, 140, 1e-3);
}

TEST_F(SliderTest, AScrollbarHandleKeepsWhereItWasGrabbedAndTheTrackJumps) {
  GameObject& canvas = MakeCanvas();
  RectTransform& r = MakeRect(canvas, "Scrollbar", {0, 0}, {200, 20});
  r.gameObject().AddComponent<Image>();
  Scrollbar& bar = r.gameObject().AddComponent<Scrollbar>();
  RectTransform& handle = MakeRect(r.gameObject(), "Handle", {0, 0}, {0, 0});
  handle.gameObject().AddComponent<Image>();
  bar.handleRect = &handle;
  bar.size = 0.2f;
  std::vector<float> seen;
  bar.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  bar.SetValueWithoutNotify(0);
  Frame();
  EXPECT_NEAR(handle.ScreenRect().min().x, 540, 1e-3);
  EXPECT_NEAR(handle.ScreenRect().size.x, 40, 1e-3);
  // Grab the handle off its centre and drag 80 units: the value follows the travel.
  Down(2, {550, 360});
  Move(2, {630, 360});
  Frame();
  EXPECT_NEAR(bar.value, 0.5f, 1e-4);
  Up(2, {630, 360});
  Frame();
  // A press on the track centres the handle there.
  Down(2, {720, 360});
  Up(2, {720, 360});
  Frame();
  EXPECT_NEAR(bar.value, (0.9f - 0.1f) / 0.8f, 1e-4);
  ASSERT_FALSE(seen.empty());
  seen.clear();
  bar.SetValueWithoutNotify(0.3f);
  EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace lc::test
