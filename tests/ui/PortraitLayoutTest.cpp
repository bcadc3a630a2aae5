// A widget with a portrait layout moves to it on a tall screen and back when the screen turns.
#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/widgets/RectTransform.h"
#include "support/EngineFixture.h"
#include "ui/PortraitLayout.h"

namespace lc {
namespace {

// Builds one widget by hand, then turns the screen upright and back, stepping one frame after each
// turn before checking which layout values the widget holds.
class PortraitLayoutTest : public test::EngineFixture {
 protected:
  void TearDown() override {
    // The orientation is static state, so a test that ends or fails while upright would otherwise
    // pass portrait on to the next.
    Screen::SetOrientation(Screen::kLandscapeLeft);
    test::EngineFixture::TearDown();
  }
};

TEST_F(PortraitLayoutTest, GivenValuesApplyUprightAndTheWideLayoutComesBack) {
  GameObject& widget = GameObject::Create("Widget");
  RectTransform& rt = RectTransform::Ensure(widget);
  // Both anchors meet at the bottom-right corner, so sizeDelta is the full size: 200×80, drawn at
  // 100×40 by the half scale.
  rt.anchorMin = rt.anchorMax = {1, 0};
  rt.anchoredPosition = {-100, 50};
  rt.sizeDelta = {200, 80};
  widget.transform().SetLocalScale({0.5f, 0.5f, 1});
  auto& layout = widget.AddComponent<PortraitLayout>();
  layout.anchoredPosition = {-20, 300};
  layout.scale = {1, 1, 1};
  Frames(1);
  EXPECT_EQ(rt.anchoredPosition, glm::vec2(-100, 50));  // wide: as drawn

  Screen::SetOrientation(Screen::kPortrait);
  Frames(1);
  EXPECT_EQ(rt.anchoredPosition, glm::vec2(-20, 300));
  EXPECT_EQ(widget.transform().localScale(), glm::vec3(1));
  EXPECT_EQ(rt.sizeDelta, glm::vec2(200, 80));  // not given: kept
  EXPECT_EQ(rt.anchorMin, glm::vec2(1, 0));

  Screen::SetOrientation(Screen::kLandscapeLeft);
  Frames(1);
  // Exact equality: the wide values must return unchanged, with no rounding drift.
  EXPECT_EQ(rt.anchoredPosition, glm::vec2(-100, 50));
  EXPECT_EQ(widget.transform().localScale(), glm::vec3(0.5f, 0.5f, 1));
}

}  // namespace
}  // namespace lc
