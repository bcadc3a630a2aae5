#include "resources/AudioBoy.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "resources/ResControl.h"

void AudioBoy::Awake() {
  AS = GetComponent<lc::AudioSource>();
  // Room for the longest play list the game uses (ten names), made with the player, so that
  // serving lists in turn never allocates later.
  PlayList.reserve(16);
  spareNames_.resize(16);
  for (std::string& name : spareNames_) name.reserve(64);
}

lc::AudioSource* AudioBoy::Source() {
  if (!AS) AS = GetComponent<lc::AudioSource>();
  return AS.Get();
}

void AudioBoy::Loop(bool loop) {
  if (lc::AudioSource* s = Source()) s->loop = loop;
}

bool AudioBoy::isPlayling() const {
  lc::AudioSource* s = AS.Get();
  return s && s->isPlaying();
}

void AudioBoy::SetPlayList(const std::vector<std::string>& list) {
  // One player serves many lists in turn; shrinking would free the names' buffers and growing
  // make new ones, so names a shorter list does not need wait in spareNames_.
  while (PlayList.size() > list.size()) {
    spareNames_.push_back(std::move(PlayList.back()));
    PlayList.pop_back();
  }
  while (PlayList.size() < list.size()) {
    if (spareNames_.empty()) {
      PlayList.emplace_back().reserve(64);  // room for any clip name, so later lists fit
    } else {
      PlayList.push_back(std::move(spareNames_.back()));
      spareNames_.pop_back();
    }
  }
  for (size_t i = 0; i < list.size(); ++i) PlayList[i] = list[i];
}

void AudioBoy::Play() {
  if (PlayList.empty()) {
    PlaySound("");
    return;
  }
  PlaySound(PlayList[lc::Random::Range(0, static_cast<int>(PlayList.size()))]);
}

void AudioBoy::Play(float timer) {
  Play();
  Timer(timer);
}

void AudioBoy::Play(bool loop) {
  Loop(loop);
  Play();
}

void AudioBoy::Play(const std::string& Clip) { PlaySound(Clip); }

void AudioBoy::Play(const std::string& Clip, bool loop) {
  Loop(loop);
  PlaySound(Clip);
}

void AudioBoy::PlaySound(const std::string& name) {
  isActive = true;
  lc::AudioSource* s = Source();
  ResControl* res = ResControl::instance.Get();
  if (s) {
    s->clip = res ? res->GetAudioClipByName(name) : nullptr;
    s->Play();
  }
  if (ReycleOnEnd) {
    isTracking = true;
    // The previous watcher, if any, would only find isTracking set again; end it instead.
    cts.Cancel();
    cts = lc::CancellationTokenSource();
    CheckIsEnd();
  }
}

void AudioBoy::Stop() {
  if (lc::AudioSource* s = Source()) s->Stop();
}

void AudioBoy::RecyleSelf() {
  isCounting = false;
  isTracking = false;
  Stop();
  // A player already going with a cleared pool (its destruction waits for the frame's end)
  // must not be pooled again: its watchers and owners may still reach it in this frame.
  if (gameObject().IsDestroying()) return;
  if (ResControl* res = ResControl::instance.Get()) res->Reycle(gameObject());
}

void AudioBoy::SetMute(bool mute) {
  if (lc::AudioSource* s = Source()) s->mute = mute;
}

void AudioBoy::Set3D(bool trueOrNot) {
  if (lc::AudioSource* s = Source()) s->spatialBlend = trueOrNot ? 0.2f : 0.0f;
}

void AudioBoy::Set3DPosition(lc::GameObject* parent, const glm::vec3& pos) {
  if (lc::AudioSource* s = Source()) s->spatialBlend = 0.2f;
  if (parent) gameObject().SetParent(parent, true);
  transform().SetPosition(pos);
}

void AudioBoy::OnDestroy() {
  cts.Cancel();
  isActive = false;
}

lc::Task AudioBoy::CheckIsEnd() {
  lc::CancellationToken token = cts.Token();
  // First look on the next frame: a player whose clip is missing goes back then, never
  // inside the PlaySound its caller is still configuring.
  co_await lc::NextFrame(token);
  while (isActive) {
    if (!isPlayling() || !isTracking) {
      if (isActive && isTracking) RecyleSelf();
      co_return;
    }
    co_await lc::NextFrame(token);
  }
}

lc::Task AudioBoy::Timer(float time) {
  isCounting = true;
  while (time > 0 && isActive) {
    time -= lc::Time::Get().deltaTime;
    co_await lc::NextFrame();
  }
  if (isCounting && isActive) RecyleSelf();
}

LC_REGISTER_COMPONENT(
    AudioBoy, "AudioBoy",
    .Field("PlayList", &AudioBoy::PlayList).Field("ReycleOnEnd", &AudioBoy::ReycleOnEnd))
