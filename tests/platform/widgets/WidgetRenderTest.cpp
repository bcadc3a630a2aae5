// Draws widgets through the real desktop backend (SDL's offscreen driver) and reads the pixels
// back, so the GL path of the widgets (shader in both dialects, textures, blending, draw order)
// is checked and not only the triangles. Skipped where no GL context can be made.
#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "support/GlFixture.h"
#include "platform/widgets/WidgetRenderSystem.h"

namespace lc::test {
namespace {

class WidgetRenderTest : public GlFixture {
 protected:
  void SetUp() override { StartDesktop(); }
  FramePixels Capture() {
    Engine::Get().Frame(1.0f / 60.0f);
    // Draw once more and read that frame's back buffer before it is shown.
    Engine::Get().System<RenderSystem>().Render();
    Engine::Get().System<WidgetRenderSystem>().Render();
    return ReadBack("widgets");
  }
  static Image& Box(GameObject& parent, glm::vec2 lowerLeft, glm::vec2 size, glm::vec4 color) {
    GameObject& o = GameObject::Create("Box", &parent);
    RectTransform& r = o.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.anchoredPosition = lowerLeft;
    r.sizeDelta = size;
    Image& image = o.AddComponent<Image>();
    image.color = color;
    return image;
  }
};

TEST_P(WidgetRenderTest, ImagesTextAndFillsDrawInSiblingOrderOverTheWorld) {
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  Box(canvas, {20, 20}, {200, 100}, {1, 0, 0, 1});
  Box(canvas, {150, 20}, {100, 100}, {0, 0, 1, 1});  // later: in front of the red one
  GameObject& faded = GameObject::Create("Faded", &canvas);
  RectTransform& whole = faded.AddComponent<RectTransform>();
  whole.anchorMin = {0, 0};
  whole.anchorMax = {1, 1};
  whole.sizeDelta = {0, 0};
  faded.AddComponent<CanvasGroup>().alpha = 0.5f;
  Box(faded, {300, 20}, {100, 100}, {1, 1, 1, 1});
  Image& radial = Box(canvas, {450, 20}, {100, 100}, {0, 1, 0, 1});
  radial.filled = true;
  radial.fillMethod = FillMethod::Radial360;
  radial.fillOrigin = 2;
  radial.fillAmount = 0.25f;
  Image& paper = Box(canvas, {20, 200}, {300, 120}, {1, 1, 1, 1});
  GameObject& label = GameObject::Create("Label", &paper.gameObject());
  RectTransform& lr = label.AddComponent<RectTransform>();
  lr.anchorMin = {0, 0};
  lr.anchorMax = {1, 1};
  lr.sizeDelta = {0, 0};
  Text& text = label.AddComponent<Text>();
  text.text = "你好 Hi";
  text.fontSize = 60;
  text.color = {0, 0, 0, 1};

  FramePixels pic = Capture();
  ASSERT_EQ(pic.width, 640);
  // The frame's draw calls count the interface's as well as the world's.
  const RenderStats& stats = Engine::Get().System<RenderSystem>().stats();
  EXPECT_GE(stats.widgetDrawCalls, 1);
  EXPECT_GE(stats.drawCalls, stats.widgetDrawCalls);
  EXPECT_EQ(pic.At(60, 70), glm::ivec3(255, 0, 0));
  EXPECT_EQ(pic.At(200, 70), glm::ivec3(0, 0, 255));
  glm::ivec3 background = pic.At(600, 340);
  glm::ivec3 half = pic.At(350, 70);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(half[k], (255 + background[k]) / 2.0, 3) << k;
  EXPECT_EQ(pic.At(525, 95), glm::ivec3(0, 255, 0));  // upper-right quarter filled
  EXPECT_EQ(pic.At(475, 95), background);             // upper-left not
  EXPECT_EQ(pic.At(475, 45), background);
  int dark = 0;
  for (int y = 200; y < 320; ++y)
    for (int x = 20; x < 320; ++x) dark += pic.At(x, y) == glm::ivec3(0, 0, 0) ? 1 : 0;
  EXPECT_GT(dark, 300) << "the text is drawn";
  EXPECT_EQ(pic.At(25, 205), glm::ivec3(255, 255, 255));  // the paper around it
}

INSTANTIATE_TEST_SUITE_P(Contexts, WidgetRenderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GlEs3" : "GlCore3"; });

}  // namespace
}  // namespace lc::test
