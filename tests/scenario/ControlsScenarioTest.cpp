// The controls page in the assembled game, by keys alone: a new key for an action works in the
// next run and the old one no longer does, a key another action holds is refused with a message
// naming that action, one press brings every default back, and the bindings live in a file of
// their own beside the save, which keeps its own keys; a damaged file is reported by field and
// the rest of it used.
#include "data/BindingsFile.h"
#include "platform/core/Files.h"
#include "platform/input/Input.h"
#include "platform/widgets/FocusNavigator.h"
#include "resources/ResControl.h"
#include "scenario/KeysFixture.h"
#include "ui/ControlsPage.h"
#include "ui/UIControl.h"

namespace lc::test {
namespace {

class ControlsScenario : public KeysScenarioTest {
 protected:
  void TearDown() override {
    KeysScenarioTest::TearDown();
    Input::Get().SetBindings(Bindings::Defaults());  // the next test boots with its own file
  }
  void OpenPage() {
    Press("Canvas/MainPanel/SettingBtn");
    Press("Canvas/SettingPanel/Window/ControlsBtn");
    ASSERT_TRUE(ControlsPage::Instance->IsOpen());
  }
  static std::string Label(const char* key) { return ResControl::instance->GetStringByLabel(key); }
  json ReadBindings() const {
    std::string text, error;
    EXPECT_TRUE(Files::ReadAllText(Files::Join(dataDir, BindingsFile::kFileName), text, error))
        << error;
    return json::parse(text, nullptr, false);
  }
  /// In a run: whether tapping `key` hisses.
  bool KeyHisses(const std::string& key) {
    CatControl* cat = Cat();
    const float before = cat->haQiCDTimer;
    Key(key);
    return cat->haQiCDTimer > before;
  }
};

TEST_F(ControlsScenario, ANewKeyHissesInTheNextRunAndLivesInItsOwnFileBesideTheSave) {
  StartTitle();
  std::vector<std::string> saveKeys;
  const json saveBefore = ReadSave();
  for (auto& [k, v] : saveBefore.items()) saveKeys.push_back(k);
  OpenPage();
  Press(ControlsPage::ButtonPath(Action::Hiss, false));
  EXPECT_EQ(ControlsPage::Instance->Message(), Label("按下新按键"));
  Key("H");
  EXPECT_EQ(Input::Get().bindings()[Action::Hiss].keys, std::vector<int>{'h'});
  EXPECT_EQ(ReadBindings()["Hiss"]["keys"], json::array({"H"}));
  EXPECT_EQ(ReadBindings()["Hiss"]["pad"], json::array({"A"})) << "the pad's A was changed too";
  Key("Escape");  // the page, then the settings
  EXPECT_FALSE(ControlsPage::Instance->IsOpen());
  Key("Escape");
  std::vector<std::string> after;
  const json saveAfter = ReadSave();
  for (auto& [k, v] : saveAfter.items()) after.push_back(k);
  EXPECT_EQ(after, saveKeys) << "the save's keys changed";

  Press("Canvas/MainPanel/StartBtn");
  ASSERT_TRUE(StepUntil([this] { return Cat() != nullptr && Time::Get().timeScale == 1; }));
  Seconds(0.5f);
  EXPECT_FALSE(KeyHisses("Space")) << "the old key still hisses";
  EXPECT_TRUE(KeyHisses("H")) << "the new key does not hiss";
}

TEST_F(ControlsScenario, AKeyAnotherActionHoldsIsRefusedByNameAndDefaultsComeBackInOnePress) {
  StartTitle();
  OpenPage();
  Press(ControlsPage::ButtonPath(Action::Run, false));
  Key("Space");
  EXPECT_NE(ControlsPage::Instance->Message().find(Label("哈气")), std::string::npos)
      << "the clash does not name the hiss: " << ControlsPage::Instance->Message();
  EXPECT_EQ(Input::Get().bindings()[Action::Run].keys, Bindings::Defaults()[Action::Run].keys);
  // A pad button for the menu, then every default back.
  Press(ControlsPage::ButtonPath(Action::Menu, true));
  EXPECT_EQ(ControlsPage::Instance->Message(), Label("按下手柄按钮"));
  Drive(R"([{"at": 0, "keydown": "Escape"}, {"at": 0.05, "keyup": "Escape"}])");
  Frames(6);
  EXPECT_TRUE(ControlsPage::Instance->IsOpen()) << "Esc cancelling the question closed the page";
  Press(ControlsPage::ButtonPath(Action::Up, false));
  Key("I");
  ASSERT_EQ(Input::Get().bindings()[Action::Up].keys, std::vector<int>{'i'});
  Press("Canvas/ControlsPanel/Window/DefaultsBtn");
  EXPECT_EQ(Input::Get().bindings()[Action::Up].keys, Bindings::Defaults()[Action::Up].keys);
  EXPECT_EQ(ReadBindings()["Up"]["keys"], json::array({"W", "Up"}));
}

TEST_F(ControlsScenario, TheFileIsReadAtBootAndADamagedEntryKeepsItsDefaultWithALineNamingIt) {
  WriteVeteranSave(json::object());
  json file = json::parse(BindingsFile::ToJson(Bindings::Defaults()));
  file["Hiss"]["keys"] = {"J"};
  file["Run"]["keys"] = {"NoSuchKey"};
  std::string error;
  ASSERT_TRUE(
      Files::WriteAllText(Files::Join(dataDir, BindingsFile::kFileName), file.dump(), error));
  StartTitle(nullptr);
  EXPECT_EQ(Input::Get().bindings()[Action::Hiss].keys, std::vector<int>{'j'});
  EXPECT_EQ(Input::Get().bindings()[Action::Run].keys, Bindings::Defaults()[Action::Run].keys);
  EXPECT_EQ(log.Count("ControlBindings.json: Run.keys[0]: unknown key \"NoSuchKey\""), 1);
}

}  // namespace
}  // namespace lc::test
