/*
 * Checks that rectangles end up where anchors, canvas scale and layout groups put them, on a
 * 1280x720 screen with y upwards. Each test sets fields, then runs Frame, or
 * ForceRebuildLayoutImmediate for one subtree, before it reads the resulting rectangles. On a
 * scaled canvas rect() is in canvas units and ScreenRect() in pixels, so the two differ by the
 * scale factor.
 */
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetFixture.h"

namespace lc::test {
namespace {

using LayoutTest = WidgetFixture;

TEST_F(LayoutTest, AnchorsPivotAndAnchoredPositionPlaceTheRectangleInScreenPixels) {
  GameObject& canvas = MakeCanvas();
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    WidgetRect expected;  // screen pixels, y-up
  };
  // The expected position is the lower-left corner. Centred: the pivot lands at (650, 380), less
  // half of 100x50 gives (600, 355). Lower right: 1280 - 390 - 120 = 770. Where the anchors are
  // apart, sizeDelta is added to the span between them: 1280 - 40 = 1240 wide, starting at 20. Top
  // bar: its top is at 720 - 10 = 710, its bottom at 630.
  for (Case c : {
           Case{"centred",
                {0.5f, 0.5f},
                {0.5f, 0.5f},
                {0.5f, 0.5f},
                {10, 20},
                {100, 50},
                {{600, 355}, {100, 50}}},
           Case{"lower-right corner",
                {1, 0},
                {1, 0},
                {1, 0},
                {-390, 160},
                {120, 120},
                {{770, 160}, {120, 120}}},
           Case{"stretched with margins",
                {0, 0},
                {1, 1},
                {0.5f, 0.5f},
                {0, 0},
                {-40, -20},
                {{20, 10}, {1240, 700}}},
           Case{"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {{0, 630}, {1280, 80}}},
       }) {
    SCOPED_TRACE(c.name);
    RectTransform& r = MakeRect(canvas, c.name, c.anchored, c.sizeDelta);
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    Frame();
    WidgetRect s = r.ScreenRect();
    EXPECT_NEAR(s.position.x, c.expected.position.x, 1e-3);
    EXPECT_NEAR(s.position.y, c.expected.position.y, 1e-3);
    EXPECT_NEAR(s.size.x, c.expected.size.x, 1e-3);
    EXPECT_NEAR(s.size.y, c.expected.size.y, 1e-3);
  }
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPositionAndTurningTheScreenKeepsAnchors) {
  GameObject& canvas = MakeCanvas();
  RectTransform& icon = MakeRect(canvas, "Icon", {0, 0}, {40, 40});
  RectTransform& button = MakeRect(canvas, "Button", {-390, 160}, {120, 120});
  button.anchorMin = button.anchorMax = {1, 0};
  Frame();
  // The next Frame has to carry this position over into anchoredPosition, (-540, -160), and not
  // move the icon back to its old place.
  icon.transform().SetPosition({100, 200, 0});  // game code places an icon in screen pixels
  Frame();
  EXPECT_NEAR(icon.anchoredPosition.x, 100 - 640, 1e-3);
  EXPECT_NEAR(icon.anchoredPosition.y, 200 - 360, 1e-3);
  EXPECT_NEAR(icon.ScreenRect().center().x, 100, 1e-3);

  Screen::SetOrientation(Screen::kPortrait);
  Frame();
  EXPECT_EQ(Screen::width(), 720);
  // The button's offset is now taken from the new right edge: 720 - 390 = 330, with y unchanged.
  EXPECT_NEAR(button.transform().position().x, 720 - 390, 1e-3);
  EXPECT_NEAR(button.transform().position().y, 160, 1e-3);
}

TEST_F(LayoutTest, TheCanvasScalerBlendsWidthAndHeightRatiosAndAFixedFactorWins) {
  struct Case {
    glm::vec2 screen;
    float match;
    float expected;
  };
  CanvasScaler s;
  s.referenceResolution = {1920, 1080};
  // A match of 0 takes the width ratio and 1 the height ratio: 2400 / 1920 = 1.25 against 1080 /
  // 1080 = 1. In between, the blend is geometric: ratios 2 and 1 at 0.5 give 1.414, where a plain
  // mean would give 1.5.
  for (Case c :
       {Case{{1280, 720}, 0, 2 / 3.0f}, Case{{1280, 720}, 1, 2 / 3.0f}, Case{{2400, 1080}, 1, 1.0f},
        Case{{2400, 1080}, 0, 1.25f}, Case{{3840, 1080}, 0.5f, std::sqrt(2.0f)}}) {
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.expected, 1e-4);
  }
  GameObject& canvas = MakeCanvas();
  CanvasScaler& scaler = canvas.AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1920, 1080};
  RectTransform& full = MakeRect(canvas, "Full", {0, 0}, {0, 0});
  full.anchorMin = {0, 0};
  full.anchorMax = {1, 1};
  Frame();
  EXPECT_NEAR(full.rect().size.x, 1920, 1e-2);  // canvas units
  EXPECT_NEAR(full.ScreenRect().size.x, 1280, 1e-2);
  // The fixed factor replaces the 2/3 worked out from the reference resolution: 1280 / 0.8 = 1600
  // canvas units, while the width in pixels stays 1280.
  scaler.SetScaleFactor(0.8f);
  Frame();
  EXPECT_NEAR(full.rect().size.x, 1600, 1e-2);
  EXPECT_NEAR(full.ScreenRect().size.x, 1280, 1e-2);
}

