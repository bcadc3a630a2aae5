#include "platform/app/Engine.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Files.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/tasks/IdleWork.h"
#include "platform/tasks/Task.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace lc {

namespace {
// Holds the first message given to Application::Fail. Init empties it but Shutdown does not, so it
// can still be read after the engine has stopped.
std::string& Failure() {
  static std::string message;
  return message;
}
}  // namespace

Engine& Engine::Get() {
  static Engine engine;
  return engine;
}

bool Engine::IsRunning() { return Get().initialised_; }

// On failure the backend is dropped and the engine stays uninitialised, but the services reset on
// the way keep their new state. The layer table is loaded before Start, so a bad table fails
// without the backend having been started.
bool Engine::Init(std::unique_ptr<Backend> backend, const EngineConfig& config, std::string& error) {
  if (initialised_) Shutdown();
  backend_ = backend ? std::move(backend) : std::make_unique<Backend>();
  quit_ = false;
  Failure().clear();
  Time::Get() = Time{};
  Input::Get().Reset();
  Random::InitState(config.seed);
  AssetStore::Get().SetRoot(config.assetRoot.empty() ? std::string(LANECAT_ASSET_DIR)
                                                       : config.assetRoot);
  if (!config.dataPath.empty()) Files::SetPersistentDataPath(config.dataPath);
  // Every collision rule depends on the layer table: the game cannot start without it.
  if (!Layers::Load(Files::Join(AssetStore::Get().root(), "Settings/Layers.json"), error)) {
    error = "layer settings: " + error;
    backend_.reset();
    return false;
  }
  if (!backend_->Start(error)) {
    backend_.reset();
    return false;
  }
  // Set only after Start succeeds. Until then IsRunning is false, so an orientation change made
  // inside Start alters the stored size without calling OrientationChanged.
  initialised_ = true;
  return true;
}

// Objects and tasks go first, then systems, then the backend, so whatever systems do while being
// destroyed happens before the backend stops. Calling it again does nothing.
void Engine::Shutdown() {
  if (!backend_ && !initialised_) return;
  World::Get().Reset();
  TaskScheduler::Get().Clear();
  World::Get().FlushDestroyed();
  ordered_.clear();
  systems_.clear();
  if (backend_) backend_->Stop();
  backend_.reset();
  AssetStore::Get().Clear();
  initialised_ = false;
}

bool Engine::Loading() const {
  return SceneManager::Get().HasPending() || AssetStore::Get().loading();
}

// The map owns the system and the list holds a plain pointer to it, which stays valid when the map
// rehashes because the object itself does not move. The stable sort keeps systems of equal Order
// in creation order.
void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
  EngineSystem* raw = system.get();
  systems_[type] = std::move(system);
  ordered_.push_back(raw);
  std::stable_sort(ordered_.begin(), ordered_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
}

void Engine::Frame(float frameSeconds) {
  Time& time = Time::Get();
  World& world = World::Get();
  if (frameSeconds < 0) frameSeconds = backend_->FrameSeconds();
  float real = std::clamp(frameSeconds, 0.0f, Time::kMaxFrameTime);
  for (size_t i = 0; i < ordered_.size(); ++i) real = ordered_[i]->FrameSeconds(real);
  const auto wallNow = std::chrono::steady_clock::now();
  if (time.frameCount > 0)
    time.wallDeltaTime = std::chrono::duration<float>(wallNow - lastFrameStart_).count();
  lastFrameStart_ = wallNow;

  time.frameCount++;
  time.unscaledDeltaTime = real;
  time.deltaTime = real * time.timeScale;
  time.unscaledTime += real;
  time.time += time.deltaTime;

  // 0. A scene load requested last frame. It belongs to this frame (its count and time), so a
  // wait started while the scene wakes ends in a later frame, as one started in Update would.
  // A time scale the new scene sets takes effect from the next frame.
  SceneManager::Get().ProcessPending();

  // 1. Input.
  Input::Get().BeginFrame();
  if (!backend_->PollEvents()) quit_ = true;
  // Systems may be added during a phase; iterate by index over a stable snapshot size.
  for (size_t i = 0; i < ordered_.size(); ++i) ordered_[i]->BeginFrame();

  // 2. Fixed steps.
  time.fixedTimeOwed += time.deltaTime;
  while (time.fixedTimeOwed >= time.fixedDeltaTime - 1e-6f) {
    time.fixedTimeOwed -= time.fixedDeltaTime;
    time.inFixedStep = true;
    world.RunFixedUpdates();
    for (size_t i = 0; i < ordered_.size(); ++i) ordered_[i]->FixedStep(time.fixedDeltaTime);
    time.inFixedStep = false;
    for (size_t i = 0; i < ordered_.size(); ++i) ordered_[i]->AfterFixedStep();
  }
  if (time.fixedTimeOwed < 0) time.fixedTimeOwed = 0;

  // 3. Update, 4. tasks.
  world.RunUpdates();
  TaskScheduler::Get().ResumeDue();

  // 5. Late work.
  for (size_t i = 0; i < ordered_.size(); ++i)
    ordered_[i]->LateFrame(time.deltaTime, time.unscaledDeltaTime);

  // 6. Render, unless a system leaves the frame out.
  previousShown_ = shown_;
  shown_ = true;
  for (size_t i = 0; i < ordered_.size(); ++i) shown_ = ordered_[i]->ShowFrame() && shown_;
  if (shown_ && backend_->HasWindow()) {
    for (size_t i = 0; i < ordered_.size(); ++i) ordered_[i]->Render();
    backend_->Present();
  }

  // 7. Deferred destruction.
  world.FlushDestroyed();
  time.wallWorkTime =
      std::chrono::duration<float>(std::chrono::steady_clock::now() - wallNow).count();
}

