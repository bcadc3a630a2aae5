// The desktop backend's event loop feeding Input: events are pushed into SDL's queue as the
// window system would deliver them, on the offscreen video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/backend/DesktopBackend.h"
#include "platform/input/Input.h"
#include "platform/input/InputMapper.h"

namespace lc {
namespace {

// Runs the engine with the real desktop backend. Tests push SDL events, call Frame to have them
// processed, and then read the result from the Input singleton.
class DesktopInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps a video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Screen::SetSize(640, 360);
    DesktopOptions options;
    options.vsync = false;
    options.fixedFrameSeconds = 1.0f / 60.0f;
    std::string err;
    // A skip here leaves out the test body but not TearDown, so Shutdown also runs after a failed
    // Init.
    if (!Engine::Get().Init(MakeDesktopBackend(options), {}, err))
      GTEST_SKIP() << "no window: " << err;
    Engine::Get().Frame();  // drain whatever the window system queued at start
  }
  void TearDown() override {
    Engine::Get().Shutdown();
    Screen::SetSize(1280, 720);
  }
  // Queues a key event with only its type, key code and state filled in. SDL copies the event, so
  // the local may go out of scope; Input sees nothing until the next Frame.
  static void Key(SDL_EventType type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  static void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
};

TEST_F(DesktopInputTest, KeysBecomeTheStickAndButtonsOfTheFrame) {
  Key(SDL_KEYDOWN, SDLK_d);
  Key(SDL_KEYDOWN, SDLK_SPACE);
  Engine::Get().Frame();
  EXPECT_EQ(Input::Get().stick(), glm::vec2(1, 0));
  EXPECT_TRUE(Input::Get().GetButtonDown(kHissButton));
  Key(SDL_KEYUP, SDLK_SPACE);
  Engine::Get().Frame();
  EXPECT_TRUE(Input::Get().GetButtonUp(kHissButton));
  EXPECT_EQ(Input::Get().stick(), glm::vec2(1, 0));  // D still held
}

// No key-up event is pushed, so the release of Shift and W can come only from the loss of focus.
// The change is reported for one frame, while the unfocused state lasts until focus is gained.
TEST_F(DesktopInputTest, LosingFocusReportsItAndLetsGoOfHeldKeys) {
  Key(SDL_KEYDOWN, SDLK_LSHIFT);
  Key(SDL_KEYDOWN, SDLK_w);
  Engine::Get().Frame();
  ASSERT_TRUE(Input::Get().GetButton(kRunButton));
  EXPECT_TRUE(Input::Get().hasFocus());
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Engine::Get().Frame();
  EXPECT_FALSE(Input::Get().hasFocus());
  EXPECT_TRUE(Input::Get().focusChanged());
  EXPECT_FALSE(Input::Get().GetButton(kRunButton));
  EXPECT_EQ(Input::Get().stick(), glm::vec2(0));
  Engine::Get().Frame();
  EXPECT_FALSE(Input::Get().focusChanged());
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  Engine::Get().Frame();
  EXPECT_TRUE(Input::Get().hasFocus());
}

// None of these cases sends SDL's own focus-lost event, yet each must raise focusLost for exactly
// one frame and let go of Run.
TEST_F(DesktopInputTest, MinimisedHiddenOrSentToTheBackgroundCountsAsLosingFocus) {
  EXPECT_TRUE(Input::Get().hasKeyboard());
  struct Case {
    const char* name;
    Uint32 type;  // an SDL event type; window events give their kind below
    Uint8 windowEvent;
  } cases[] = {{"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED},
               {"hidden", SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN},
               {"background", SDL_APP_WILLENTERBACKGROUND, 0}};
  for (const Case& c : cases) {
    Key(SDL_KEYDOWN, SDLK_LSHIFT);
    Engine::Get().Frame();
    SDL_Event e{};
    e.type = c.type;
    // SDL_Event is a union. The background case writes 0 into memory that is already zero, so the
    // one assignment serves both kinds of event.
    e.window.event = c.windowEvent;
    SDL_PushEvent(&e);
    Engine::Get().Frame();
    EXPECT_TRUE(Input::Get().focusLost()) << c.name;
    EXPECT_FALSE(Input::Get().GetButton(kRunButton)) << c.name;
    Engine::Get().Frame();
    EXPECT_FALSE(Input::Get().focusLost()) << c.name;
    // Focus is given back so that the next case starts focused and its loss is a real change.
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Engine::Get().Frame();
    EXPECT_TRUE(Input::Get().hasFocus()) << c.name;
  }
}

// The quit event only sets a flag: Frame still returns normally, and its caller has to read
// quitRequested.
TEST_F(DesktopInputTest, ClosingTheWindowQuits) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  Engine::Get().Frame();
  EXPECT_TRUE(Engine::Get().quitRequested());
}

}  // namespace
}  // namespace lc
