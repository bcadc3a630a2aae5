// The label lookup with its two misses, localised scene texts re-texted on a language change,
// and the real label table: every label the code, the catalogue and the scenes use exists in
// both languages.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "common/LanguageInfo.h"
#include "common/MissionType.h"
#include "common/SkinInfo.h"
#include "data/LanguageBody.h"
#include "platform/assets/AssetStore.h"
#include "platform/widgets/Text.h"
#include "resources/ManagersFixture.h"

namespace lc::test {
namespace {

// Gives each test a loaded label table and a started record. The lookup takes its language from
// that record each time, so setting info->SaveInfo->language changes the next result without a
// reload. Both pointers are valid only until TearDown.
class LocalisationTest : public ManagersTest {
 protected:
  void SetUp() override {
    ManagersTest::SetUp();
    res = &LoadedRes();
    info = &StartedInfo();
  }
  ResControl* res = nullptr;
  InfoMgr* info = nullptr;
};

TEST_F(LocalisationTest, TheLookupReadsTheColumnOfTheRecordsLanguage) {
  EXPECT_EQ(res->GetStringByLabel("开始"), "开始游戏");
  info->SaveInfo->language = Language::English;
  EXPECT_EQ(res->GetStringByLabel("开始"), "Start");
}

TEST_F(LocalisationTest, AMissingLabelReturnsItselfAfterAnError) {
  LogCapture log;
  // The label itself comes back, so a text on screen shows the missing name instead of staying
  // blank.
  EXPECT_EQ(res->GetStringByLabel("没有这个"), "没有这个");
  EXPECT_TRUE(log.Contains("label不存在没有这个", LogLevel::Error));
}

TEST_F(LocalisationTest, ATableWithOneTextRowHasNoEnglishAndSaysSo) {
  // The first row holds the keys and the second the Chinese texts. English would be a third row,
  // which this table lacks.
  JsonAsset table;
  table.document = json::parse(R"({"list": [
      {"Type": 0, "Contents": ["开始", "设置"]},
      {"Type": 0, "Contents": ["开始游戏", "设置"]}]})");
  // DispatchInfo goes by the asset's name; make one named like the label asset.
  JsonAsset* real = AssetStore::Get().Find<JsonAsset>("Infos", "LanguageList");
  ASSERT_TRUE(real);
  // Only the content is swapped and the asset keeps its name; DispatchInfo then has to run again
  // for the lookup to see the new table.
  real->document = table.document;
  res->DispatchInfo(*real);
  info->SaveInfo->language = Language::English;
  LogCapture log;
  EXPECT_EQ(res->GetStringByLabel("设置"), "设置");
  EXPECT_TRUE(log.Contains("English语言不存在对应字段设置", LogLevel::Error));
  // The fallback is the key and not the Chinese text: 开始 comes back, not 开始游戏.
  EXPECT_EQ(res->GetStringByLabel("开始"), "开始");
  // Each failed lookup logs its own error: one for 设置 and one for 开始.
  EXPECT_EQ(log.Count("English语言不存在对应字段"), 2);
  info->SaveInfo->language = Language::简体中文;
  EXPECT_EQ(res->GetStringByLabel("开始"), "开始游戏");
}

TEST_F(LocalisationTest, ALanguageChangeRetextsActiveBodiesAndHiddenOnesWhenShown) {
  LanguageControl& control = GameObject::Create("LanguageControl").AddComponent<LanguageControl>();
  control.Init();
  GameObject& label = GameObject::Create("Label");
  // The object is put together while inactive, so that enabling it finds both the Text and the
  // label name in place.
  label.SetActive(false);
  Text& text = label.AddComponent<Text>();
  label.AddComponent<LanguageBody>().LabelName = "开始";
  label.SetActive(true);
  EXPECT_EQ(text.text, "开始游戏");  // on enable
  GameObject& panel = GameObject::Create("Panel");
  GameObject& hidden = GameObject::Create("Hidden", &panel);
  Text& hiddenText = GameObject::Create("Inner", &hidden).AddComponent<Text>();
  // Hidden before the body is added, so the body is not enabled and sets no text; the Chinese text
  // is put in by hand. The Text sits on a child, which the body has to reach too.
  panel.SetActive(false);
  hidden.AddComponent<LanguageBody>().LabelName = "开始";
  hiddenText.text = "开始游戏";

  control.SetLanguage(Language::English);
  EXPECT_EQ(info->SaveInfo->language, Language::English);
  EXPECT_EQ(text.text, "Start");
  EXPECT_EQ(control.languageBodies.size(), 1u);  // the hidden one is not collected
  EXPECT_EQ(hiddenText.text, "开始游戏");
  // Showing the panel enables the body, which looks its label up again in the language now set.
  // That is how bodies left out of the change catch up.
  panel.SetActive(true);
  EXPECT_EQ(hiddenText.text, "Start");
}

TEST_F(LocalisationTest, ASecondControllerRemovesItself) {
  LanguageControl& first = GameObject::Create("A").AddComponent<LanguageControl>();
  first.Init();
  LanguageControl& second = GameObject::Create("B").AddComponent<LanguageControl>();
  // The second controller only marks its own object for destruction; the first stays the instance
  // and lives on in the persistent scene.
  second.Init();
  EXPECT_TRUE(second.gameObject().IsDestroying());
  EXPECT_EQ(LanguageControl::instance.Get(), &first);
  EXPECT_EQ(first.gameObject().scene(), &World::Get().persistentScene());
}

