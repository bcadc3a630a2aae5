// Every text a player reads stays in its box: the title with each daily mission's tip, the
// settings in both projections, the shop's two tabs with slots in every state and the question
// before each purchase, the list of best runs with every cause of death, the tutorial's pages,
// the HUD with each tier's name, the pause menu, a replay's label and fast-forward button at
// each speed, the death screen with each cause of death and each mission — in both languages,
// on a landscape screen, a portrait phone and a narrow portrait window. A text may shrink to
// fit; its letters never leave its rectangle, a button's caption keeps clear of the button's
// edges, and no two texts on screen overlap.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/MissionType.h"
#include "data/InfoMgr.h"
#include "data/MissionInfo.h"
#include "flow/BestRuns.h"
#include "flow/RunReplay.h"
#include "platform/app/Screen.h"
#include "platform/core/Clock.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "scenario/ScenarioFixture.h"
#include "ui/BestRunsPanel.h"
#include "ui/ShopConfirm.h"
#include "ui/ShopSlot.h"
#include "ui/TextFormat.h"
#include "ui/TitleSceneControl.h"
#include "ui/UIControl.h"

namespace lc::test {
namespace {

struct FitCase {
  const char* name;
  int language;  // 0 Chinese, 1 English
  int width, height;
};

class TextFit : public ScenarioTest, public ::testing::WithParamInterface<FitCase> {
 protected:
  void TearDown() override {
    Screen::SetOrientation(Screen::kLandscapeLeft);
    Screen::SetSize(1280, 720);
    ScenarioTest::TearDown();
  }

  struct Shown {
    Text* text;
    WidgetRect ink;  // screen pixels
    size_t order;    // place in drawing order
  };
  struct Cover {
    WidgetRect rect;
    size_t order;
  };

  /// The texts a player sees now (active, drawn with some opacity, with letters to show), and
  /// the opaque images that may hide them, in the order the widgets are drawn.
  static void VisibleTexts(std::vector<Shown>& texts, std::vector<Cover>& covers) {
    size_t order = 0;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
      if (!o.activeInHierarchy()) return;
      if (auto* image = o.GetComponent<Image>();
          image && image->enabled() && image->DrawColor().a >= 0.9f)
        covers.push_back({o.GetComponent<RectTransform>()->ScreenRect(), order++});
      if (auto* t = o.GetComponent<Text>(); t && t->enabled() && t->DrawColor().a > 0.01f) {
        const TextLayout& l = t->Layout();
        if (!l.glyphs.empty()) {
          auto& rt = *t->GetComponent<RectTransform>();
          WidgetRect local = rt.rect(), screen = rt.ScreenRect();
          glm::vec2 scale = screen.size / glm::max(local.size, glm::vec2(1e-3f));
          texts.push_back(
              {t, {screen.position + l.inkMin * scale, (l.inkMax - l.inkMin) * scale}, order++});
        }
      }
      for (auto& child : o.children()) visit(*child);
    };
    for (auto& scene : World::Get().scenes())
      for (auto& root : scene->roots())
        if (root->GetComponent<Canvas>()) visit(*root);
  }
  static bool Overlap(const WidgetRect& x, const WidgetRect& y) {
    return x.min().x < y.max().x - 1 && y.min().x < x.max().x - 1 && x.min().y < y.max().y - 1 &&
           y.min().y < x.max().y - 1;
  }
  static bool Contains(const WidgetRect& outer, const WidgetRect& inner) {
    return outer.min().x <= inner.min().x && outer.min().y <= inner.min().y &&
           outer.max().x >= inner.max().x && outer.max().y >= inner.max().y;
  }

