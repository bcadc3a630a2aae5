/*
 * Checks which widget receives a pointer event and which listeners run as a result. Tests queue
 * presses, moves, releases or clicks by path, and the next Frame delivers them. A Frame also runs
 * between creating widgets and picking a point on them, so that their places are settled. The
 * front-most widget that accepts rays takes the press, decided by canvas sorting order and, within
 * a canvas, by sibling order.
 */
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetFixture.h"
#include "platform/widgets/WidgetSystem.h"

namespace lc::test {
namespace {

using PointerDispatchTest = WidgetFixture;

TEST_F(PointerDispatchTest, AClickReachesOnlyTheFrontMostButtonAndSiblingOrderDecidesWhichThatIs) {
  GameObject& canvas = MakeCanvas();
  Button& back = MakeButton(canvas, "Back", {0, 0});
  Button& front = MakeButton(canvas, "Front", {20, 0});  // later sibling: drawn in front
  int backClicks = 0, frontClicks = 0;
  back.onClick.AddListener([&] { ++backClicks; });
  front.onClick.AddListener([&] { ++frontClicks; });
  Frame();
  // Front is 20 to the right of Back, so this point is Front's centre and still lies on Back.
  glm::vec2 overlap = PointOf(back) + glm::vec2(20, 0);
  Tap(overlap);
  Frame();
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);

  front.transform().SetAsFirstSibling();  // now behind
  Frame();
  Tap(overlap);
  Frame();
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 1);

  // Off the front button but on the back one's left part.
  Tap(PointOf(back) - glm::vec2(40, 0));
  Frame();
  EXPECT_EQ(backClicks, 2);
}

TEST_F(PointerDispatchTest, APanelInFrontBlocksUnlessItLetsRaysThrough) {
  struct Case {
    const char* name;
    bool panelRaycast;
    bool groupBlocks;
    int expectedClicks;
  };
  // The panel is in front of the button's centre in each case. An Image that takes no rays, or a
  // group that does not block them, is enough by itself to let the click pass.
  for (Case c : {Case{"blocking panel", true, true, 0}, Case{"panel without rays", false, true, 1},
                 Case{"group that lets rays through", true, false, 1}}) {
    SCOPED_TRACE(c.name);
    GameObject& canvas = MakeCanvas();
    Button& button = MakeButton(canvas, "Button", {0, 0});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    RectTransform& panel = MakeRect(canvas, "Panel", {0, 0}, {400, 400});
    panel.gameObject().AddComponent<Image>().raycastTarget = c.panelRaycast;
    panel.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = c.groupBlocks;
    Frame();
    Tap(PointOf(button));
    Frame();
    EXPECT_EQ(clicks, c.expectedClicks);
    // This canvas is removed, and a Frame run, before the next case builds one under the same
    // name. The button's listener also refers to this round's clicks, which ends with the loop
    // body.
    GameObject::Destroy(canvas);
    Frame();
  }
}

TEST_F(PointerDispatchTest, ANonInteractableButtonIgnoresPressesAndClicks) {
  struct Case {
    const char* name;
    bool own;
    bool group;
  };
  for (Case c : {Case{"own flag off", false, true}, Case{"group not interactable", true, false}}) {
    SCOPED_TRACE(c.name);
    GameObject& canvas = MakeCanvas();
    // The group sits on the canvas, an ancestor of the button. Either flag being off is enough to
    // disable the button.
    canvas.AddComponent<CanvasGroup>().interactable = c.group;
    Button& button = MakeButton(canvas, "Button", {0, 0});
    button.interactable = c.own;
    int events = 0;
    button.onClick.AddListener([&] { ++events; });
    button.onPress.AddListener([&] { ++events; });
    button.onRelease.AddListener([&] { ++events; });
    Frame();
    // A tap and a click by path are tried in the same frame; neither may reach a listener.
    Tap(PointOf(button));
    queue.clicks.push_back("Canvas/Button");
    Frame();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(button.currentState(), SelectionState::Disabled);
    EXPECT_EQ(button.GetComponent<Image>()->tint, button.disabledColor);
    GameObject::Destroy(canvas);
    Frame();
  }
}

TEST_F(PointerDispatchTest, PressAndReleaseAreReportedAndAReleaseElsewhereIsNoClick) {
  GameObject& canvas = MakeCanvas();
  Button& button = MakeButton(canvas, "Run", {0, 0});
  std::vector<std::string> seen;
  button.onPress.AddListener([&] { seen.push_back("press"); });
  button.onRelease.AddListener([&] { seen.push_back("release"); });
  button.onClick.AddListener([&] { seen.push_back("click"); });
  Frame();
  glm::vec2 p = PointOf(button);
  Down(3, p);
  Frame();
  EXPECT_EQ(button.currentState(), SelectionState::Pressed);
  EXPECT_EQ(button.GetComponent<Image>()->tint, button.pressedColor);
  // The finger drags 300 pixels away before lifting. The button that took the press still hears
  // the release, so the two stay paired, but a click also needs the finger to lift over the
  // button.
  Move(3, p + glm::vec2(300, 0));
  Up(3, p + glm::vec2(300, 0));
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"press", "release"}));
  Tap(p, 4);
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"press", "release", "press", "release", "click"}));
}

TEST_F(PointerDispatchTest, TheMouseHighlightsTheButtonItHovers) {
  GameObject& canvas = MakeCanvas();
  Button& button = MakeButton(canvas, "Button", {0, 0});
  Frame();
  // Pointer 0 stands for the mouse, which changes the state by moving alone, without a press.
  Move(0, PointOf(button));
  Frame();
  EXPECT_EQ(button.currentState(), SelectionState::Highlighted);
  Move(0, {5, 5});
  Frame();
  EXPECT_EQ(button.currentState(), SelectionState::Normal);
}

