// Audio benchmarks: synthesising clips from recipes (done once per clip at load) and the
// per-frame bookkeeping of many playing sources.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"

namespace {

lc::json ReadRecipe(const std::string& name) {
  std::string text, err;
  lc::Files::ReadAllText(std::string(LANECAT_ASSET_DIR) + "/Audios/" + name + ".json", text, err);
  return lc::json::parse(text);
}

// One one-shot (a bark) and the looping title music, the longest recipe.
void BM_AudioSynthesis(benchmark::State& state, const char* clip) {
  lc::json recipe = ReadRecipe(clip);
  lc::SynthResult out;
  std::string err;
  lc::Synthesize(recipe, out, err);
  lc::bench::AllocScope allocs(state);
  for (auto _ : state) {
    lc::Synthesize(recipe, out, err);
    benchmark::DoNotOptimize(out.samples.data());
  }
  state.counters["seconds"] = float(out.samples.size()) / lc::AudioClip::kSampleRate;
}
BENCHMARK_CAPTURE(BM_AudioSynthesis, Bark, "狗叫2")
    ->Name("Audio/Synthesis/Bark")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AudioSynthesis, Music, "BGM花田曼波波波")
    ->Name("Audio/Synthesis/Music")
    ->Unit(benchmark::kMillisecond);

// A frame of a busy run: 64 sources, most playing, through the audio system's bookkeeping.
void BM_AudioFrame(benchmark::State& state) {
  std::string err;
  lc::Engine::Get().Init(nullptr, {}, err);
  lc::AudioClip clip(std::vector<float>(lc::AudioClip::kSampleRate, 0.1f));
  std::vector<lc::AudioSource*> sources;
  for (int i = 0; i < 64; ++i) {
    auto& s = lc::GameObject::Create("s").AddComponent<lc::AudioSource>();
    s.clip = &clip;
    s.loop = i % 2 == 0;
    s.spatialBlend = 0.2f;
    sources.push_back(&s);
  }
  for (auto* s : sources) s->Play();
  lc::Engine::Get().Frame(1 / 60.f);
  {
    lc::bench::AllocScope allocs(state);
    for (auto _ : state) {
      for (auto* s : sources)
        if (!s->isPlaying()) s->Play();
      lc::Engine::Get().Frame(1 / 60.f);
    }
  }
  lc::Engine::Get().Shutdown();
}
BENCHMARK(BM_AudioFrame)->Name("Audio/Frame");

}  // namespace
