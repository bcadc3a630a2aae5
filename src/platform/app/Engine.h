// Engine: owns the frame loop and the systems, over one backend. One frame:
//   0. a pending scene load; 1. input and pointer events; 2. fixed steps owed by scaled time
//   (components' FixedUpdate, a physics step, then contact callbacks); 3. Update; 4. task
//   resumption; 5. late work (tweens, animators, particles, audio, camera); 6. render;
//   7. deferred destruction.
// The headless backend makes this deterministic: a fixed frame time and no wall clock.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/app/EngineSystem.h"

namespace lc {

struct EngineConfig {
  std::string assetRoot;  ///< empty: the source tree's assets/ folder
  std::string dataPath;   ///< persistent data folder; empty leaves the current setting
  uint64_t seed = 1;
};

class Engine {
 public:
  static Engine& Get();
  static bool IsRunning();

  /// Sets up services over `backend` (headless when null). False with a reason on failure.
  bool Init(std::unique_ptr<Backend> backend, const EngineConfig& config, std::string& error);
  /// Destroys every object, waiting task and system; the engine can be initialised again.
  void Shutdown();

  /// Runs one frame of `frameSeconds` real time (the backend's measure when negative).
  void Frame(float frameSeconds = -1);
  /// Runs frames until quit is requested or `maxFrames` have run (0: no limit).
  void Run(int64_t maxFrames = 0);
  /// Runs frames until quit is requested or `afterFrame` (called after each) returns false,
  /// then calls `finished` once. In a browser the page's frame callback drives the frames: this
  /// returns at once and the engine keeps both callbacks, so nothing they use may live on the
  /// caller's stack; the time a frame leaves goes to background work (IdleWork).
  void RunLoop(std::function<bool()> afterFrame, std::function<void()> finished);
  /// Whether the game is loading: assets are being loaded or a scene opens with the next frame.
  /// Backends do not hold such frames back to the frame-rate target: nothing in them wants an
  /// even pace, and the player waits for what they load.
  bool Loading() const;
  /// Whether the last frame was drawn (or, headless, would have been): no system left it out
  /// (EngineSystem::ShowFrame).
  bool frameShown() const { return shown_; }
  /// Whether the frame before the last one was drawn, so that the last one's wall time spans
  /// a drawn frame's work.
  bool previousFrameShown() const { return previousShown_; }
  void RequestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  Backend& backend() { return *backend_; }

  /// The system of type T, made on first use.
  template <class T>
  T& System() {
    auto it = systems_.find(typeid(T));
    if (it != systems_.end()) return static_cast<T&>(*it->second);
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    AddSystem(typeid(T), std::move(owned));
    return ref;
  }
  /// The system of type T if it has been made.
  template <class T>
  T* FindSystem() {
    auto it = systems_.find(typeid(T));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
  static void BrowserFrame(void* engine);
  std::function<bool()> afterFrame_;
  std::function<void()> finished_;
  std::unique_ptr<Backend> backend_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> ordered_;
  bool initialised_ = false;
  bool quit_ = false;
  bool shown_ = true, previousShown_ = true;
  std::chrono::steady_clock::time_point lastFrameStart_;
};

}  // namespace lc