TEST_F(PointerDispatchTest, AHigherSortingCanvasTakesThePointerFirst) {
  GameObject& low = MakeCanvas("Low", 5);
  GameObject& high = MakeCanvas("High", 1);
  // High starts with 1 against Low's 5 and is raised only now, so the sorting order must be read
  // after creation for High to win.
  high.GetComponent<Canvas>()->sortingOrder = 10;
  Button& under = MakeButton(low, "B", {0, 0});
  Button& over = MakeButton(high, "B", {0, 0});
  int u = 0, o = 0;
  under.onClick.AddListener([&] { ++u; });
  over.onClick.AddListener([&] { ++o; });
  Frame();
  Tap(PointOf(under));
  Frame();
  EXPECT_EQ(o, 1);
  EXPECT_EQ(u, 0);
}

TEST_F(PointerDispatchTest, AScriptClicksAButtonByItsPathAndAWrongPathIsLogged) {
  GameObject& canvas = MakeCanvas();
  GameObject& menu = GameObject::Create("Menu", &canvas);
  menu.AddComponent<RectTransform>();
  Button& restart = MakeButton(menu, "Restart", {0, 0});
  int clicks = 0;
  restart.onClick.AddListener([&] { ++clicks; });
  // The missing path gives an error in the log, while the valid click in the same batch still
  // counts.
  queue.clicks = {"Canvas/Menu/Restart", "Canvas/Menu/Nothing"};
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.Contains("Canvas/Menu/Nothing", LogLevel::Error));
  menu.SetActive(false);
  queue.clicks = {"Canvas/Menu/Restart"};
  Frame();
  EXPECT_EQ(clicks, 1);  // a hidden button cannot be clicked
}

TEST_F(PointerDispatchTest, ListenersMayRemoveThemselvesAndAddOthersWhileBeingCalled) {
  GameObject& canvas = MakeCanvas();
  Button& b = MakeButton(canvas, "B", {0, 0});
  int once = 0, later = 0, id = 0;
  // id is captured by reference because AddListener returns it only after the lambda has been
  // made. The lambda goes on using b and later after removing itself, so the event must keep it
  // alive until the call returns.
  id = b.onClick.AddListener([&] {
    ++once;
    b.onClick.RemoveListener(id);
    b.onClick.AddListener([&] { ++later; });
  });
  queue.clicks = {"Canvas/B"};
  Frame();
  EXPECT_EQ(once, 1);
  EXPECT_EQ(later, 0);  // added during the call: from the next one on
  queue.clicks = {"Canvas/B"};
  Frame();
  EXPECT_EQ(once, 1);
  EXPECT_EQ(later, 1);
}

TEST_F(PointerDispatchTest, ADropdownOpensAListWhoseItemSetsTheValueAndAPressOutsideClosesIt) {
  GameObject& canvas = MakeCanvas();
  RectTransform& r = MakeRect(canvas, "Language", {0, 100}, {240, 50});
  r.gameObject().AddComponent<Image>();
  Dropdown& dropdown = r.gameObject().AddComponent<Dropdown>();
  RectTransform& caption = MakeRect(r.gameObject(), "Caption", {0, 0}, {200, 40});
  dropdown.captionText = &caption.gameObject().AddComponent<Text>();
  dropdown.options = {"简体中文", "English"};
  std::vector<int> changes;
  dropdown.onValueChanged.AddListener([&](int v) { changes.push_back(v); });
  Frame();
  EXPECT_EQ(dropdown.captionText->text, "简体中文");

  Tap(PointOf(dropdown));
  Frame();
  ASSERT_TRUE(dropdown.IsExpanded());
  // Items are numbered from 0 in a list under the dropdown itself, so Item 1 is options[1],
  // English.
  Transform* item = r.transform().Find("Dropdown List/Item 1");
  ASSERT_NE(item, nullptr);
  // One more Frame lets the new list be laid out before PointOf reads the item's place.
  Frame();
  Tap(PointOf(item->gameObject().transform()));
  Frame();
  EXPECT_FALSE(dropdown.IsExpanded());
  EXPECT_EQ(dropdown.value, 1);
  EXPECT_EQ(changes, std::vector<int>{1});
  EXPECT_EQ(dropdown.captionText->text, "English");

  // Open again and press far away: closed, nothing chosen, and the press goes no further.
  Button& behind = MakeButton(canvas, "Behind", {-500, -300});
  int behindClicks = 0;
  behind.onClick.AddListener([&] { ++behindClicks; });
  queue.clicks = {"Canvas/Language"};
  Frame();
  ASSERT_TRUE(dropdown.IsExpanded());
  // Behind is a later sibling than the dropdown and would win by that order alone, so the open
  // list has to catch the press first.
  Tap(PointOf(behind));
  Frame();
  EXPECT_FALSE(dropdown.IsExpanded());
  EXPECT_EQ(behindClicks, 0);
  EXPECT_EQ(changes, std::vector<int>{1});
  // The silent setter still updates the caption at once, without a Frame, and leaves changes as it
  // was.
  dropdown.SetValueWithoutNotify(0);
  EXPECT_EQ(dropdown.captionText->text, "简体中文");
  EXPECT_EQ(changes, std::vector<int>{1});
}

}  // namespace
}  // namespace lc::test
