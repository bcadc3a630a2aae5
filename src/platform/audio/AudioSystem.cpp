#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tasks/IdleWork.h"

namespace lc {

// The preparing thread must be joined before its std::thread member is destroyed, or the program
// terminates. The flag is raised first so the wait covers at most the clip in hand.
AudioSystem::~AudioSystem() {
  stopPreparing_ = true;
  WaitForPreparedClips();
  CloseDevice();
}

void AudioSystem::PrepareClipsInBackground(const std::vector<const AudioClip*>& clips) {
  DecideDevice();
  if (!deviceOpen_ && openAtFrame_ < 0) return;
  std::vector<AudioClip::Work> work;
  for (const AudioClip* clip : clips)
    if (clip && !clip->ready()) work.push_back(clip->PrepareWork());
  if (work.empty()) return;
#if defined(__EMSCRIPTEN__)
  // No threads: a slice of a clip at a time, in the time frames leave over.
  for (auto& prepare : work) IdleWork::Post(this, std::move(prepare));
#else
  WaitForPreparedClips();
  stopPreparing_ = false;
  preparer_ = std::thread([this, work = std::move(work)] {
#if defined(__linux__)
    // Behind the game's own threads: the sounds are wanted soon, the frames now.
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
#endif
    for (const auto& prepare : work) {
      if (stopPreparing_) return;
      prepare(std::numeric_limits<double>::infinity());
    }
  });
#endif
}

void AudioSystem::WaitForPreparedClips() {
#if defined(__EMSCRIPTEN__)
  if (stopPreparing_)
    IdleWork::Cancel(this);
  else
    IdleWork::Finish(this);
#else
  if (preparer_.joinable()) preparer_.join();
#endif
}

const std::vector<float>* AudioSystem::MixedSamples(const AudioClip& clip) const {
  auto it = chunks_.find(&clip);
  return it == chunks_.end() ? nullptr : &it->second.samples;
}

float AudioSystem::LevelOf(const AudioClip& clip) const {
  auto it = chunks_.find(&clip);
  return it == chunks_.end() ? 1.0f : it->second.level;
}

float AudioSystem::Level(const std::vector<float>& samples, bool seamless) {
  if (seamless || samples.empty()) return 1;
  // The loudest 0.4 s, in steps of 0.1 s: a short blast counts as it sounds, not averaged
  // away over a long tail.
  const size_t window = std::min(samples.size(), size_t(AudioClip::kSampleRate * 2 / 5));
  const size_t hop = std::max<size_t>(1, window / 4);
  double loudest = 0;
  for (size_t start = 0; start + window <= samples.size(); start += hop) {
    double sum = 0;
    for (size_t i = start; i < start + window; ++i) sum += double(samples[i]) * samples[i];
    loudest = std::max(loudest, sum / double(window));
  }
  const float rms = float(std::sqrt(loudest));
  return rms > kEffectLoudness ? kEffectLoudness / rms : 1.0f;
}

void AudioSystem::Register(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
    sources_.push_back(&source);
}

// The channel goes first, so channelOwner_ keeps no pointer to a source that is leaving.
void AudioSystem::Unregister(AudioSource& source) {
  ReleaseChannel(source);
  sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

// A listener already in the list moves to the back instead of appearing twice.
void AudioSystem::SetListener(AudioListener& listener) {
  ClearListener(listener);
  listeners_.push_back(&listener);
}

void AudioSystem::ClearListener(AudioListener& listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

// Decides once. "on" or "1" asks for a device even without a window, "off" or "0" refuses it, and
// anything else, unset included, needs a running engine with a window. Decided in frame 10, the
// device opens from frame 11.
void AudioSystem::DecideDevice() {
  if (deviceDecided_) return;
  deviceDecided_ = true;
  const char* env = std::getenv("LANECAT_AUDIO");
  std::string mode = env ? env : "";
  bool want =
      mode == "on" || mode == "1" ||
      (mode != "off" && mode != "0" && Engine::IsRunning() && Engine::Get().backend().HasWindow());
  if (want) openAtFrame_ = Time::Get().frameCount + 1;
}

namespace {
// SDL_mixer's music hook: the device's thread asks for the next stretch of the master bus.
void MixHook(void* mixer, Uint8* stream, int bytes) {
  static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream),
                                       bytes / int(2 * sizeof(int16_t)));
}
}  // namespace

void AudioSystem::OpenOffline() {
  deviceDecided_ = true;
  openAtFrame_ = -1;
  if (mixing()) return;
  offline_ = true;
  for (AudioSource* s : sources_)
    if (s->playing_) Started(*s);
}

void AudioSystem::MixInto(int16_t* out, int frames) {
  if (offline_) mixer_.Mix(out, frames);
}

void AudioSystem::BeginFrame() {
  if (openAtFrame_ >= 0 && Time::Get().frameCount >= openAtFrame_) OpenDevice();
  // Sources whose clips have been made since they began join the mix.
  for (size_t i = 0; i < waiting_.size();) {
    AudioSource* source = waiting_[i];
    if (source->clip && !source->clip->ready()) {
      ++i;
      continue;
    }
    waiting_.erase(waiting_.begin() + std::ptrdiff_t(i));
    if (source->playing_) Started(*source);
  }
}

bool AudioSystem::OpenDevice() {
  deviceDecided_ = true;
  openAtFrame_ = -1;
  if (deviceOpen_) return true;
  if (offline_) CloseDevice();
  auto tryOpen = []() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // No format changes allowed: SDL converts our 44.1 kHz 16-bit stereo to whatever the
    // device wants, so chunks can be built once in that format.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    return true;
  };
  bool ok = tryOpen();
  if (!ok) {
    Log::Info(std::string("no sound device (") + SDL_GetError() + "); playing silently");
    // The hint outranks the environment only with override priority.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ok = tryOpen();
  }
  if (!ok) {
    Log::Info(std::string("no audio at all (") + SDL_GetError() + "); bookkeeping only");
    return false;
  }
  // The master bus takes the whole stream: no sound plays on SDL_mixer's own channels.
  Mix_AllocateChannels(0);
  mixer_.StopAll();
  Mix_HookMusic(&MixHook, &mixer_);
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "";
  deviceOpen_ = true;
  // Sources already playing join the mix from where the bookkeeping says they are, roughly:
  // a long loop (music) started before the device opened is restarted on it.
  for (AudioSource* s : sources_)
    if (s->playing_) Started(*s);
  return true;
}

