// The boot scene with the game's real assets: the title opens only once everything has
// loaded (every frame until then counting as loading), the frame-rate target follows, a first start writes no save, a damaged save is kept,
// and entering the boot scene again leaves the managers as they were.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/SceneManager.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "resources/ManagersFixture.h"

namespace lc::test {
namespace {

namespace fs = std::filesystem;

class FirstSceneTest : public ManagersTest {
 protected:
  void SetUp() override { StartEngine(LANECAT_ASSET_DIR); }

  /// Loads the boot scene and steps until the title is active; the frames it took.
  int BootToTitle(int limit = 60) {
    SceneManager::Get().LoadSceneAsync("Boot");
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      const std::string& scene = SceneManager::Get().ActiveSceneName();
      bool loaded = ResControl::instance && !ResControl::instance->dic_languageInfo.empty();
      if (scene == "Title") {
        EXPECT_TRUE(titleOnlyAfterLoading);
        return frame;
      }
      if (scene == "Boot" && loaded) titleOnlyAfterLoading = true;
    }
    return -1;
  }

  bool titleOnlyAfterLoading = false;
};

TEST_F(FirstSceneTest, TheTitleOpensOnlyAfterEveryAssetHasLoaded) {
  LogCapture log;
  EXPECT_EQ(Application::targetFrameRate(), -1);
  SceneManager::Get().LoadSceneAsync("Boot");
  // Every frame up to the title's is a loading one, which the desktop does not hold to a pace.
  EXPECT_TRUE(Engine::Get().Loading());
  Step();
  ASSERT_EQ(SceneManager::Get().ActiveSceneName(), "Boot");
  // The boot screen shows the loading.
  ASSERT_TRUE(ResControl::instance);
  std::vector<Text*> texts;
  World::Get().FindObjectsOfType<Text>(texts);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "MuRoKa Loading...");
  std::vector<Image*> bars;
  World::Get().FindObjectsOfType<Image>(bars);
  ASSERT_FALSE(bars.empty());
  EXPECT_EQ(Application::targetFrameRate(), -1);

  int frames = 1, infosAt = -1;
  while (SceneManager::Get().ActiveSceneName() != "Title" && frames < 60) {
    if (infosAt < 0 && !ResControl::instance->dic_languageInfo.empty()) infosAt = frames;
    EXPECT_TRUE(Engine::Get().Loading()) << "frame " << frames;
    Step();
    ++frames;
  }
  ASSERT_EQ(SceneManager::Get().ActiveSceneName(), "Title");
  EXPECT_FALSE(Engine::Get().Loading());
  // The information group, the last, was delivered, and its request finished, before the
  // title's load was even asked for: it opens two frames later.
  ASSERT_GT(infosAt, 0);
  EXPECT_EQ(frames, infosAt + 2);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  // The managers came along; the boot scene's own objects did not.
  EXPECT_TRUE(ResControl::instance && InfoMgr::instance && LanguageControl::instance);
  EXPECT_FALSE(ResControl::instance->dic_template.empty());
  EXPECT_FALSE(ResControl::instance->GetCatSkinDic().empty());
  std::vector<Text*> titleTexts;
  World::Get().FindObjectsOfType<Text>(titleTexts);
  for (Text* t : titleTexts) EXPECT_NE(t->text, "MuRoKa Loading...");
  // The title's texts are localised on creation.
  bool startShown = false;
  for (Text* t : titleTexts) startShown = startShown || t->text == "开始游戏";
  EXPECT_TRUE(startShown);

  std::vector<std::string> expected = {"无本地存档", "未读取到存档", "新建存档"};
  size_t next = 0;
  for (auto& line : log.lines())
    if (next < expected.size() && line.text == expected[next]) ++next;
  EXPECT_EQ(next, expected.size()) << "the first-start lines, in order";
  EXPECT_FALSE(log.Contains("", LogLevel::Error)) << log.lines().size();
  Step(30);
  EXPECT_FALSE(Files::Exists(SavePath()));
  EXPECT_EQ(Application::targetFrameRate(), 60);
}

