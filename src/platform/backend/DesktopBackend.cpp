#include "platform/backend/DesktopBackend.h"

#include <SDL.h>

#include <cstdlib>
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/FramePacer.h"
#include "platform/app/Screen.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputMapper.h"
#include "platform/render/RenderSystem.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace lc {

namespace {
#if defined(__SANITIZE_ADDRESS__)
// The GL driver is unloaded when video shuts down, and the leak check at exit then finds the
// memory it kept, with no module left to name or suppress. Keeping every loaded library mapped
// to the end lets the check see that memory as the driver's, still reachable.
void KeepLibrariesLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0])
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#else
void KeepLibrariesLoaded() {}
#endif

#if defined(__EMSCRIPTEN__)
// A phone or tablet: its main pointer is a finger. Such a page has no keyboard until a key is
// pressed.
EM_JS(int, PageHasTouch, (), {
  const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  return coarse || navigator.maxTouchPoints > 0 ? 1 : 0;
});

// Full screen from the next touch's own event handler, the only place a browser allows it; the
// canvas keeps its aspect as the page's, so nothing is letterboxed.
void AskForFullscreen() {
  EmscriptenFullscreenStrategy strategy{};
  strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_STRETCH;
  strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_HIDEF;
  strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
  emscripten_request_fullscreen_strategy("#canvas", 1, &strategy);
}
#endif
}  // namespace

static_assert(keycode::kW == SDLK_w && keycode::kA == SDLK_a && keycode::kS == SDLK_s &&
              keycode::kD == SDLK_d && keycode::kE == SDLK_e && keycode::kR == SDLK_r);
static_assert(keycode::kUp == SDLK_UP && keycode::kDown == SDLK_DOWN &&
              keycode::kLeft == SDLK_LEFT && keycode::kRight == SDLK_RIGHT);
static_assert(keycode::kReturn == SDLK_RETURN && keycode::kKeypadEnter == SDLK_KP_ENTER);
static_assert(keycode::kSpace == SDLK_SPACE && keycode::kEscape == SDLK_ESCAPE &&
              keycode::kF11 == SDLK_F11 && keycode::kLeftShift == SDLK_LSHIFT &&
              keycode::kRightShift == SDLK_RSHIFT);
static_assert(keycode::kTab == SDLK_TAB && keycode::kBackspace == SDLK_BACKSPACE &&
              keycode::kQ == SDLK_q);
