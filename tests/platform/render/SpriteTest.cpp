/*
 * Checks sprites byte by byte. Interface icons are looked up by name and must carry a full RGBA
 * buffer, while JSON recipes are rasterised and must either blend their shapes in order or fail
 * with a message. Both tests read alpha through one shared helper.
 */
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRecipe.h"
#include "support/EngineFixture.h"

namespace lc::test {
namespace {

using SpriteTest = EngineFixture;

uint8_t AlphaAt(const Sprite& s, int x, int y) {
  return s.pixels[(size_t(y) * s.width + x) * 4 + 3];
}

TEST_F(SpriteTest, TheInterfaceIconsLoadByNameAsPictures) {
  for (const char* name :
       {"Icon_Power", "Icon_ExtraPower", "Icon_Hunger", "Icon_Coin", "Icon_Hiss", "Icon_Skin",
        "Icon_Arrow", "Btn_Rect", "Btn_Round", "Panel", "Joystick_Base", "Joystick_Handle"}) {
    SCOPED_TRACE(name);
    Sprite* s = Sprite::Find(name);
    ASSERT_NE(s, nullptr);
    // AlphaAt indexes the buffer with no bounds check, so a buffer of the wrong size has to stop
    // the test here.
    ASSERT_EQ(s->pixels.size(), size_t(s->width) * s->height * 4);
    EXPECT_GT(AlphaAt(*s, s->width / 2, s->height / 2), 0);  // something drawn in the middle
  }
  EXPECT_EQ(Sprite::Find("Panel")->border, glm::vec4(36));
  EXPECT_EQ(Sprite::Find("Icon_Nope"), nullptr);
}

TEST_F(SpriteTest, ARecipeIsPaintedInOrderWithSmoothEdges) {
  Sprite s;
  std::string error;
  json recipe = json::parse(R"({"width": 32, "height": 32, "shapes": [
      {"type": "circle", "center": [16, 16], "radius": 12, "fill": "#FF0000"},
      {"type": "roundRect", "rect": [12, 12, 8, 8], "radius": 2, "fill": "#0000FF80"}]})");
  ASSERT_TRUE(RasteriseSpriteRecipe(recipe, s, error)) << error;
  const uint8_t* centre = &s.pixels[(16 * 32 + 16) * 4];
  EXPECT_EQ(centre[3], 255);       // red under half-transparent blue stays opaque
  // 0x80 is 128 of 255, about 0.502: red keeps 255 * 0.498 = 127 and blue adds 128.
  EXPECT_NEAR(centre[0], 127, 2);  // and mixes
  EXPECT_NEAR(centre[2], 128, 2);
  EXPECT_EQ(AlphaAt(s, 0, 0), 0);     // outside the circle
  EXPECT_EQ(AlphaAt(s, 16, 6), 255);  // inside
  // Its corners lie between 11.3 and 12.7 from the circle's centre, either side of the radius of
  // 12.
  uint8_t edge = AlphaAt(s, 7, 7);    // a pixel on the outline is partly covered
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);

  for (const char* bad : {R"({"shapes": [{"type": "star"}]})",
                          R"({"shapes": [{"type": "polygon", "points": [[0, 0], [1, 1]]}]})",
                          R"({"shapes": [{"type": "circle", "radius": 3}]})"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(RasteriseSpriteRecipe(json::parse(bad), s, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace lc::test