void Engine::Run(int64_t maxFrames) {
  int64_t frames = 0;
  while (!quit_ && (maxFrames <= 0 || frames < maxFrames)) {
    Frame();
    ++frames;
  }
}

void Engine::RunLoop(std::function<bool()> afterFrame, std::function<void()> finished) {
#if defined(__EMSCRIPTEN__)
  afterFrame_ = std::move(afterFrame);
  finished_ = std::move(finished);
  // 0 frames per second: the browser's animation frames set the pace.
  emscripten_set_main_loop_arg(&Engine::BrowserFrame, this, 0, 0);
#else
  while (!quit_) {
    Frame();
    if (!afterFrame()) break;
  }
  finished();
#endif
}

void Engine::BrowserFrame(void* engine) {
#if defined(__EMSCRIPTEN__)
  Engine& e = *static_cast<Engine*>(engine);
  const auto start = std::chrono::steady_clock::now();
  auto spent = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // Frames left out of the picture (a replay running fast) run within one animation frame, as
  // many as its time holds, so that the page shows the next drawn one as soon as it can.
  constexpr double kBudget = 1.0 / 60.0 - 0.004;  // less a margin for the browser's own work
  do {
    e.Frame();
    if (e.quit_ || !e.afterFrame_()) {
      emscripten_cancel_main_loop();
      std::function<void()> finished = std::move(e.finished_);
      e.afterFrame_ = nullptr;
      finished();
      return;
    }
  } while (!e.shown_ && spent() < kBudget);
  // What is left of a 60 Hz frame goes to jobs that would run on a thread elsewhere.
  IdleWork::RunFor(kBudget - spent());
#else
  (void)engine;
#endif
}

// Screen -------------------------------------------------------------------------------------

namespace {
struct ScreenState {
  int width = 1280, height = 720, orientation = Screen::kLandscapeLeft;
};
ScreenState& ScreenData() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() { return ScreenData().width; }
int Screen::height() { return ScreenData().height; }
float Screen::dpi() { return 96.0f; }
int Screen::orientation() { return ScreenData().orientation; }

// Swaps the stored sides by taking the shorter and longer one, so 1280 x 720 becomes 720 x 1280 in
// portrait whichever way round they were. The new values are stored before the backend is told, so
// it can read them from Screen. Other orientation values are ignored.
void Screen::SetOrientation(int orientation) {
  ScreenState& s = ScreenData();
  if (orientation != kPortrait && orientation != kLandscapeLeft) return;
  if (orientation == s.orientation) return;
  s.orientation = orientation;
  bool portrait = orientation == kPortrait;
  int lo = std::min(s.width, s.height), hi = std::max(s.width, s.height);
  s.width = portrait ? lo : hi;
  s.height = portrait ? hi : lo;
  if (Engine::IsRunning()) Engine::Get().backend().OrientationChanged();
}

// Records the size only: the orientation is left as it was and the backend is not called.
void Screen::SetSize(int width, int height) {
  ScreenData().width = width;
  ScreenData().height = height;
}

// Application ----------------------------------------------------------------------------------

void Application::SetTargetFrameRate(int fps) { Time::Get().targetFrameRate = fps; }
int Application::targetFrameRate() { return Time::Get().targetFrameRate; }
bool Application::IsWebAddress(const std::string& url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size() || url.size() > 2048) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  const char host = url[kScheme.size()];
  if (host == '/' || host == '@' || host == ':' || host == '.') return false;
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

void Application::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Error("open url refused: only https:// addresses are opened, not \"" + url.substr(0, 200) +
               "\"");
    return;
  }
  if (Engine::IsRunning())
    Engine::Get().backend().OpenURL(url);
  else
    Log::Info("open url: " + url);
}
bool Application::Rumble(float strength, int milliseconds) {
  return Engine::IsRunning() && Engine::Get().backend().Rumble(strength, milliseconds);
}
void Application::Quit() { Engine::Get().RequestQuit(); }

// Every message is logged, but only the first is kept, so a follow-on error does not hide the one
// that came before it.
void Application::Fail(const std::string& message) {
  Log::Error(message);
  if (Failure().empty()) Failure() = message;
}
const std::string& Application::failure() { return Failure(); }

void Backend::OpenURL(const std::string& url) { Log::Info("open url: " + url); }

}  // namespace lc
