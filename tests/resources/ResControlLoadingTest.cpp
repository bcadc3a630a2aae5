// Loading by the four groups with its progress, the information dispatch, the lookups and
// their two kinds of miss, the cat of a skin, and the random pickers.
#include <array>
#include <map>

#include "platform/audio/AudioClip.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "resources/ManagersFixture.h"

namespace lc::test {
namespace {

using LoadingTest = ManagersTest;

// Samples the fill after each frame and again inside the callback, so both the progress steps and
// the moment of calling back are pinned down.
TEST_F(LoadingTest, ProgressReadsAQuarterHalfFullThenFullAgainWhenItCallsBack) {
  GameObject& ui = GameObject::Create("UI");
  Image& fill = ui.AddComponent<Image>();
  fill.fillAmount = 0;
  Text& text = ui.AddComponent<Text>();
  ResControl& res = GameObject::Create("ResControl").AddComponent<ResControl>();
  std::vector<float> atCallBack;
  res.Init([&] { atCallBack.push_back(fill.fillAmount); }, &fill, &text);
  EXPECT_EQ(text.text, "MuRoKa Loading...");
  EXPECT_EQ(fill.fillAmount, 0);
  std::vector<float> afterFrames;
  for (int i = 0; i < 6; ++i) {
    Step();
    afterFrames.push_back(fill.fillAmount);
  }
  // Frame 1 reads 0.25, frame 2 reads 0.5, and frame 3 already reads 1 although the fourth group
  // is still to come. Frames 5 and 6 are extra: they show that the fill stays put and, with the
  // size check below, that the callback does not come twice.
  EXPECT_EQ(afterFrames, (std::vector<float>{0.25f, 0.5f, 1, 1, 1, 1}));
  ASSERT_EQ(atCallBack.size(), 1u);
  EXPECT_EQ(atCallBack[0], 1);
  EXPECT_EQ(ResControl::instance.Get(), &res);
  // Init has moved the manager out of the active scene into the persistent one, although it was
  // created like any other object.
  EXPECT_TRUE(res.gameObject().scene() == &World::Get().persistentScene());
}

TEST_F(LoadingTest, TheCallBackComesOnlyAfterTheLastGroup) {
  ResControl& res = GameObject::Create("ResControl").AddComponent<ResControl>();
  int frames = 0;
  bool infosThere = false;
  // The dictionaries are examined at the moment of the callback, not afterwards. If it came before
  // they were filled, the flag would stay false and the loop below would run to its limit of ten
  // frames.
  res.Init([&] { infosThere = !res.dic_languageInfo.empty() && !res.GetCatSkinDic().empty(); },
           nullptr, nullptr);
  while (!infosThere && frames < 10) {
    Step();
    ++frames;
  }
  EXPECT_TRUE(infosThere);
  EXPECT_EQ(frames, 4);  // one frame per group
}

TEST_F(LoadingTest, EveryGroupIsFiledByNameAndUnrelatedInformationIsIgnored) {
  ResControl& res = LoadedRes();
  EXPECT_EQ(res.dic_template.count("AudioBoy"), 1u);
  EXPECT_EQ(res.dic_template.count("Tree01"), 1u);
  EXPECT_EQ(res.dic_audioClip.size(), 2u);
  EXPECT_EQ(res.dic_sprites.size(), 1u);
  // The cat skins keep the order of their list, not of their ids; "Unrelated" (also a list of
  // skins) has not been read into them.
  std::vector<std::string> ids;
  // Walks the map in its own iteration order. Sorted ids would give CatA before CatZ, so this sees
  // the difference.
  for (auto& [id, skin] : res.GetCatSkinDic()) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<std::string>{"CatZ", "CatA"}));
  EXPECT_EQ(res.GetCatSkinDic().at("CatA").Name, "aname");
  EXPECT_FLOAT_EQ(res.GetCatSkinDic().at("CatA").Price, 57.5f);
  EXPECT_EQ(res.GetDogSkinDic().size(), 1u);
  // The live map, not a copy.
  EXPECT_EQ(&res.GetCatSkinDic(), &res.dic_catSkinInfo);
  // Label table: a key per header cell, one text per language row.
  ASSERT_EQ(res.dic_languageInfo.count("开始"), 1u);
  EXPECT_EQ(res.dic_languageInfo.at("开始"), (std::vector<std::string>{"开始游戏", "Start"}));
}