static_assert(int(GamepadButton::A) == SDL_CONTROLLER_BUTTON_A &&
              int(GamepadButton::B) == SDL_CONTROLLER_BUTTON_B &&
              int(GamepadButton::Start) == SDL_CONTROLLER_BUTTON_START &&
              int(GamepadButton::LeftShoulder) == SDL_CONTROLLER_BUTTON_LEFTSHOULDER &&
              int(GamepadButton::RightShoulder) == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER &&
              int(GamepadButton::LeftTrigger) > SDL_CONTROLLER_BUTTON_MAX &&
              int(GamepadButton::DpadUp) == SDL_CONTROLLER_BUTTON_DPAD_UP &&
              int(GamepadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(int(GamepadAxis::LeftX) == SDL_CONTROLLER_AXIS_LEFTX &&
              int(GamepadAxis::LeftY) == SDL_CONTROLLER_AXIS_LEFTY &&
              int(GamepadAxis::TriggerRight) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

bool SaveFramebufferPng(const std::string& path, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "empty framebuffer";
    return false;
  }
  std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) {
    error = "reading the framebuffer failed";
    return false;
  }
  // GL rows start at the bottom; PNG rows at the top.
  std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
  for (int y = 0; y < height; ++y) {
    const unsigned char* src = &rgba[size_t(height - 1 - y) * size_t(width) * 4];
    unsigned char* dst = &rgb[size_t(y) * size_t(width) * 3];
    for (int x = 0; x < width; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
  }
  if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

namespace {

class DesktopBackend final : public Backend {
 public:
  explicit DesktopBackend(DesktopOptions options)
      : options_(std::move(options)), mapper_(Input::Get()) {}
  ~DesktopBackend() override { Stop(); }

  bool Start(std::string& error) override;
  bool PollEvents() override;
  float FrameSeconds() override;
  void Present() override;
  bool HasWindow() const override { return window_ != nullptr; }
  void OrientationChanged() override;
  void Stop() override;
  void OpenURL(const std::string& url) override;
  bool Rumble(float strength, int milliseconds) override;

 private:
  void PadAdded(int deviceIndex);
  void PadRemoved(SDL_JoystickID id);
  glm::ivec2 FittedSize(int width, int height) const;
  void UpdateDrawableSize();
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void LoseFocus();
  glm::vec2 MouseToPixels(int x, int y) const;

  DesktopOptions options_;
  InputMapper mapper_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::vector<SDL_GameController*> controllers_;
  FramePacer pacer_;
  double lastStart_ = -1;        // FramePacer::Now() when the last frame began
  SDL_JoystickID lastPad_ = -1;  // the pad last pressed, which rumbles
  bool screenshotDone_ = false;
  bool subsystems_ = false;
#if defined(__EMSCRIPTEN__)
  bool askedFullscreen_ = false;
#endif
};

glm::ivec2 DesktopBackend::FittedSize(int width, int height) const {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "offscreen") == 0) return {width, height};
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
    return {width, height};
  float scale = std::min({1.0f, float(usable.w) / float(width), float(usable.h) / float(height)});
  return {std::max(1, int(float(width) * scale)), std::max(1, int(float(height) * scale))};
}

bool DesktopBackend::Start(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  subsystems_ = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Info(std::string("no game controllers: ") + SDL_GetError());

  glm::ivec2 size = FittedSize(Screen::width(), Screen::height());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Desktop GL 3.3 core first; GL ES 3.0 where that is all there is.
  const int profiles[2][3] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
                              {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
  std::string failures;
  for (const auto& profile : profiles) {
#if defined(__EMSCRIPTEN__)
    if (profile[0] != SDL_GL_CONTEXT_PROFILE_ES) continue;  // WebGL 2 is ES 3.0
#else
    if (options_.gles && profile[0] != SDL_GL_CONTEXT_PROFILE_ES) continue;
#endif
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile[0]);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, profile[1]);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, profile[2]);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_) break;
    failures += std::string(failures.empty() ? "" : "; ") + SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!context_) {
    error = "no OpenGL 3.3 or ES 3.0 context: " + failures;
    Stop();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  if (SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0) != 0 && options_.vsync)
    Log::Info("vsync unavailable; frames are paced by the frame-rate target");
  Log::Info(std::string("GL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  UpdateDrawableSize();
  // Whatever an earlier window left queued (its hiding as it closed) is not about this one.
  SDL_FlushEvents(SDL_WINDOWEVENT, SDL_WINDOWEVENT);
#if defined(__EMSCRIPTEN__)
  Input::Get().SetKeyboard(!PageHasTouch());
#else
  Input::Get().SetKeyboard(true);
#endif
  Engine::Get().System<RenderSystem>();
  lastStart_ = FramePacer::Now();
  return true;
}

void DesktopBackend::Stop() {
  if (subsystems_) KeepLibrariesLoaded();
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  controllers_.clear();
  Input::Get().SetGamepads(0);
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (subsystems_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  subsystems_ = false;
}

void DesktopBackend::UpdateDrawableSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
#if defined(__EMSCRIPTEN__)
  // The page's shape is the phone's orientation: the game follows it, never the reverse.
  if (w > 0 && h > 0) Screen::SetOrientation(h > w ? Screen::kPortrait : Screen::kLandscapeLeft);
#endif
  if (w > 0 && h > 0) Screen::SetSize(w, h);
}

void DesktopBackend::OrientationChanged() {
  if (!window_) return;
#if defined(__EMSCRIPTEN__)
  UpdateDrawableSize();
  return;
#endif
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) return;  // the display decides
  glm::ivec2 size = FittedSize(Screen::width(), Screen::height());
  SDL_SetWindowSize(window_, size.x, size.y);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  UpdateDrawableSize();
}

glm::vec2 DesktopBackend::MouseToPixels(int x, int y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  float sx = ww > 0 ? float(Screen::width()) / float(ww) : 1.0f;
  float sy = wh > 0 ? float(Screen::height()) / float(wh) : 1.0f;
  return {float(x) * sx, float(y) * sy};
}

void DesktopBackend::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      UpdateDrawableSize();
      break;
    // Out of the player's sight or reach: held controls let go and the game hears of it (it
    // pauses). A minimised window may lose no focus where no window manager runs.
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      LoseFocus();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
#if defined(__EMSCRIPTEN__)
    case SDL_WINDOWEVENT_SHOWN:  // the page is visible again
#endif
      Input::Get().SetFocus(true);
      break;
    default:
      break;
  }
}

void DesktopBackend::LoseFocus() {
  Input::Get().SetFocus(false);
  mapper_.ReleaseAll();
}

