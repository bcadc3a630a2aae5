// Backend: what differs between the desktop game and the headless simulation. The headless
// backend (the default) has no window: a fixed frame time, a fixed screen size, no drawing. The
// desktop backend opens an SDL window with OpenGL, reads real input and draws.
#pragma once

#include <memory>
#include <string>

namespace lc {

class Backend {
 public:
  virtual ~Backend() = default;
  /// Called once by Engine::Init.
  virtual bool Start(std::string& /*error*/) { return true; }
  /// Reads pending input into Input; false when the user asked to quit.
  virtual bool PollEvents() { return true; }
  /// The real time the frame took, seconds.
  virtual float FrameSeconds() { return 1.0f / 60.0f; }
  /// Draws the frame (after the engine's Render phase has run) and presents it.
  virtual void Present() {}
  virtual bool HasWindow() const { return false; }
  /// The screen orientation changed (Screen.h); a window backend resizes.
  virtual void OrientationChanged() {}
  virtual void Stop() {}
  /// Opens a web address in the system browser; the headless backend only logs it.
  virtual void OpenURL(const std::string& url);
  /// Shakes the gamepad the player last used, `strength` 0..1 for `milliseconds`; false where
  /// there is none or it cannot rumble.
  virtual bool Rumble(float /*strength*/, int /*milliseconds*/) { return false; }
};

/// A backend around another that hands it every call, for wrappers that change only a few of
/// them (a recording, a replay, a script's input).
class BackendWrapper : public Backend {
 public:
  explicit BackendWrapper(std::unique_ptr<Backend> inner) : inner_(std::move(inner)) {}
  bool Start(std::string& error) override { return inner_->Start(error); }
  bool PollEvents() override { return inner_->PollEvents(); }
  float FrameSeconds() override { return inner_->FrameSeconds(); }
  void Present() override { inner_->Present(); }
  bool HasWindow() const override { return inner_->HasWindow(); }
  void OrientationChanged() override { inner_->OrientationChanged(); }
  void Stop() override { inner_->Stop(); }
  void OpenURL(const std::string& url) override { inner_->OpenURL(url); }
  bool Rumble(float strength, int milliseconds) override {
    return inner_->Rumble(strength, milliseconds);
  }

 protected:
  std::unique_ptr<Backend> inner_;
};

}  // namespace lc