TEST_F(LoadingTest, AMissingSpriteIsAnErrorButAMissingClipOnlyInformation) {
  ResControl& res = LoadedRes();
  // Created after loading, so the emptiness check below concerns the two successful lookups alone.
  LogCapture log;
  EXPECT_TRUE(res.GetSpriteByName("Icon_A"));
  EXPECT_TRUE(res.GetAudioClipByName("Click"));
  EXPECT_TRUE(log.lines().empty());
  // Both kinds of miss return null, so a caller has to check either way; they differ in the level
  // of the logged line.
  EXPECT_EQ(res.GetSpriteByName("Icon_Nope"), nullptr);
  EXPECT_TRUE(log.Contains("要获取的图片 Icon_Nope 不存在", LogLevel::Error));
  EXPECT_EQ(res.GetAudioClipByName("Nope"), nullptr);
  EXPECT_TRUE(log.Contains("音源不存在", LogLevel::Info));
  EXPECT_FALSE(log.Contains("音源不存在", LogLevel::Error));
}

// A skin id is not a template name: CatA leads to the object CatModelA and CatZ to CatModelB. An
// id with no skin gives null and an error naming the id.
TEST_F(LoadingTest, TheCatOfASkinComesFromThePoolsUnderItsParent) {
  ResControl& res = LoadedRes();
  LogCapture log;
  GameObject& parent = GameObject::Create("Round");
  GameObject* cat = res.GetCatObjectById("CatA", &parent);
  ASSERT_TRUE(cat);
  EXPECT_EQ(cat->name(), "CatModelA");
  EXPECT_EQ(cat->parent(), &parent);
  EXPECT_EQ(res.GetCatById<Transform>("CatZ", &parent)->gameObject().name(), "CatModelB");
  EXPECT_EQ(res.GetCatObjectById("CatQ", &parent), nullptr);
  EXPECT_TRUE(log.Contains("未找到猫咪型号:CatQ", LogLevel::Error));
}

// The tree list has 13 entries, with four tree names entered twice and five stones once. 13000
// draws therefore average 1000 per entry, which makes 2000 per tree and 1000 per stone.
TEST_F(LoadingTest, RandomTreesComeTwoInThirteenEachStonesOneAndFaceTheFourAxes) {
  ResControl& res = LoadedRes();
  GameObject& content = GameObject::Create("Lane");
  std::map<std::string, int> names;
  std::array<int, 4> facings{};
  const std::array<glm::vec3, 4> axes = {glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0),
                                         glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)};
  const int draws = 13000;
  for (int i = 0; i < draws; ++i) {
    GameObject* o = res.GetRandomTree(&content);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->parent(), &content);
    names[o->name()]++;
    glm::vec3 f = o->transform().forward();
    int which = -1;
    for (int k = 0; k < 4; ++k)
      if (glm::length(f - axes[k]) < 1e-4f) which = k;
    ASSERT_GE(which, 0) << "forward " << f.x << ", " << f.y << ", " << f.z;
    facings[which]++;
    // Given back before the next draw, so one object at most is out at a time and the pools can
    // serve the later draws.
    res.Reycle(*o);
  }
  // Four tree names and five stone names.
  EXPECT_EQ(names.size(), 9u);
  // Expected 2000 per tree and 1000 per stone; five standard deviations each way.
  for (auto& [name, count] : names) {
    bool tree = name.rfind("Tree", 0) == 0;
    // The spread is the square root of n p (1 - p): about 41 for a tree (p = 2/13) and 30 for a
    // stone (p = 1/13). Five times that is about 206 and 152, just inside the limits of 220 and
    // 160.
    EXPECT_NEAR(count, tree ? 2000 : 1000, tree ? 220 : 160) << name;
  }
  // Each facing is expected 3250 times with a deviation of about 49, so 250 is again roughly five
  // deviations.
  for (int count : facings) EXPECT_NEAR(count, draws / 4, 250);
  // Reused from the pools: one copy per name was enough.
  EXPECT_EQ(res.activeObjectList.size(), 0u);
}

