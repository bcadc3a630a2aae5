// The gamepad for real: the assembled game on the desktop backend (SDL's offscreen driver) with a
// virtual pad attached through SDL's joystick layer and a game-controller mapping, so its
// buttons and axes arrive as a plugged-in pad's would, through SDL's game-controller events.
// The pad plays a run (stick, trigger, A), pauses with Start, walks the pause menu to Restart
// with the d-pad, buys a skin in the shop, is plugged in mid-run and works at once, pauses
// the game when pulled out, names its own buttons on the screen and rumbles on a death.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "cat/CatControl.h"
#include "data/InfoMgr.h"
#include "data/SaveInfo.h"
#include "flow/PlayScenesControl.h"
#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/assets/SceneManager.h"
#include "platform/backend/DesktopBackend.h"
#include "platform/core/Files.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/FocusNavigator.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/Text.h"
#include "resources/ResControl.h"
#include "roles/RunCat.h"
#include "run/RoundControl.h"
#include "ui/ButtonHint.h"
#include "ui/ShopSlot.h"
#include "ui/TitleSceneControl.h"
#include "ui/UIControl.h"

namespace lc::test {
namespace {

// Runs each test against a freshly booted engine over its own save folder. SetUp leaves the game
// at the title with no pad; a test calls PlugIn when it wants one. The input helpers change the
// virtual pad's state in SDL and then step frames, because the game sees a change only while a
// frame runs. Tests therefore alternate input and frames, and nothing advances between the calls.
class GamepadScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run side by side out of each other's saves. Tests
    // within one process share the name, so the folder is emptied before use.
    dataDir_ = (fs::temp_directory_path() / ("lanecat-pad-" + std::to_string(::getpid()))).string();
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
    json record = json::parse(SaveInfo::NewRecord().ToJson());
    record["playTimes"] = 3;  // no tutorial
    // Enough for the shop test, which picks a skin priced at 3000 or less.
    record["Money"] = 3000;
    std::string err;
    ASSERT_TRUE(
        Files::WriteAllText(Files::Join(dataDir_, "GameSaveData.json"), record.dump(), err));
    Screen::SetOrientation(Screen::kLandscapeLeft);
    Screen::SetSize(1280, 720);
    // The offscreen driver's window never has the keyboard focus, and SDL keeps a pad's events
    // from a window without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    DesktopOptions options;
    options.vsync = false;
    // The same step that Frames and Until pass to Frame, so 60 frames are one second of play.
    options.fixedFrameSeconds = 1.0f / 60.0f;
    EngineConfig config;
    config.dataPath = dataDir_;
    // A machine that can't open a window skips the test instead of failing it. TearDown still runs
    // after a skip; Unplug then returns at once because joystick_ is null.
    if (!Engine::Get().Init(MakeDesktopBackend(options), config, err))
      GTEST_SKIP() << "no window: " << err;
    SceneManager::Get().LoadSceneAsync("Boot");
    // Waits for both the name and the end of loading, so no test starts while a scene change is
    // still pending.
    ASSERT_TRUE(Until([] {
      return SceneManager::Get().ActiveSceneName() == "Title" && !SceneManager::Get().HasPending();
    }));
  }
  void TearDown() override {
    // Must come before Shutdown, since Unplug steps frames and needs a running engine.
    Unplug();
    Engine::Get().Shutdown();
    std::filesystem::remove_all(dataDir_);
  }