// The real table ---------------------------------------------------------------------------------

json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  // A file that cannot be opened gives empty text, on which parse throws, so a wrong path fails
  // the test instead of passing unnoticed.
  return json::parse(ss.str());
}

// Walks objects and arrays to any depth and adds the LabelName of each LanguageBody component to
// out. The set absorbs labels used more than once.
void CollectLabelNames(const json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    if (j.value("type", "") == "LanguageBody" && j.contains("LabelName"))
      out.insert(j["LabelName"].get<std::string>());
    for (auto& [key, value] : j.items()) CollectLabelNames(value, out);
  } else if (j.is_array()) {
    for (auto& e : j) CollectLabelNames(e, out);
  }
}

TEST(LabelTableTest, EveryLabelInUseHasAChineseAndAnEnglishText) {
  namespace fs = std::filesystem;
  const fs::path assets(LANECAT_ASSET_DIR);
  LanguageList table = ReadJson(assets / "Infos/LanguageList.json").get<LanguageList>();
  // Rows go by position: keys, Chinese, English. These checks are ASSERTs because the loop at the
  // end uses one key's index in all three rows.
  ASSERT_EQ(table.list.size(), 3u);
  const auto& keys = table.list[0].Contents;
  // A repeated key would hide its second text, since the search below stops at the first match.
  std::set<std::string> unique(keys.begin(), keys.end());
  EXPECT_EQ(unique.size(), keys.size()) << "label keys repeat";
  ASSERT_EQ(table.list[1].Contents.size(), keys.size());
  ASSERT_EQ(table.list[2].Contents.size(), keys.size());
  EXPECT_EQ(table.list[1].Type, Language::简体中文);
  EXPECT_EQ(table.list[2].Type, Language::English);

  // Labels that reach the lookup through a variable are listed by hand, because the source scan
  // below finds only literals written directly in the call.
  std::set<std::string> used = {// title menu, in-play settings and death screen
                                "正交视角", "透视视角", "无任务", "每日任务都做完了", "领取奖励",
                                "每日任务", "你前进了", "新记录",
                                // death reasons
                                "死于碾压", "被撞飞", "被狗咬死", "被鳄鱼咬死", "被河马咬死",
                                "淹死", "被电死", "饿死",
                                // difficulty tiers
                                "简单", "中等", "困难", "噩梦", "我看见你了"};
  // Labels whose texts must contain the {0} placeholder. The check works both ways: a label not in
  // this set must not contain it.
  std::set<std::string> withNumber = {"你前进了"};
  for (int t = kFirstMissionType; t <= kLastMissionType; ++t) {
    const auto& row = GetMissionTypeInfo(static_cast<MissionType>(t));
    used.insert(row.descriptionLabel);
    if (row.type != MissionType::开始一把新游戏) withNumber.insert(row.descriptionLabel);
  }
  // The list is a data member of a temporary that the loop keeps alive, so the skins stay valid
  // until the loop ends.
  for (const char* list : {"Infos/CatSkinInfoList.json", "Infos/DogSkinInfoList.json"})
    for (const SkinInfo& skin : ReadJson(assets / list).get<SkinInfoList>().list)
      used.insert(skin.Name);
  for (const char* folder : {"Scenes", "Templates"})
    for (auto& e : fs::recursive_directory_iterator(assets / folder))
      if (e.path().extension() == ".json") CollectLabelNames(ReadJson(e.path()), used);
  // Literal labels looked up anywhere in the code.
  const std::regex lookup(R"re(GetStringByLabel\(\s*"([^"]+)")re");
  for (auto& e : fs::recursive_directory_iterator(assets / "../src")) {
    if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
    std::ifstream in(e.path());
    std::stringstream ss;
    ss << in.rdbuf();
    std::string code = ss.str();
    // The iterator points into code, so the text must be a named string that outlives the loop.
    for (std::sregex_iterator it(code.begin(), code.end(), lookup), end; it != end; ++it)
      used.insert((*it)[1].str());
  }

  for (const std::string& label : used) {
    auto at = std::find(keys.begin(), keys.end(), label);
    if (at == keys.end()) {
      ADD_FAILURE() << "label missing from LanguageList: " << label;
      // There is no index to go on with for this label. Moving to the next one lets a single run
      // report all the missing labels.
      continue;
    }
    size_t i = static_cast<size_t>(at - keys.begin());
    for (size_t row = 1; row <= 2; ++row) {
      const std::string& text = table.list[row].Contents[i];
      EXPECT_FALSE(text.empty()) << label << " row " << row;
      // For example, 你前进了 needs {0} in both languages, while 简单 must have it in neither.
      EXPECT_EQ(text.find("{0}") != std::string::npos, withNumber.count(label) == 1)
          << label << " row " << row << ": " << text;
    }
    // The English row is English, not a copy of the Chinese one.
    EXPECT_NE(table.list[1].Contents[i], table.list[2].Contents[i]) << label;
  }
}

}  // namespace
}  // namespace lc::test