TEST_F(LayoutTest, AVerticalGroupStacksChildrenInSiblingOrder) {
  GameObject& canvas = MakeCanvas();
  RectTransform& list = MakeRect(canvas, "List", {0, 0}, {300, 400});
  auto& group = list.gameObject().AddComponent<VerticalLayoutGroup>();
  group.padding = {10, 10, 20, 0};
  group.spacing = 5;
  // The list is taller than its items, and sharing out the spare height would upset the offsets
  // below. Heights of 40, 50 and 60 put the tops 20, 65 and 120 below the list's top.
  group.childForceExpandHeight = false;
  std::vector<RectTransform*> items;
  for (int i = 0; i < 3; ++i)
    items.push_back(
        &MakeRect(list.gameObject(), "Item" + std::to_string(i), {0, 0}, {100, 40 + 10.0f * i}));
  items[1]->gameObject().AddComponent<LayoutElement>().ignoreLayout = false;
  Frame();
  auto top = [](RectTransform* r) { return r->ScreenRect().max().y; };
  float listTop = list.ScreenRect().max().y;
  EXPECT_NEAR(top(items[0]), listTop - 20, 1e-3);
  EXPECT_NEAR(top(items[1]), listTop - 20 - 40 - 5, 1e-3);
  EXPECT_NEAR(top(items[2]), listTop - 20 - 40 - 5 - 50 - 5, 1e-3);
  EXPECT_NEAR(items[0]->ScreenRect().min().x, list.ScreenRect().min().x + 10, 1e-3);

  // The order becomes items 2, 0, 1. With item 0 inactive, item 1 follows item 2 directly, 20 + 60
  // + 5 = 85 below the top.
  items[2]->transform().SetAsFirstSibling();
  items[0]->gameObject().SetActive(false);             // inactive children take no room
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);  // no frame needed
  EXPECT_NEAR(top(items[2]), listTop - 20, 1e-3);
  EXPECT_NEAR(top(items[1]), listTop - 20 - 60 - 5, 1e-3);
}