// A boot ended while its loading waits (the engine shut down) leaves nothing counting as
// loading, which would leave the next session's frames unpaced.
TEST_F(FirstSceneTest, ABootEndedMidwayLeavesNothingLoading) {
  SceneManager::Get().LoadSceneAsync("Boot");
  Step(2);
  ASSERT_TRUE(AssetStore::Get().loading());
  Engine::Get().Shutdown();
  EXPECT_FALSE(AssetStore::Get().loading());
  StartEngine(LANECAT_ASSET_DIR);
  EXPECT_FALSE(Engine::Get().Loading());
}

TEST_F(FirstSceneTest, AMalformedSaveBootsOnDefaultsAndSurvives) {
  const std::string damaged = "{ this is not a save";
  std::ofstream(SavePath()) << damaged;
  LogCapture log;
  ASSERT_GT(BootToTitle(), 0);
  EXPECT_TRUE(log.Contains("存档加载错误:", LogLevel::Error));
  EXPECT_EQ(InfoMgr::instance->GetMoney(), 100);
  std::ifstream in(SavePath());
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), damaged);
}

TEST_F(FirstSceneTest, EnteringTheBootSceneAgainKeepsTheFirstManagers) {
  ASSERT_GT(BootToTitle(), 0);
  ResControl* res = ResControl::instance.Get();
  InfoMgr* info = InfoMgr::instance.Get();
  LanguageControl* language = LanguageControl::instance.Get();
  info->AddMoney(23);
  GameObject* given = res->GetObjByName("Tree01");
  res->Reycle(*given);
  Ref<GameObject> pooled(given);
  LogCapture log;
  titleOnlyAfterLoading = true;  // everything is loaded already
  int frames = BootToTitle();
  EXPECT_GT(frames, 0);
  EXPECT_LE(frames, 3);  // the second manager calls back at once
  EXPECT_EQ(ResControl::instance.Get(), res);
  EXPECT_EQ(InfoMgr::instance.Get(), info);
  EXPECT_EQ(LanguageControl::instance.Get(), language);
  EXPECT_EQ(info->GetMoney(), 123);
  EXPECT_EQ(res->GetObjByName("Tree01"), pooled.Get());
  EXPECT_FALSE(log.Contains("新建存档"));
  std::vector<ResControl*> managers;
  World::Get().FindObjectsOfType<ResControl>(managers, true);
  EXPECT_EQ(managers.size(), 1u);
}

TEST_F(FirstSceneTest, AFailedSceneLoadIsLogged) {
  ASSERT_GT(BootToTitle(), 0);
  LogCapture log;
  // Everything is loaded; the play scene's file then goes missing.
  AssetStore::Get().SetRoot(MakeTempDir("empty-assets"));
  ResControl::instance->GoPlayScene();
  Step(2);
  EXPECT_TRUE(log.Contains("加载场景失败:", LogLevel::Error));
  EXPECT_EQ(SceneManager::Get().ActiveSceneName(), "Title");
}

TEST_F(FirstSceneTest, RestartingThePlaySceneReplacesItWithAFreshCopy) {
  ASSERT_GT(BootToTitle(), 0);
  ResControl::instance->GoPlayScene();
  Step();
  ASSERT_EQ(SceneManager::Get().ActiveSceneName(), "Play");
  std::vector<Text*> before;
  World::Get().FindObjectsOfType<Text>(before, true);
  ASSERT_FALSE(before.empty());
  Ref<Text> old(before[0]);
  ResControl::instance->GoPlayScene();
  Step();
  EXPECT_EQ(SceneManager::Get().ActiveSceneName(), "Play");
  EXPECT_FALSE(old);
  EXPECT_EQ(World::Get().scenes().size(), 1u);
}

}  // namespace
}  // namespace lc::test