void AudioSystem::CloseDevice() {
  if (!mixing()) return;
  if (deviceOpen_) Mix_HookMusic(nullptr, nullptr);  // the device's thread mixes no more
  if (deviceOpen_) {
    // How hard the bus's limiter worked: a large share held down would be heard as pumping.
    const AudioMixer::Stats st = mixer_.stats();
    char line[160];
    const double share = st.frames ? 100.0 / double(st.frames) : 0.0;
    std::snprintf(line, sizeof line,
                  "audio: %.1f s mixed, limiter held down %.2f%% of it (%.2f%% by over 3 dB), "
                  "deepest %.1f dB",
                  double(st.frames) / AudioClip::kSampleRate, share * double(st.reduced),
                  share * double(st.deep), 20.0 * std::log10(double(std::max(st.deepest, 1e-6f))));
    Log::Info(line);
  }
  mixer_.StopAll();
  for (AudioSource*& owner : channelOwner_) {
    if (owner) owner->channel_ = -1;
    owner = nullptr;
  }
  chunks_.clear();
  if (deviceOpen_) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  deviceOpen_ = offline_ = false;
  driver_.clear();
}

const AudioSystem::Chunk* AudioSystem::ChunkFor(const AudioClip& clip) {
  auto it = chunks_.find(&clip);
  const std::vector<float>& samples = clip.samples();
  // The asset store may have been cleared and a new clip made at the same address.
  if (it != chunks_.end() &&
      (it->second.source != samples.data() || it->second.count != samples.size())) {
    mixer_.StopSamples(it->second.samples.data());
    chunks_.erase(it);
    it = chunks_.end();
  }
  if (it != chunks_.end()) return &it->second;
  if (samples.empty()) return nullptr;
  // The vector's buffer stays put when the entry is moved into the map.
  Chunk c{samples, samples.data(), samples.size(), Level(samples, clip.seamless())};
  return &chunks_.emplace(&clip, std::move(c)).first->second;
}