  /// Plugs the pad in: a virtual joystick with a game controller's buttons and axes, and the
  /// mapping that tells SDL which is which.
  void PlugIn() {
    SDL_VirtualJoystickDesc desc;
    // Leaves the callbacks that aren't set below null, which SDL takes as not provided.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "lanecat test pad";
    desc.userdata = this;
    // SDL gives the callback only the userdata pointer, so the fixture travels through it. A call
    // with both strengths at zero stops the motors and is not counted.
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
      if (low || high) ++static_cast<GamepadScenario*>(self)->rumbles_;
      return 0;
    };
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index_, 0) << SDL_GetError();
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index_), guid, sizeof guid);
    // The GUID ties the mapping to this device. Button and axis numbers follow the order of SDL's
    // controller enums, so Hold and Axis can pass an enum value straight on as the raw index:
    // SDL_CONTROLLER_BUTTON_START is 6 and the mapping says start:b6. Changing a number here
    // breaks that match.
    const std::string mapping =
        std::string(guid) +
        ",lanecat test pad,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,"
        "rightstick:b8,leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,"
        "dpright:b14,leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,";
    // SDL returns 1 for a new mapping and 0 for an updated one, so only a negative result is a
    // failure. Without a mapping the device would be a plain joystick and the next check would
    // fail.
    ASSERT_GE(SDL_GameControllerAddMapping(mapping.c_str()), 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index_));
    // The test needs a handle of its own to set the virtual buttons and axes.
    joystick_ = SDL_JoystickOpen(index_);
    ASSERT_TRUE(joystick_) << SDL_GetError();
    // Lets the game receive the device-added event and open the pad.
    Frames(2);
    ASSERT_EQ(Input::Get().gamepads(), 1) << "the game did not open the pad";
  }
  void Unplug() {
    // Makes a second call harmless: TearDown calls this again after a test that has already pulled
    // the pad out.
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
    // Gives the game frames in which to notice the removal.
    Frames(2);
  }
  void Hold(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    Frames(1);
  }
  // Eight frames in all, four down and four up. The frames after the release let the next tap
  // count as a new press.
  void Tap(SDL_GameControllerButton b) {
    Hold(b, true);
    Frames(3);
    Hold(b, false);
    Frames(3);
  }
  // Takes SDL's raw range, -32768 to 32767, where a negative Y means the stick is pushed up.
  void Axis(SDL_GameControllerAxis a, int value) {
    SDL_JoystickSetVirtualAxis(joystick_, a, Sint16(value));
    Frames(1);
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(1.0f / 60.0f);
  }
  // Checks before each frame, so a condition that already holds costs no frame. The default limit
  // is 15 seconds of play, and the last check also counts a condition met by the final frame.
  template <class F>
  static bool Until(F done, int frames = 900) {
    for (int i = 0; i < frames && !done(); ++i) Engine::Get().Frame(1.0f / 60.0f);
    return done();
  }
  // Matches the part before the first slash against the roots of each loaded scene and looks up
  // the rest below that root, so "Canvas/MenuList/Continue" searches a root "Canvas" for
  // "MenuList/Continue". The path must name something below a root. Returns null when nothing
  // matches.
  static GameObject* Find(const std::string& path) {
    size_t slash = path.find('/');
    for (auto& scene : World::Get().scenes())
      for (auto& root : scene->roots())
        if (root->name() == path.substr(0, slash))
          if (Transform* t = root->transform().Find(path.substr(slash + 1)))
            return &t->gameObject();
    return nullptr;
  }
  static bool Showing(const std::string& path) {
    GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  static std::string Focus() {
    Selectable* s = Engine::Get().System<FocusNavigator>().focused();
    return s ? s->gameObject().Path() : "";
  }
  // Null until a run has its cat, which lets it serve as a wait condition. Fetch it again after a
  // restart, as the new run has another cat.
  static CatControl* Cat() {
    RoundControl* rc = RoundControl::Instance.Get();
    RunCat* cat = rc ? rc->Cat.Get() : nullptr;
    return cat ? cat->GetComponent<CatControl>() : nullptr;
  }
  /// Taps the d-pad `way` until `path` has the focus; false when it never does.
  bool DpadTo(SDL_GameControllerButton way, const std::string& path) {
    // Gives up after eight taps, so a focus that is stuck or circling fails the test instead of
    // hanging it.
    for (int i = 0; i < 8 && Focus() != path; ++i) Tap(way);
    return Focus() == path;
  }
  /// Starts a run from the title with the pad's A on the focused start button.
  void StartRunWithA() {
    Frames(2);
    ASSERT_EQ(Focus(), "Canvas/MainPanel/StartBtn");
    Tap(SDL_CONTROLLER_BUTTON_A);
    // A cat alone is not enough: time must also be running, as a scale of 0 means the game is
    // paused.
    ASSERT_TRUE(Until([] { return Cat() && Time::Get().timeScale == 1; })) << "A started no run";
    Frames(30);
  }

  int rumbles_ = 0;

 private:
  std::string dataDir_;
  int index_ = -1;
  // Null while no pad is plugged in; Unplug relies on this.
  SDL_Joystick* joystick_ = nullptr;
};