bool DesktopBackend::PollEvents() {
  bool keepRunning = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        keepRunning = false;
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
#if defined(__EMSCRIPTEN__)
        Input::Get().SetKeyboard(true);  // a page learns of a keyboard when a key is pressed
#endif
        if (e.key.keysym.sym == SDLK_F11) {
          bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          break;
        }
        mapper_.KeyDown(e.key.keysym.sym);
        break;
      case SDL_KEYUP:
        mapper_.KeyUp(e.key.keysym.sym);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches also arrive as synthetic mouse events; the finger events carry them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mapper_.MouseButton(e.type == SDL_MOUSEBUTTONDOWN, MouseToPixels(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        mapper_.MouseMotion(MouseToPixels(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                             : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                      : PointerPhase::Move;
        glm::vec2 pixels(e.tfinger.x * float(Screen::width()),
                         e.tfinger.y * float(Screen::height()));
#if defined(__EMSCRIPTEN__)
        if (phase == PointerPhase::Down && !askedFullscreen_) {
          askedFullscreen_ = true;
          AskForFullscreen();
        }
#endif
        mapper_.Touch(int64_t(e.tfinger.fingerId), phase, pixels);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        PadAdded(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        PadRemoved(e.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        lastPad_ = e.cbutton.which;
        mapper_.GamepadButtonChanged(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_CONTROLLERAXISMOTION:
        lastPad_ = e.caxis.which;
        mapper_.GamepadAxisChanged(e.caxis.axis, e.caxis.value);
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(e.window);
        break;
      // A phone app going to the background is a window losing focus.
      case SDL_APP_WILLENTERBACKGROUND:
        LoseFocus();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        Input::Get().SetFocus(true);
        break;
      default:
        break;
    }
  }
  return keepRunning;
}

float DesktopBackend::FrameSeconds() {
  if (options_.fixedFrameSeconds > 0) return options_.fixedFrameSeconds;
#if defined(__EMSCRIPTEN__)
  // The browser's animation frames set the pace; waiting here would only stall the page.
  const bool pace = false;
#else
  const bool pace = options_.pace;
#endif
  int target = Time::Get().targetFrameRate;
  // Without a target the platform's default is the display's pace; where vsync is not to be
  // had (Xvfb, offscreen) that would be a busy loop, so 60 stands in.
  if (target <= 0 && SDL_GL_GetSwapInterval() == 0) target = 60;
  // A frame that loads is not held back: the player is waiting for it anyway. Nor is the one
  // after a frame left undrawn (a replay running fast): only drawn frames keep the pace.
  const bool drawn = Engine::Get().frameShown();
  if (drawn && target > 0 && pace && !Engine::Get().Loading())
    FramePacer::SleepUntil(pacer_.Deadline(FramePacer::Now(), 1.0 / double(target)));
  else if (drawn)
    pacer_.Reset();
  const double now = FramePacer::Now();
  const double elapsed = lastStart_ < 0 ? 0.0 : now - lastStart_;
  lastStart_ = now;
  return float(elapsed);
}

void DesktopBackend::Present() {
  if (!window_) return;
  if (!options_.screenshotPath.empty() && !screenshotDone_ &&
      Time::Get().unscaledTime + 1e-9 >= options_.screenshotAt) {
    screenshotDone_ = true;
    std::string error;
    if (SaveFramebufferPng(options_.screenshotPath, Screen::width(), Screen::height(), error)) {
      const RenderStats& st = Engine::Get().System<RenderSystem>().stats();
      Log::Info("screenshot: " + options_.screenshotPath + " (" + std::to_string(Screen::width()) +
                "x" + std::to_string(Screen::height()) + ", " + std::to_string(st.drawCalls) +
                " draw calls (" + std::to_string(st.widgetDrawCalls) + " interface), " +
                std::to_string(st.meshInstances) + " meshes, " +
                (st.shadowMapped ? std::string("shadow map, ")
                                 : std::to_string(st.shadows) + " blob shadows, ") +
                std::to_string(st.particles) + " particles)");
    } else
      Log::Error("screenshot: " + error);
    Engine::Get().RequestQuit();
  }
  SDL_GL_SwapWindow(window_);
}

// A pad plugged in works at once: SDL's own controller database maps it (and any mappings in
// SDL_GAMECONTROLLERCONFIG or the file SDL_GAMECONTROLLERCONFIG_FILE names).
void DesktopBackend::PadAdded(int deviceIndex) {
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* c : controllers_)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;  // opened already
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Log::Info(std::string("gamepad not opened: ") + SDL_GetError());
    return;
  }
  controllers_.push_back(c);
  lastPad_ = id;
  const char* name = SDL_GameControllerName(c);
  Log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
  Input::Get().SetGamepads(int(controllers_.size()));
}

// A pad pulled out mid-game is a player who cannot play on: held buttons let go and the game
// hears it as a lost focus, so it pauses as it does when the window goes away.
void DesktopBackend::PadRemoved(SDL_JoystickID id) {
  for (size_t i = 0; i < controllers_.size(); ++i) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controllers_[i])) != id) continue;
    SDL_GameControllerClose(controllers_[i]);
    controllers_.erase(controllers_.begin() + long(i));
    Log::Info("gamepad disconnected");
    Input::Get().SetGamepads(int(controllers_.size()));
    mapper_.ReleaseAll();
    const bool focused = Input::Get().hasFocus();
    Input::Get().SetFocus(false);
    Input::Get().SetFocus(focused);
    return;
  }
}

bool DesktopBackend::Rumble(float strength, int milliseconds) {
  SDL_GameController* pad = nullptr;
  for (SDL_GameController* c : controllers_)
    if (!pad || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == lastPad_) pad = c;
  if (!pad || !SDL_GameControllerHasRumble(pad)) return false;
  Uint16 power = Uint16(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
  return SDL_GameControllerRumble(pad, power, power, Uint32(std::max(0, milliseconds))) == 0;
}

void DesktopBackend::OpenURL(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) Log::Error("open url " + url + ": " + SDL_GetError());
}

}  // namespace

std::unique_ptr<Backend> MakeDesktopBackend(const DesktopOptions& options) {
  return std::make_unique<DesktopBackend>(options);
}

}  // namespace lc
