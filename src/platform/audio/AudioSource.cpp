#include "platform/audio/AudioSource.h"

#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"

namespace lc {

void AudioSource::Play() {
  position_ = 0;
  playing_ = clip != nullptr && isActiveAndEnabled();
  if (playing_) Engine::Get().System<AudioSystem>().Started(*this);
}

void AudioSource::Stop() {
  if (playing_) Engine::Get().System<AudioSystem>().Stopped(*this);
  playing_ = false;
  position_ = 0;
}

void AudioSource::OnEnable() {
  Engine::Get().System<AudioSystem>().Register(*this);
  if (playOnAwake) Play();
}
void AudioSource::OnDisable() {
  Stop();
  if (auto* s = Engine::Get().FindSystem<AudioSystem>()) s->Unregister(*this);
}
void AudioSource::OnDestroy() {}

void AudioSource::Advance(float unscaledDt) {
  if (!playing_ || !clip) return;
  position_ += unscaledDt;
  float len = clip->length();
  if (position_ >= len) {
    if (loop && len > 0) {
      while (position_ >= len) position_ -= len;
    } else {
      playing_ = false;
      position_ = 0;
      Engine::Get().System<AudioSystem>().Stopped(*this);
    }
  }
}

}  // namespace lc

LC_REGISTER_COMPONENT(lc::AudioSource, "AudioSource",
                      .Field("loop", &lc::AudioSource::loop)
                          .Field("mute", &lc::AudioSource::mute)
                          .Field("volume", &lc::AudioSource::volume)
                          .Field("spatialBlend", &lc::AudioSource::spatialBlend)
                          .Field("playOnAwake", &lc::AudioSource::playOnAwake))
