/*
 * Inspects the triangles that image widgets emit (area, bounds, colour, batches) without drawing
 * them. Most tests build one widget into a mesh shared by the fixture, with vertices in screen
 * units and y upwards. The last one goes through the widget system instead, to check opacity and
 * order over a whole canvas. A frame is run after widgets are made or resized and before their
 * mesh is read.
 */
#include "platform/render/Sprite.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/WidgetFixture.h"
#include "platform/widgets/WidgetMesh.h"
#include "platform/widgets/WidgetSystem.h"

namespace lc::test {
namespace {

class ImageTest : public WidgetFixture {
 protected:
  // The canvas is 1280x720 at one unit per pixel, so the image is centred on (640, 360); the
  // expected coordinates below follow from that.
  Image& MakeImage(glm::vec2 size) {
    GameObject& canvas = MakeCanvas();
    RectTransform& r = MakeRect(canvas, "Image", {0, 0}, size);
    Image& image = r.gameObject().AddComponent<Image>();
    Frame();
    return image;
  }
  // Starts from an empty mesh so that areas and counts describe this build alone. The result is
  // the shared member, so the next call overwrites it.
  WidgetMeshBuilder& Build(Image& image) {
    mesh.Clear();
    mesh.SetMatrix(image.transform().localToWorldMatrix());
    image.BuildMesh(mesh);
    return mesh;
  }
  static Sprite MakeSprite(int w, int h, glm::vec4 border = glm::vec4(0)) {
    Sprite s;
    s.width = w;
    s.height = h;
    s.pixels.assign(size_t(w) * h * 4, 255);
    s.border = border;
    return s;
  }
  WidgetMeshBuilder mesh;
};

TEST_F(ImageTest, ARadialFillCoversItsShareOfTheSquareFromTheTopClockwise) {
  Image& image = MakeImage({200, 200});
  image.filled = true;
  image.fillMethod = FillMethod::Radial360;
  image.fillOrigin = 2;  // top
  // Only multiples of an eighth are used: each is a 45-degree step, and these cut the square into
  // eight equal triangles of 100 * 100 / 2 = 5000. In between, area and angle part ways: a
  // 36-degree sweep (0.1) covers about 3633, not 4000.
  for (float amount : {0.0f, 0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.0f}) {
    SCOPED_TRACE(amount);
    image.fillAmount = amount;
    Build(image);
    EXPECT_NEAR(mesh.Area(0), 200 * 200 * amount, 1.0);
  }
  // A quarter from the top, clockwise, is the upper-right quarter.
  image.fillAmount = 0.25f;
  Build(image);
  // Without any vertices the loop below would pass while checking nothing.
  ASSERT_FALSE(mesh.vertices.empty());
  for (const WidgetVertex& v : mesh.vertices) {
    EXPECT_GE(v.position.x, 640 - 1e-3);
    EXPECT_GE(v.position.y, 360 - 1e-3);
  }
  image.fillClockwise = false;
  Build(image);
  for (const WidgetVertex& v : mesh.vertices) EXPECT_LE(v.position.x, 640 + 1e-3);
}

TEST_F(ImageTest, ALinearFillKeepsTheStartSideAndItsShare) {
  Image& image = MakeImage({200, 100});
  image.filled = true;
  struct Case {
    FillMethod method;
    int origin;
    glm::vec2 lo, hi;  // expected screen bounds at 0.3
  };
  // The image spans (540, 310) to (740, 410). At 0.3 a horizontal fill is 60 wide and a vertical
  // one 30 high; origin 0 keeps the left or bottom side, origin 1 the right or top.
  for (Case c : {Case{FillMethod::Horizontal, 0, {540, 310}, {600, 410}},
                 Case{FillMethod::Horizontal, 1, {680, 310}, {740, 410}},
                 Case{FillMethod::Vertical, 0, {540, 310}, {740, 340}},
                 Case{FillMethod::Vertical, 1, {540, 380}, {740, 410}}}) {
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = 0.3f;
    Build(image);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (auto& v : mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    EXPECT_NEAR(glm::distance(lo, c.lo), 0, 1e-3);
    EXPECT_NEAR(glm::distance(hi, c.hi), 0, 1e-3);
    EXPECT_EQ(mesh.vertices[0].uv, FontAtlas::WhiteUv());  // plain: the white texels
  }
}

TEST_F(ImageTest, ASlicedSpriteKeepsItsBordersAndPreserveAspectFitsInside) {
  Image& image = MakeImage({300, 100});
  Sprite rounded = MakeSprite(64, 64, {16, 16, 16, 16});
  image.sprite = &rounded;
  image.type = ImageType::Sliced;
  Build(image);
  // A three by three grid of quads, each of two triangles with no shared vertices.
  EXPECT_EQ(mesh.vertices.size(), 9u * 6);
  EXPECT_EQ(mesh.batches.at(0).sprite, &rounded);
  // The first quad is the lower-left corner: exactly the border's size, unstretched.
  glm::vec2 lo = mesh.vertices[0].position, hi = mesh.vertices[2].position;
  // Vertices 0 and 2 are opposite corners of that quad.
  EXPECT_NEAR(hi.x - lo.x, 16, 1e-3);
  EXPECT_NEAR(hi.y - lo.y, 16, 1e-3);
  EXPECT_NEAR(mesh.Area(0), 300 * 100, 1e-1);

  Sprite wide = MakeSprite(200, 100);
  image.sprite = &wide;
  image.type = ImageType::Simple;
  image.preserveAspect = true;
  RectTransform::Ensure(image.gameObject()).sizeDelta = {100, 100};
  Frame();
  Build(image);
  // The 200x100 sprite is halved to fit the 100-unit square, leaving the rest of its height empty.
  EXPECT_NEAR(mesh.Area(0), 100 * 50, 1e-1);
}

TEST_F(ImageTest, GroupOpacityMultipliesDownTheTreeAndLaterSiblingsDrawLater) {
  GameObject& canvas = MakeCanvas();
  canvas.AddComponent<CanvasGroup>().alpha = 0.5f;
  RectTransform& panel = MakeRect(canvas, "Panel", {0, 0}, {300, 300});
  panel.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  Image& back = panel.gameObject().AddComponent<Image>();
  back.color = {1, 0, 0, 1};
  Image& front = MakeRect(canvas, "Front", {0, 0}, {50, 50}).gameObject().AddComponent<Image>();
  front.color = {0, 0, 1, 0.8f};
  Frame();
  WidgetMeshBuilder out;
  Engine::Get().System<WidgetSystem>().BuildMesh(out);
  ASSERT_EQ(out.vertices.size(), 12u);
  // The panel comes first: 0.5 from the canvas times 0.5 from its own group. The front image
  // starts at vertex 6 and hangs from the canvas, not the panel, so it gets 0.5 * 0.8 = 0.4.
  EXPECT_NEAR(out.vertices[0].color.a, 0.25f, 1e-6);
  EXPECT_EQ(glm::vec3(out.vertices[0].color), glm::vec3(1, 0, 0));
  EXPECT_NEAR(out.vertices[6].color.a, 0.4f, 1e-6);
  front.gameObject().SetActive(false);
  Frame();
  Engine::Get().System<WidgetSystem>().BuildMesh(out);
  // The builder was not cleared in between, so six vertices also show that the system's build
  // replaces the old contents.
  EXPECT_EQ(out.vertices.size(), 6u);
}

}  // namespace
}  // namespace lc::test
