// The shop in the assembled game: slots ordered by status, a purchase that asks before it pays
// at exactly the price, prices out of reach greyed, a refused purchase that only shakes, selections
// that refresh in place, and the selected skins reaching the next run, all through the real widgets
// of the title scene.
#include <fstream>
#include <map>

#include "platform/render/Model.h"
#include "platform/render/Sprite.h"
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

TEST_F(ShopScenario, APurchaseAsksBeforePayingAndMoneyEqualToThePriceBuysTheSkin) {
  StartTitle({{"Money", 200}, {"language", 1}});
  Click("Canvas/MainPanel/ShopBtn");
  std::vector<std::string> order = Shown();
  const std::string kAsk = "Canvas/ShopPanel/ConfirmPanel";
  auto unbought = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Info().GetMoney(), 200);
    EXPECT_EQ(Title().MoneyText->text, "200");
    EXPECT_EQ(Slot("Cat001").Status, ShopSlot::kNotOwned);
    EXPECT_EQ(ReadSave()["unlockSkinId"], (json{"Cat000"}));
  };
  // Asked, then turned down by the cancel button, by Esc and by leaving the shop.
  for (const char* answer : {"cancel", "Esc", "close"}) {
    ClickSlot("Cat001");
    ASSERT_TRUE(Find(kAsk)->activeInHierarchy()) << "no question before paying";
    EXPECT_EQ(Find(kAsk + "/Window/Question")->GetComponent<Text>()->text,
              "Buy Tuxedo Cat for 200 coins?");
    EXPECT_TRUE(Find(kAsk + "/Window/Icon")->GetComponent<Image>()->sprite);
    unbought("asked");
    if (std::string(answer) == "cancel") {
      Tap(kAsk + "/Window/CancelBtn");
    } else if (std::string(answer) == "Esc") {
      Drive(R"([{"at": 0, "press": "Menu"}, {"at": 0.05, "release": "Menu"}])");
      Frames(4);
      EXPECT_TRUE(Find("Canvas/ShopPanel")->activeSelf())
          << "Esc closed the shop, not the question";
    } else {
      Click("Canvas/ShopPanel/CloseBtn");
      Click("Canvas/MainPanel/ShopBtn");
    }
    EXPECT_FALSE(Find(kAsk)->activeInHierarchy()) << answer;
    unbought(answer);
  }
  ClickSlot("Cat001");
  Tap(kAsk + "/Window/BuyBtn");
  EXPECT_FALSE(Find(kAsk)->activeInHierarchy());
  EXPECT_EQ(Info().GetMoney(), 0);
  EXPECT_EQ(Title().MoneyText->text, "0");
  json save = ReadSave();
  EXPECT_EQ(save["Money"], 0);
  EXPECT_EQ(save["unlockSkinId"], (json{"Cat000", "Cat001"}));
  EXPECT_EQ(save["currentSkinId"], "Cat000");
  EXPECT_EQ(Slot("Cat001").Status, ShopSlot::kOwned);
  EXPECT_TRUE(Slot("Cat001").Btn_Select->activeSelf());
  EXPECT_FALSE(Slot("Cat001").Btn_Buy->activeSelf());
  EXPECT_EQ(Shown(), order);
}

TEST_F(ShopScenario, PricesOutOfReachLookGreyedAndAPurchaseTurnsTheRestGrey) {
  StartTitle({{"Money", 350}});
  Click("Canvas/MainPanel/ShopBtn");
  auto look = [&](const std::string& id) {
    ShopSlot& s = Slot(id);
    return std::pair(s.Btn_Buy->GetComponent<Image>()->color, s.MoneyText->color);
  };
  // 350 covers the Tuxedo (200) and the Siamese (350), not the Calico (500) or 888.
  auto affordable = look("Cat001");
  EXPECT_EQ(look("Cat002"), affordable);
  for (const char* id : {"Cat003", "Cat004"}) {
    auto out = look(id);
    EXPECT_NE(out.first, affordable.first) << id << ": the buy button looks affordable";
    EXPECT_NE(out.second, affordable.second) << id << ": the price looks affordable";
  }
  ClickSlot("Cat001");
  Tap("Canvas/ShopPanel/ConfirmPanel/Window/BuyBtn");
  ASSERT_EQ(Info().GetMoney(), 150);
  EXPECT_NE(look("Cat002"), affordable) << "350 is out of reach with 150 left";
  EXPECT_EQ(look("Cat002"), look("Cat003"));
  // No question for a price out of reach: the button shakes, as before.
  ClickSlot("Cat003");
  EXPECT_FALSE(Find("Canvas/ShopPanel/ConfirmPanel")->activeInHierarchy());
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

// The colour most of an icon's face is painted in: the face of every icon is the ellipse
// about (64, 70) of a 128 px drawing, and its inner part is fur but for patches and eyes.
glm::vec3 FaceColour(const Sprite& icon) {
  std::map<uint32_t, int> counts;
  float k = icon.width / 128.0f;
  for (int y = 0; y < icon.height; ++y)
    for (int x = 0; x < icon.width; ++x) {
      float dx = (x / k - 64) / 30, dy = (y / k - 70) / 24;
      if (dx * dx + dy * dy > 1) continue;
      const uint8_t* p = &icon.pixels[(size_t(y) * icon.width + x) * 4];
      if (p[3] < 250) continue;
      ++counts[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]];
    }
  auto most = std::max_element(counts.begin(), counts.end(),
                               [](auto& a, auto& b) { return a.second < b.second; });
  if (most == counts.end()) return glm::vec3(-1);
  return glm::vec3(most->first >> 16, (most->first >> 8) & 255, most->first & 255) / 255.0f;
}

// The colour of a cat model's head: its largest part above the shoulders.
glm::vec3 HeadColour(const Model& model) {
  const ModelPart* head = nullptr;
  for (const ModelPart& p : model.parts)
    if (p.position.y > 0.45f &&
        (!head || p.size.x * p.size.y * p.size.z > head->size.x * head->size.y * head->size.z))
      head = &p;
  return head ? glm::vec3(head->color) : glm::vec3(-1);
}

TEST_F(ShopScenario, EveryCatIconShowsTheFurOfTheModelThePlayerWillSteer) {
  StartTitle();
  Click("Canvas/MainPanel/ShopBtn");
  int compared = 0;
  for (auto& slot : Title().shopSlots) {
    // The skin's body model, as its template names it; a cat with a skeleton of its own has none.
    std::ifstream file(std::string(LANECAT_ASSET_DIR) + "/Templates/" + slot->info.TemplateName +
                       ".json");
    json tpl = json::parse(file);
    std::string modelName;
    for (auto& child : tpl.value("children", json::array()))
      if (child.value("name", "") == "Body")
        for (auto& part : child.value("children", json::array()))
          for (auto& c : part.value("components", json::array()))
            if (c.value("type", "") == "MeshRenderer") modelName = c.value("model", "");
    if (modelName.empty()) continue;
    Model* model = Model::Find(modelName);
    ASSERT_TRUE(model) << modelName;
    ASSERT_TRUE(slot->Icon->sprite) << slot->info.Id;
    glm::vec3 icon = FaceColour(*slot->Icon->sprite), fur = HeadColour(*model);
    EXPECT_LT(glm::distance(icon, fur), 0.12f)
        << slot->info.Id << ": the icon's face is (" << icon.r << ", " << icon.g << ", " << icon.b
        << "), the model's head (" << fur.r << ", " << fur.g << ", " << fur.b << ")";
    ++compared;
  }
  EXPECT_GE(compared, 4) << "the four cats built of parts";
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