void AudioSystem::Started(AudioSource& source) {
  DecideDevice();
  if (!mixing() || !source.clip) return;
  ReleaseChannel(source);
#if defined(__EMSCRIPTEN__)
  // No worker to wait for: rather than hold this frame while the whole clip is made, its making
  // goes first among the background work, and the source joins the mix once it is made.
  if (deviceOpen_ && !source.clip->ready()) {
    waiting_.push_back(&source);
    IdleWork::PostFirst(this, source.clip->PrepareWork());
    return;
  }
#endif
  const Chunk* chunk = ChunkFor(*source.clip);
  if (!chunk) return;
  // Every voice busy: the oldest one-shot makes way.
  int ch = mixer_.Play(chunk->samples.data(), chunk->count, source.loop, chunk->level);
  if (ch < 0 || ch >= kChannels) return;
  ++heard_[source.clip->name()];
  if (AudioSource* previous = channelOwner_[ch]; previous && previous != &source)
    previous->channel_ = -1;
  channelOwner_[ch] = &source;
  source.channel_ = ch;
  ApplyGain(source);
}

void AudioSystem::Stopped(AudioSource& source) { ReleaseChannel(source); }

void AudioSystem::ReleaseChannel(AudioSource& source) {
  std::erase(waiting_, &source);
  int ch = source.channel_;
  source.channel_ = -1;
  if (ch < 0 || ch >= kChannels || channelOwner_[ch] != &source) return;
  channelOwner_[ch] = nullptr;
  mixer_.Stop(ch);
}

int AudioSystem::ChannelOf(const AudioSource& source) const { return source.channel_; }

AudioGain AudioSystem::GainOf(const AudioSource& source) const {
  AudioGain g;
  if (source.mute) {
    g.gain = 0;
    return g;
  }
  g.gain = std::clamp(source.volume, 0.0f, 1.0f);
  const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  AudioListener* ears = listener();
  if (blend <= 0 || !ears) return g;
  const Transform& at = ears->transform();
  glm::vec3 offset = source.transform().position() - at.position();
  float distance = glm::length(offset);
  float attenuation =
      kMinDistance / std::clamp(distance, kMinDistance, kMaxDistance);  // inverse distance
  // With blend 0.5 at four times kMinDistance, attenuation is 0.25 and the gain is multiplied by
  // 0.625.
  g.gain *= (1 - blend) + blend * attenuation;
  float side = distance > 1e-4f ? glm::dot(offset / distance, at.right()) : 0.0f;
  float pan = blend * std::clamp(side, -1.0f, 1.0f);
  // Only the far ear is turned down: a pan of 0.5 gives left 0.5 and right 1.
  g.left = pan > 0 ? 1 - pan : 1;
  g.right = pan < 0 ? 1 + pan : 1;
  return g;
}

void AudioSystem::ApplyGain(AudioSource& source) {
  int ch = source.channel_;
  if (ch < 0) return;
  AudioGain g = GainOf(source);
  mixer_.SetGain(ch, g.gain * g.left, g.gain * g.right);
}

void AudioSystem::LateFrame(float, float unscaledDt) {
  // Advance may stop a source, which only clears its own channel: the list stays as it is.
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Advance(unscaledDt);
  if (!mixing()) return;
  for (int ch = 0; ch < kChannels; ++ch)
    if (AudioSource* s = channelOwner_[ch]) ApplyGain(*s);
}

}  // namespace lc
