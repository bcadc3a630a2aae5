// The small screen helpers: the canvas scale held within bounds on any screen and following a
// turned screen, the dropdown arrow that flips with its list, and the billboard that waits for
// a camera before it turns.
#include <glm/gtc/quaternion.hpp>

#include "platform/app/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/LookAtMe.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/RectTransform.h"
#include "support/EngineFixture.h"
#include "ui/ArrowFlip.h"
#include "ui/LimitCanvasScale.h"

namespace lc {
namespace {

using ScreenHelpersTest = test::EngineFixture;

TEST_F(ScreenHelpersTest, TheCanvasScaleBindsToTheNarrowerSideWithinItsBounds) {
  struct Case {
    int w, h;
    float scale;
  } cases[] = {
      {2400, 1080, 1.0f},    // wider than the reference: the height binds
      {1280, 720, 0.8f},     // two thirds, held at the lower bound
      {3840, 2160, 1.5f},    // twice, held at the upper bound
      {2160, 1620, 1.125f},  // squarer than 16:9: the width binds
      {1080, 1920, 1.0f},    // upright: against the reference turned upright
      {1080, 2400, 1.0f},    // a tall phone upright: the width binds
      {720, 1280, 0.8f},
  };
  Screen::SetSize(1280, 720);
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  auto& scaler = canvas.AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1920, 1080};
  canvas.AddComponent<LimitCanvasScale>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen::SetSize(c.w, c.h);  // the screen turns or changes: the next frame follows it
    Frame();
    EXPECT_EQ(scaler.uiScaleMode, CanvasScaleMode::ConstantPixelSize);
    EXPECT_FLOAT_EQ(scaler.scaleFactor, c.scale);
    EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->scaleFactor(), c.scale);
  }
  EXPECT_TRUE(log.Contains("当前屏幕分辨率：2400×1080，缩放因子：1.00"));
  int lines = log.Count("当前屏幕分辨率");
  Frames(3);  // an unchanged screen is not adjusted again
  EXPECT_EQ(log.Count("当前屏幕分辨率"), lines);
  Screen::SetSize(1280, 720);  // the screen outlives the engine: leave it as found
}

TEST_F(ScreenHelpersTest, TheLowerBoundNeverPushesTheLayoutOffTheScreen) {
  // The play and title canvases: laid out for 1280x720 and needing all of it in view.
  LimitCanvasScale limit;
  limit.fitResolution = {1280, 720};
  const glm::vec2 reference{1280, 720};
  struct Case {
    int w, h;
    float scale;
  } cases[] = {
      {405, 720, 0.5625f},  // a narrow upright window: below the bound, or 506 units across
      {540, 960, 0.75f},
      {720, 1280, 1.0f},
      {720, 1560, 1.0f},  // 9:19.5: the width binds, the height has room
      {1280, 720, 1.0f},
      {1024, 768, 0.8f},   // the bound itself still fits
      {2400, 1080, 1.5f},  // the upper bound is untouched
      {1280, 540, 0.75f},  // squat: the height binds, below the bound
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    float f = limit.FactorFor({float(c.w), float(c.h)}, reference);
    EXPECT_NEAR(f, c.scale, 1e-5f);
    // What matters to the player: the layout's rectangle fits the screen.
    bool portrait = c.h > c.w;
    glm::vec2 need = portrait ? glm::vec2(720, 1280) : glm::vec2(1280, 720);
    EXPECT_LE(need.x * f, c.w + 1e-3f);
    EXPECT_LE(need.y * f, c.h + 1e-3f);
  }
}

TEST_F(ScreenHelpersTest, TheArrowFlipsWithTheListAndRestsPointingDown) {
  for (bool useRotation : {true, false}) {
    SCOPED_TRACE(useRotation ? "turned" : "mirrored");
    GameObject& list = GameObject::Create("Dropdown");
    list.AddComponent<RectTransform>();
    auto& dropdown = list.AddComponent<Dropdown>();
    dropdown.options = {"a", "b"};
    GameObject& arrow = GameObject::Create("Arrow", &list);
    auto& arrowRect = arrow.AddComponent<RectTransform>();
    auto& flip = list.AddComponent<ArrowFlip>();
    flip.arrowRect = &arrowRect;
    flip.dropdown = &dropdown;
    flip.useRotation = useRotation;
    auto pointsUp = [&] {
      return useRotation ? glm::abs(glm::eulerAngles(arrow.transform().localRotation()).z) > 3
                         : arrow.transform().localScale().y < 0;
    };
    Frame();
    EXPECT_FALSE(pointsUp());
    // No button on the dropdown: every value change toggles, so a choice made in an opened
    // list leaves the arrow pointing down again.
    flip.ToggleArrow();  // opened
    EXPECT_TRUE(pointsUp());
    dropdown.SetValue(1);
    EXPECT_FALSE(pointsUp());
    EXPECT_FALSE(flip.isDropdownOpen);
  }
  GameObject& lonely = GameObject::Create("Lonely");
  lonely.AddComponent<ArrowFlip>();
  Frame();
  EXPECT_TRUE(log.Contains("请给ArrowFlip脚本赋值arrowRect和dropdown！", LogLevel::Error));
}

TEST_F(ScreenHelpersTest, ABillboardTurnsLikeTheCameraOnceOneExists) {
  GameObject& label = GameObject::Create("Label");
  auto& look = label.AddComponent<LookAtMe>();
  look.active = true;
  Frames(2);
  EXPECT_FALSE(look.target);
  GameObject& cam = GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();
  glm::quat turned = glm::angleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0));
  cam.transform().SetRotation(turned);
  Frame();  // takes the camera
  Frame();  // turns
  glm::quat got = label.transform().rotation();
  EXPECT_NEAR(glm::abs(glm::dot(got, turned)), 1, 1e-5);
}

}  // namespace
}  // namespace lc