TEST_F(LayoutTest, HorizontalGroupsCentreAndExpandAndGridsFillRows) {
  GameObject& canvas = MakeCanvas();
  RectTransform& row = MakeRect(canvas, "Row", {0, 0}, {400, 100});
  auto& h = row.gameObject().AddComponent<HorizontalLayoutGroup>();
  h.childAlignment = TextAnchor::MiddleCenter;
  h.spacing = 10;
  h.childControlWidth = true;
  h.childForceExpandWidth = false;
  h.childForceExpandHeight = false;
  // A and B have no width of their own; childControlWidth gives them their preferredWidth. The
  // block is 100 + 10 + 50 = 160 wide, and B starts at 120 + 100 + 10 = 230.
  RectTransform& a = MakeRect(row.gameObject(), "A", {0, 0}, {0, 50});
  a.gameObject().AddComponent<LayoutElement>().preferredWidth = 100;
  RectTransform& b = MakeRect(row.gameObject(), "B", {0, 0}, {0, 50});
  b.gameObject().AddComponent<LayoutElement>().preferredWidth = 50;
  Frame();
  // 160 wide block centred in 400: starts 120 in.
  float left = row.ScreenRect().min().x;
  EXPECT_NEAR(a.ScreenRect().min().x, left + 120, 1e-3);
  EXPECT_NEAR(b.ScreenRect().min().x, left + 230, 1e-3);
  EXPECT_NEAR(a.ScreenRect().center().y, row.ScreenRect().center().y, 1e-3);
  h.childForceExpandWidth = true;
  Frame();
  EXPECT_NEAR(a.ScreenRect().size.x, 100 + 120, 1e-3);  // the spare 240 shared equally
  EXPECT_NEAR(b.ScreenRect().size.x, 50 + 120, 1e-3);

  RectTransform& grid = MakeRect(canvas, "Grid", {0, 0}, {330, 400});
  auto& g = grid.gameObject().AddComponent<GridLayoutGroup>();
  // Three cells need 3 * 100 + 2 * 10 = 320 of the 330 width and a fourth would need 430, so five
  // cells make two rows. The second row starts 80 + 10 = 90 lower.
  g.cellSize = {100, 80};
  g.spacing = {10, 10};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i)
    cells.push_back(&MakeRect(grid.gameObject(), "C" + std::to_string(i), {0, 0}, {1, 1}));
  Frame();
  glm::vec2 topLeft(grid.ScreenRect().min().x, grid.ScreenRect().max().y);
  EXPECT_NEAR(cells[2]->ScreenRect().min().x, topLeft.x + 220, 1e-3);  // three per row
  EXPECT_NEAR(cells[3]->ScreenRect().min().x, topLeft.x, 1e-3);
  EXPECT_NEAR(cells[3]->ScreenRect().max().y, topLeft.y - 90, 1e-3);
  EXPECT_NEAR(g.Preferred(1, 330), 80 * 2 + 10, 1e-3);
}

TEST_F(LayoutTest, ATextPanelFitsItsTextAndGrowsWithMoreLines) {
  GameObject& canvas = MakeCanvas();
  RectTransform& panel = MakeRect(canvas, "Tip", {0, 0}, {300, 10});
  auto& v = panel.gameObject().AddComponent<VerticalLayoutGroup>();
  v.padding = {10, 10, 10, 10};
  // The label has no size itself. Its width comes from the group, at most 300 - 20 = 280, and the
  // lines wrapped to that width decide the height that the fitter gives the panel.
  v.childControlHeight = true;
  v.childControlWidth = true;
  panel.gameObject().AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
  RectTransform& label = MakeRect(panel.gameObject(), "Text", {0, 0}, {0, 0});
  Text& text = label.gameObject().AddComponent<Text>();
  text.fontSize = 20;
  text.text = "one line";
  Frame();
  float one = panel.ScreenRect().size.y;
  EXPECT_GT(one, 20 + 20);
  text.text = "a much longer description of the daily mission that needs several lines to fit";
  LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
  float many = panel.ScreenRect().size.y;
  EXPECT_GT(many, one + 2 * 20);
  // The label fills the panel except for 10 of padding above and 10 below.
  EXPECT_NEAR(label.ScreenRect().size.y, many - 20, 1e-3);
}

}  // namespace
}  // namespace lc::test