TEST_F(GamepadScenario, APadPlaysARunPausesAndRestartsFromThePauseMenu) {
  PlugIn();
  StartRunWithA();
  CatControl* cat = Cat();
  const glm::vec3 start = cat->transform().position();
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // forward
  Frames(60);
  EXPECT_GT(cat->transform().position().z, start.z + 1) << "the stick did not steer";
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Frames(10);
  EXPECT_TRUE(cat->IsAcclerate()) << "the trigger did not run";
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  EXPECT_FALSE(cat->IsAcclerate());
  Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_GT(cat->haQiCDTimer, 0) << "A did not hiss";

  Tap(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(Showing("Canvas/MenuList")) << "Start did not pause";
  EXPECT_EQ(Time::Get().timeScale, 0);
  EXPECT_EQ(Focus(), "Canvas/MenuList/Continue");
  ASSERT_TRUE(DpadTo(SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Canvas/MenuList/Restart"));
  // By id: the new run's control may well take the old one's memory.
  const ObjectId before = RoundControl::Instance.Id();
  Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(Until([&] {
    return RoundControl::Instance.Get() && RoundControl::Instance.Id() != before && Cat() &&
           Time::Get().timeScale == 1;
  })) << "A on Restart started no new run";
}

TEST_F(GamepadScenario, APadBuysASkinInTheShop) {
  PlugIn();
  Frames(2);
  ASSERT_TRUE(DpadTo(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Canvas/MainPanel/ShopBtn"));
  Tap(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(Showing("Canvas/ShopPanel"));
  Tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);  // the dogs' list
  TitleSceneControl& title = *TitleSceneControl::Instance;
  // The button of the list on show can't be pressed, which tells which list is open.
  EXPECT_FALSE(title.DogSkinBtn->interactable) << "RB did not switch to the dogs";
  ShopSlot* slot = nullptr;
  // Keeps the last match, so the slot may lie several moves away from the first focus.
  for (auto& s : title.shopSlots)
    if (s->Status == ShopSlot::kNotOwned && s->info.Price <= 3000) slot = s.Get();
  ASSERT_TRUE(slot) << "nothing to buy";
  const float money = InfoMgr::instance->GetMoney();
  // Down into the slots, then along them to the one to buy.
  for (int i = 0; i < 12 && Engine::Get().System<FocusNavigator>().focused() !=
                                slot->currentBtn->GetComponent<Selectable>();
       ++i) {
    glm::vec2 to = slot->currentBtn->GetComponent<RectTransform>()->ScreenRect().center();
    glm::vec2 at = Engine::Get()
                       .System<FocusNavigator>()
                       .focused()
                       ->GetComponent<RectTransform>()
                       ->ScreenRect()
                       .center();
    // Rows first, then columns; centres within 20 of each other count as one row. Screen y grows
    // upwards: from (400, 500) to (900, 300) the gap of 200 taps Down, and once the heights agree
    // the larger x taps Right.
    if (std::abs(to.y - at.y) > 20)
      Tap(to.y < at.y ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP);
    else
      Tap(to.x > at.x ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  }
  Tap(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(Showing("Canvas/ShopPanel/ConfirmPanel")) << "no question asked";
  // The first A only opened the question; this one presses the button focused there.
  Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_NE(slot->Status, ShopSlot::kNotOwned) << "A did not buy " << slot->info.Id;
  EXPECT_FLOAT_EQ(InfoMgr::instance->GetMoney(), money - slot->info.Price);
  Tap(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(Showing("Canvas/ShopPanel")) << "B did not close the shop";
}

TEST_F(GamepadScenario, APadPluggedInMidRunSteersAtOnceAndPullingItOutPauses) {
  Frames(2);
  ResControl::instance->GoPlayScene();
  ASSERT_TRUE(Until([] { return Cat() && Time::Get().timeScale == 1; }));
  Frames(30);
  PlugIn();
  CatControl* cat = Cat();
  const float z = cat->transform().position().z;
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
  Frames(60);
  EXPECT_GT(cat->transform().position().z, z + 1) << "a pad plugged in mid-run did not steer";
  // Checked before the pad is pulled, so the menu seen afterwards can only come from the
  // unplugging.
  EXPECT_FALSE(Showing("Canvas/MenuList"));
  Unplug();
  EXPECT_TRUE(Showing("Canvas/MenuList")) << "pulling the pad out did not pause";
  EXPECT_EQ(Time::Get().timeScale, 0);
  // The stick was still fully pushed when the pad went, so its last value must have been cleared.
  EXPECT_EQ(Input::Get().stick(), glm::vec2(0)) << "the stick stayed pushed";
}

TEST_F(GamepadScenario, HintsNameThePadsButtonsWhileItIsInUseAndTheKeysOtherwise) {
  PlugIn();
  Frames(2);
  ButtonHint* hint = Find("Canvas/MainPanel/StartBtn/Hint")->GetComponent<ButtonHint>();
  Text* glyph = hint->Glyph.Get();
  SDL_Event key;
  SDL_zero(key);
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_DOWN;
  // SDL copies the event into its queue, so the same struct can be changed and pushed again for
  // the release.
  SDL_PushEvent(&key);
  key.type = SDL_KEYUP;
  SDL_PushEvent(&key);
  Frames(2);
  FocusNavigator& nav = Engine::Get().System<FocusNavigator>();
  Selectable* start = Find("Canvas/MainPanel/StartBtn")->GetComponent<Selectable>();
  ASSERT_NE(nav.focused(), start) << "Down left the focus on the start button";
  EXPECT_FALSE(glyph->enabled()) << "Enter shown on a button Enter does not press";
  // Moves the focus back without any input, so the keyboard stays the last device used.
  nav.SetFocus(start);
  Frames(1);
  EXPECT_EQ(glyph->text, "Enter");
  EXPECT_TRUE(glyph->enabled());
  // Any pad press would do to make the pad the device in use; this one may move the focus, hence
  // the reset after it.
  Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  nav.SetFocus(start);
  Frames(1);
  EXPECT_EQ(glyph->text, "A");
  EXPECT_TRUE(glyph->enabled());
}

TEST_F(GamepadScenario, ADeathRumblesThePad) {
  PlugIn();
  StartRunWithA();
  // Shows that starting a run causes no rumble, so a later count belongs to the death.
  EXPECT_EQ(rumbles_, 0);
  Cat()->Dead("淹死");
  Frames(5);
  EXPECT_GT(rumbles_, 0) << "the death did not rumble the pad";
}

}  // namespace
}  // namespace lc::test