TEST_F(LoadingTest, GrassIsTurnedAndBuildingsAndCarsNeedTheirTemplates) {
  ResControl& res = LoadedRes();
  LogCapture log;
  GameObject& content = GameObject::Create("Lane");
  GameObject* grass = res.GetRandomGrass(&content);
  ASSERT_TRUE(grass);
  // Finding the prefix at position 0 means the name starts with it; which grass was drawn does not
  // matter.
  EXPECT_EQ(grass->name().rfind("Grass", 0), 0u);
  // The fixture has no building or car templates: the miss is the pool's.
  EXPECT_EQ(res.GetRandomDecorationBuilding(&content), nullptr);
  // The drawn name varies, so only the start shared by the names is looked for, here and for the
  // cars.
  EXPECT_TRUE(log.Contains("查无此物体：楼房", LogLevel::Error));
  EXPECT_EQ(res.GetRandomCar<Transform>(&content), nullptr);
  EXPECT_TRUE(log.Contains("查无此物体：veh_", LogLevel::Error));
}

TEST_F(LoadingTest, TheNameListsHoldTheirEntriesInOrder) {
  // Init is not called: the lists are filled as soon as the component has been added, before any
  // group is loaded.
  ResControl& res = GameObject::Create("ResControl").AddComponent<ResControl>();
  EXPECT_EQ(res.carList.size(), 27u);
  EXPECT_EQ(res.carList.front(), "veh_ambulance");
  EXPECT_EQ(res.carList.back(), "veh_wagon4");
  EXPECT_EQ(res.treeList, (std::vector<std::string>{
                              "Tree01", "Tree02", "Tree03", "Tree04", "Tree01", "Tree02", "Tree03",
                              "Tree04", "Stone01", "Stone02", "Stone03", "Stone04", "Stone05"}));
  EXPECT_EQ(res.grassList.size(), 4u);
  EXPECT_EQ(res.decorationBuildingNames.size(), 9u);
  EXPECT_EQ(res.decorationBuildingNames[8], "楼房9");
}

class LoadingFailureTest : public ManagersTest {
 protected:
  // Replaces the base SetUp instead of extending it, because the engine is to start once, over the
  // asset root that has no audio. The inherited TearDown still shuts it down and removes the data
  // folder.
  void SetUp() override { StartEngine(FixtureRoot("managers-noaudio")); }
};

// The first group has loaded when the audio group fails, so the fill stays at 0.25 and the
// template Thing remains filed. Ten frames are well beyond the four a full load takes, so a late
// callback would be noticed.
TEST_F(LoadingFailureTest, AGroupWithNoAssetStopsTheLoadingWithoutCallingBack) {
  LogCapture log;
  GameObject& ui = GameObject::Create("UI");
  Image& fill = ui.AddComponent<Image>();
  fill.fillAmount = 0;
  ResControl& res = GameObject::Create("ResControl").AddComponent<ResControl>();
  bool called = false;
  res.Init([&] { called = true; }, &fill, nullptr);
  Step(10);
  EXPECT_FALSE(called);
  EXPECT_EQ(fill.fillAmount, 0.25f);
  EXPECT_TRUE(log.Contains("Audios", LogLevel::Error));
  EXPECT_EQ(res.dic_template.count("Thing"), 1u);
}

}  // namespace
}  // namespace lc::test
