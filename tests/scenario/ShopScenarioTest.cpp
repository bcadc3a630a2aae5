// The shop in the assembled game: slots ordered by status, purchases at exactly the price, a
// refused purchase that only shakes, selections that refresh in place, and the selected skins
// reaching the next run, all through the real widgets of the title scene.
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "scenario/ScenarioFixture.h"
#include "ui/ShopSlot.h"
#include "ui/TitleBackdrop.h"
#include "ui/TitleSceneControl.h"

namespace lc::test {
namespace {

// The helpers look everything up afresh through the live title scene, so a test can switch tabs
// between calls. Taps go to the real buttons, and results are read from the slots, the player info
// and the save.
class ShopScenario : public ScenarioTest {
 protected:
  static TitleSceneControl& Title() { return *TitleSceneControl::Instance; }
  /// Skin ids of the shown slots, in the order the player sees them.
  static std::vector<std::string> Shown() {
    // The children's order under the content object is the order on screen, so the order checks
    // rest on it and not on shopSlots; inactive children are left out.
    std::vector<std::string> ids;
    for (auto& child : Title().ShopSlotContent->children())
      if (child->activeSelf()) ids.push_back(child->GetComponent<ShopSlot>()->info.Id);
    return ids;
  }
  static ShopSlot& Slot(const std::string& id) {
    // shopSlots holds just the open tab's slots, so asking for a dog id while the cat tab is open
    // throws. Open the right tab first.
    for (auto& ref : Title().shopSlots)
      if (ref->info.Id == id) return *ref;
    throw std::runtime_error("no slot " + id);
  }
  /// Taps the button the slot of `id` shows.
  void ClickSlot(const std::string& id) { Tap(*Slot(id).currentBtn); }
};

TEST_F(ShopScenario, SlotsShowTheSelectedSkinThenTheOwnedThenTheRestEachWithItsIcon) {
  // Cat002 is in use, Cat003 and Cat000 are owned, Cat004 and Cat001 are not, which gives the
  // expected order below. Within a group the ids do not run upwards.
  StartTitle({{"unlockSkinId", {"Cat000", "Cat002", "Cat003"}},
              {"currentSkinId", "Cat002"},
              {"unlockDogSkinList", {"Dog001", "Dog003"}}});
  Click("Canvas/MainPanel/ShopBtn");
  EXPECT_FALSE(Find("Canvas/MainPanel")->activeSelf());
  // The open tab's own button is disabled, which tells the two tabs apart.
  EXPECT_FALSE(Title().CatSkinBtn->interactable);
  EXPECT_TRUE(Title().DogSkinBtn->interactable);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Cat002", "Cat003", "Cat000", "Cat004", "Cat001"}));
  // currentBtn follows the slot's status: in use, owned or for sale. It is also what ClickSlot
  // taps.
  EXPECT_EQ(Slot("Cat002").currentBtn.Get(), Slot("Cat002").Btn_Active.Get());
  EXPECT_EQ(Slot("Cat003").currentBtn.Get(), Slot("Cat003").Btn_Select.Get());
  EXPECT_EQ(Slot("Cat001").currentBtn.Get(), Slot("Cat001").Btn_Buy.Get());
  EXPECT_EQ(Slot("Cat001").MoneyText->text, "200");
  EXPECT_EQ(Slot("Cat001").NameText->text, "奶牛猫");

  Click("Canvas/ShopPanel/DogSkinBtn");
  EXPECT_TRUE(Title().CatSkinBtn->interactable);
  EXPECT_FALSE(Title().DogSkinBtn->interactable);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Dog001", "Dog003", "Dog002"}));
  // Three, not eight: the cat slots have left the list when the dogs are shown.
  EXPECT_EQ(Title().shopSlots.size(), 3u);
  for (auto& slot : Title().shopSlots) {
    EXPECT_EQ(slot->Type, ShopSlotType::狗皮肤);
    ASSERT_TRUE(slot->Icon->sprite) << slot->info.Id;  // every dog skin has its icon drawn
  }
  Click("Canvas/ShopPanel/CatSkinBtn");  // a fresh showing each time
  EXPECT_EQ(Title().shopSlots.size(), 5u);
  for (auto& slot : Title().shopSlots) ASSERT_TRUE(slot->Icon->sprite) << slot->info.Id;
  Click("Canvas/ShopPanel/CloseBtn");
  EXPECT_TRUE(Find("Canvas/MainPanel")->activeSelf());
  EXPECT_FALSE(Find("Canvas/ShopPanel")->activeSelf());
}

TEST_F(ShopScenario, MoneyEqualToThePriceBuysTheSkinWithoutSelectingIt) {
  // Cat001 costs 200, so this is the boundary: 200 - 200 leaves 0, and a strict "more than the
  // price" test would refuse it.
  StartTitle({{"Money", 200}});
  Click("Canvas/MainPanel/ShopBtn");
  std::vector<std::string> order = Shown();
  ClickSlot("Cat001");
  EXPECT_EQ(Info().GetMoney(), 0);
  EXPECT_EQ(Title().MoneyText->text, "0");
  json save = ReadSave();
  EXPECT_EQ(save["Money"], 0);
  // Array comparison minds the order, so the new skin must come after those already owned.
  EXPECT_EQ(save["unlockSkinId"], (json{"Cat000", "Cat001"}));
  EXPECT_EQ(save["currentSkinId"], "Cat000");
  EXPECT_EQ(Slot("Cat001").Status, ShopSlot::kOwned);
  EXPECT_TRUE(Slot("Cat001").Btn_Select->activeSelf());
  EXPECT_FALSE(Slot("Cat001").Btn_Buy->activeSelf());
  // Cat001 went from unowned to owned, yet its slot keeps its place while the tab stays open.
  EXPECT_EQ(Shown(), order);
}

TEST_F(ShopScenario, AShortPurchaseShakesTheBuyButtonAndLeavesTheMoney) {
  // A fractional balance shows that the label drops the fraction while the stored money keeps it.
  StartTitle({{"Money", 57.4}});
  EXPECT_EQ(Title().MoneyText->text, "57");
  Click("Canvas/MainPanel/ShopBtn");
  ShopSlot& slot = Slot("Cat001");
  RectTransform* buy = slot.Btn_Buy->GetComponent<RectTransform>();
  // A copy, since the shake changes the button's own position.
  const glm::vec2 rest = buy->anchoredPosition;
  ClickSlot("Cat001");
  bool moved = false;
  // A shaking button can pass through its rest place on a given frame, so one displaced frame out
  // of ten is enough.
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    moved = moved || glm::length(buy->anchoredPosition - rest) > 0.5f;
  }
  EXPECT_TRUE(moved) << "the buy button did not shake";
  Seconds(0.2f);
  // The button must come back to where it started, or a refused purchase would leave it displaced.
  EXPECT_NEAR(glm::length(buy->anchoredPosition - rest), 0, 1e-3);
  EXPECT_FLOAT_EQ(Info().GetMoney(), 57.4f);
  EXPECT_EQ(Title().MoneyText->text, "57");
  EXPECT_EQ(ReadSave()["unlockSkinId"], (json{"Cat000"}));
  EXPECT_FLOAT_EQ(ReadSave()["Money"].get<float>(), 57.4f);
  EXPECT_EQ(slot.Status, ShopSlot::kNotOwned);
}

TEST_F(ShopScenario, SelectingRefreshesTheSlotsInPlaceAndTheNextRunUsesTheSkins) {
  StartTitle({{"unlockSkinId", {"Cat000", "Cat001"}}, {"unlockDogSkinList", {"Dog001", "Dog002"}}});
  TitleBackdrop* backdrop = Title().Backdrop.Get();
  ASSERT_TRUE(backdrop);
  EXPECT_EQ(backdrop->shownCatId(), "Cat000");
  Click("Canvas/MainPanel/ShopBtn");
  std::vector<std::string> order = Shown();
  ClickSlot("Cat001");
  EXPECT_EQ(Shown(), order);  // no reordering until the tab is shown again
  EXPECT_EQ(Slot("Cat001").Status, ShopSlot::kSelected);
  EXPECT_TRUE(Slot("Cat001").Btn_Active->activeSelf());
  // Selecting one skin also moves the former one back to owned, in the slots already shown.
  EXPECT_EQ(Slot("Cat000").Status, ShopSlot::kOwned);
  EXPECT_TRUE(Slot("Cat000").Btn_Select->activeSelf());
  EXPECT_EQ(ReadSave()["currentSkinId"], "Cat001");
  EXPECT_EQ(backdrop->shownCatId(), "Cat001");  // the cat idling behind the menu follows
  ClickSlot("Cat001");                          // the skin in use: nothing happens
  EXPECT_EQ(Slot("Cat001").Status, ShopSlot::kSelected);

  Click("Canvas/ShopPanel/DogSkinBtn");
  ClickSlot("Dog002");
  EXPECT_EQ(Slot("Dog002").Status, ShopSlot::kSelected);
  EXPECT_EQ(Slot("Dog001").Status, ShopSlot::kOwned);
  EXPECT_EQ(ReadSave()["currentDogSkinID"], "Dog002");

  Click("Canvas/ShopPanel/CloseBtn");
  Click("Canvas/MainPanel/StartBtn");
  // The play scene comes up over several frames; both controls must exist before the cat is looked
  // up.
  ASSERT_TRUE(StepUntil(
      [] { return PlayScenesControl::Instance.IsValid() && RoundControl::Instance.IsValid(); }));
  Frames(2);
  ASSERT_TRUE(Cat());
  // The cat's object is named after its skin id, so the name tells which skin the run took.
  EXPECT_EQ(Cat()->gameObject().name(), "Cat001");
  EXPECT_EQ(Info().GetCurrentDogSkinID(), "Dog002");
}

}  // namespace
}  // namespace lc::test