  /// Fails on every text of `where` that runs out of its box, off the screen, against its
  /// button's edge or into another text.
  void ExpectFits(const std::string& where) {
    SCOPED_TRACE(where);
    std::vector<Shown> shown;
    std::vector<Cover> covers;
    VisibleTexts(shown, covers);
    const float w = float(Screen::width()), h = float(Screen::height());
    for (const Shown& s : shown) {
      Text& t = *s.text;
      const TextLayout& l = t.Layout();
      WidgetRect box = t.GetComponent<RectTransform>()->rect();
      std::string id = t.gameObject().Path() + " \"" + t.text + "\"";
      EXPECT_TRUE(l.FitsIn(box.size))
          << id << " overflows its " << box.size.x << "x" << box.size.y << " box at size "
          << l.fontSize << " (ink " << l.inkMin.x << "," << l.inkMin.y << " .. " << l.inkMax.x
          << "," << l.inkMax.y << (l.cutWord ? ", a word cut" : "") << ")";
      EXPECT_TRUE(s.ink.min().x >= -1 && s.ink.min().y >= -1 && s.ink.max().x <= w + 1 &&
                  s.ink.max().y <= h + 1)
          << id << " runs off the screen";
      // A caption on a button keeps a margin of a fifth of its letters' height to each side.
      Transform* parent = t.transform().parent();
      if (parent && parent->gameObject().GetComponent<Button>()) {
        WidgetRect btn = parent->gameObject().GetComponent<RectTransform>()->ScreenRect();
        float margin = 0.2f * s.ink.size.y;
        EXPECT_TRUE(s.ink.min().x >= btn.min().x + margin && s.ink.max().x <= btn.max().x - margin)
            << id << " touches the edges of its button";
      }
    }
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const Shown &a = shown[i], &b = shown[j];
        // A drop shadow lies under its title on purpose.
        if (a.text->gameObject().name().ends_with("Shadow") ||
            b.text->gameObject().name().ends_with("Shadow"))
          continue;
        if (!Overlap(a.ink, b.ink)) continue;
        // An opaque panel or button drawn between the two hides the lower one there.
        glm::vec2 lo = glm::max(a.ink.min(), b.ink.min()), hi = glm::min(a.ink.max(), b.ink.max());
        WidgetRect common{lo, hi - lo};
        bool hidden = false;
        for (const Cover& c : covers)
          hidden = hidden || (c.order > a.order && c.order < b.order && Contains(c.rect, common));
        EXPECT_TRUE(hidden) << a.text->gameObject().Path() << " \"" << a.text->text
                            << "\" overlaps " << b.text->gameObject().Path() << " \""
                            << b.text->text << "\"";
      }
  }

  void Boot() {
    const FitCase& c = GetParam();
    bool portrait = c.height > c.width;
    // A first start: the tutorial opens before the first run.
    WriteSave({{"language", c.language},
               {"screenOrientation", portrait ? Screen::kPortrait : Screen::kLandscapeLeft},
               {"Money", 300}});
    StartTitle(nullptr);
    Screen::SetSize(c.width, c.height);
    Frames(3);
  }

  static std::vector<MissionType> AllMissions() {
    std::vector<MissionType> out;
    for (int m = kFirstMissionType; m <= kLastMissionType; ++m) out.push_back(MissionType(m));
    return out;
  }
  static std::string Name(MissionType m) { return std::to_string(int(m)); }
};

TEST_P(TextFit, EveryTextOfTheTitleAndTheShopStaysInItsBox) {
  Boot();
  TitleSceneControl* title = TitleSceneControl::Instance.Get();
  ASSERT_TRUE(title);
  for (MissionType m : AllMissions()) {
    for (bool reached : {false, true}) {
      auto mission = std::make_shared<MissionInfo>(m);
      if (reached) mission->target = 0;
      Info().ActiveMission = mission;
      title->FreshMissionBtn();
      Frames(2);
      ExpectFits("title, mission " + Name(m) + (reached ? " reached" : ""));
    }
  }
  Info().ActiveMission = nullptr;
  title->FreshMissionBtn();
  Frames(2);
  ExpectFits("title, no mission left");

  title->OpenSettingPanel();
  Frames(2);
  ExpectFits("settings");
  title->ChangeProjectionBtn();
  Frames(2);
  ExpectFits("settings, the other projection");
  title->ChangeProjectionBtn();
  title->CloseSettingPanel();

  for (bool cat : {true, false}) {
    title->OpenShopPanel(true);
    title->OpenShopType(cat);
    Frames(3);
    ExpectFits(cat ? "shop, cats" : "shop, dogs");
    // The question before a purchase, for each skin of the tab.
    for (const Ref<ShopSlot>& slot : title->shopSlots) {
      ShopConfirm::Instance->Ask(*slot);
      Frames(1);
      ExpectFits("shop, buying " + slot->info.Id);
      ShopConfirm::Instance->Cancel();
    }
    for (int status : {ShopSlot::kOwned, ShopSlot::kSelected}) {
      for (const Ref<ShopSlot>& slot : title->shopSlots)
        if (slot) slot->SetStatus(status);
      Frames(2);
      ExpectFits(std::string(cat ? "shop, cats" : "shop, dogs") + " status " +
                 std::to_string(status));
    }
    title->OpenShopPanel(false);
  }

  // The best runs, a full list of the longest distances with every cause of death (daily runs
  // tagged as such), and today's best under the daily button.
  const char* deaths[] = {"饿死", "死于碾压", "被撞飞", "被狗咬死", "淹死", "卷入急流", "被电死"};
  for (size_t first : {size_t(0), size_t(2)}) {
    std::vector<std::shared_ptr<const BestRun>> runs;
    std::shared_ptr<BestRun> daily;
    for (size_t i = 0; i < BestRuns::kKept; ++i) {
      auto r = std::make_shared<BestRun>();
      r->score = 29999.9f - float(i);
      r->date = "2027-12-31";
      r->death = deaths[first + i];
      r->run.frames = 1;
      r->run.lengths = {1 / 60.f};
      r->trail = {glm::vec4(0)};
      if (i % 2 == 1) {
        r->run.daily = r->date;
        r->run.course = 7;
        daily = r;
      }
      runs.push_back(r);
    }
    std::string error;
    ASSERT_TRUE(BestRuns::WriteFile(BestRuns::FilePath(), runs, daily, true, error)) << error;
    BestRuns::Get().Load();
    Clock::SetFixed({2027, 12, 31, 10, 0, 0});
    BestRunsPanel::Instance->Open();
    Frames(2);
    ExpectFits(std::string("best runs from ") + deaths[first]);
    // A row keeps each of its lines whole: distance and day, then the cause of death.
    for (size_t i = 0; i < BestRuns::kKept; ++i) {
      Text* row = Find("Canvas/BestRunsPanel/Window/Rows/Row" + std::to_string(i) + "/Text")
                      ->GetComponent<Text>();
      const auto breaks = std::count(row->text.begin(), row->text.end(), '\n');
      EXPECT_EQ(row->Layout().lineWidths.size(), size_t(breaks) + 1)
          << "row " << i << " wraps: \"" << row->text << "\"";
    }
    Clock::Set(nullptr);
    BestRunsPanel::Instance->Close();
  }
}

