/*
 * Keeps the playing state and position of one sound and tells the audio system when it starts and
 * stops. Enabling registers the source before playOnAwake can start it, and disabling stops it
 * before unregistering, so that order must stay. Position moves on only through Advance, which
 * also ends or wraps the clip.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"

namespace lc {

void AudioSource::Play() {
  // A restart goes through Stop, so the system gets Stopped for the old run before Started for the
  // new one.
  if (playing_) Stop();
  position_ = 0;
  playing_ = clip != nullptr && clip->length() > 0 && isActiveAndEnabled();
  if (playing_) Engine::Get().System<AudioSystem>().Started(*this);
}

void AudioSource::Stop() {
  if (playing_) {
    if (auto* s = Engine::Get().FindSystem<AudioSystem>()) s->Stopped(*this);
  }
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

void AudioSource::Advance(float unscaledDt) {
  if (!playing_ || !clip) return;
  position_ += unscaledDt;
  float len = clip->length();
  if (position_ >= len) {
    if (loop && len > 0) {
      // Keeps the overshoot, so a loop holds its timing: 2.1 s into a 2 s clip becomes 0.1, not 0.
      // A step longer than the clip wraps too.
      position_ = std::fmod(position_, len);
    } else {
      Stop();
    }
  }
}

// Templates name a clip by its asset name ("clip": "哈气").
template <>
struct FieldCodec<AudioClip*> {
  static void Read(AudioClip*& field, const json& j, LoadContext& ctx) {
    if (j.is_null()) {
      field = nullptr;
      return;
    }
    std::string name = j.get<std::string>();
    field = AssetStore::Get().Find<AudioClip>("Audios", name);
    if (!field) Log::Error("no audio clip \"" + name + "\" in " + ctx.where());
  }
};

}  // namespace lc

LC_REGISTER_COMPONENT(lc::AudioSource, "AudioSource",
                      .Field("clip", &lc::AudioSource::clip)
                          .Field("loop", &lc::AudioSource::loop)
                          .Field("mute", &lc::AudioSource::mute)
                          .Field("volume", &lc::AudioSource::volume)
                          .Field("spatialBlend", &lc::AudioSource::spatialBlend)
                          .Field("playOnAwake", &lc::AudioSource::playOnAwake)
                          .Method("Play", &lc::AudioSource::Play)
                          .Method("Stop", &lc::AudioSource::Stop))