TEST_P(TextFit, EveryTextOfPlayTheTutorialThePauseMenuAndTheDeathScreenStaysInItsBox) {
  Boot();
  ResControl::instance->GoPlayScene();
  ASSERT_TRUE(SecondsUntil(20, [] { return UIControl::instance.IsValid(); }));
  ui = UIControl::instance.Get();
  psc = PlayScenesControl::Instance.Get();
  ASSERT_TRUE(SecondsUntil(5, [&] { return ui->TutorialPanel->activeInHierarchy(); }))
      << "no tutorial on a first start";
  int pages = int(ui->TutorialPageContent->transform().childCount());
  for (int p = 0; p < pages; ++p) {
    ui->OpenTutorialPageByNum(p);
    Frames(2);
    ExpectFits("tutorial page " + std::to_string(p));
  }
  ui->CloseTutorialPanel();
  Frames(2);

  RoundControl* rc = RoundControl::Instance.Get();
  ASSERT_TRUE(rc);
  for (DifficultInfo* tier : {&rc->Easy, &rc->Middle, &rc->Hard, &rc->NightMare, &rc->ISeeYou}) {
    ui->FreshScore(2999.9f);
    ui->FreshDifficultInfoText(ResControl::instance->GetStringByLabel(tier->Title),
                               tier->TitleColor);
    Frames(1);
    ExpectFits("play, tier " + tier->Title);
  }

  for (int speed : {1, RunReplay::kFast, RunReplay::kFaster}) {
    ui->ShowReplay(speed);
    Frames(1);
    ExpectFits("replay at speed " + std::to_string(speed));
  }
  ui->ShowReplay(0);

  psc->PauseGame();
  Frames(2);
  ExpectFits("pause menu");
  ui->ChangeProjectionBtn();
  Frames(2);
  ExpectFits("pause menu, the other projection");
  ui->ChangeProjectionBtn();
  psc->ContinueGame();
  Frames(2);

  auto label = [](const std::string& key) { return ResControl::instance->GetStringByLabel(key); };
  const std::string distance = FormatLabel(label("你前进了"), {"2999.9"});
  for (const char* death :
       {"饿死", "死于碾压", "被撞飞", "被狗咬死", "淹死", "卷入急流", "被电死"}) {
    ui->ShowKeptResult(FormatLabel("{0}\n<color=#FFDF39>{1}\n{2}</color>",
                                   {label(death), distance, label("新记录")}));
    Frames(2);
    ExpectFits(std::string("death screen, ") + death);
  }
  for (MissionType m : AllMissions()) {
    Info().ActiveMission = std::make_shared<MissionInfo>(m);
    ui->ShowMissionInfo();
    Frames(70);  // the progress runs up its bar
    ExpectFits("death screen, mission " + Name(m));
  }
}

INSTANTIATE_TEST_SUITE_P(ScreensAndLanguages, TextFit,
                         ::testing::Values(FitCase{"ChineseLandscape", 0, 1280, 720},
                                           FitCase{"EnglishLandscape", 1, 1280, 720},
                                           FitCase{"ChinesePortrait", 0, 720, 1280},
                                           FitCase{"EnglishPortrait", 1, 720, 1280},
                                           FitCase{"ChineseNarrow", 0, 405, 720},
                                           FitCase{"EnglishNarrow", 1, 405, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc::test
