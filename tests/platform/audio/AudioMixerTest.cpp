// The master bus: a lone sound passes at the bus's headroom, a pile of loud ones is held under
// full scale by the limiter and still sounds loud, the limiter lets go once they end, and a
// bus with every voice busy makes way for a new one-shot but never cuts a loop.
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace lc {
namespace {

std::vector<float> Tone(float amplitude, float hz, int samples) {
  std::vector<float> t(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) t[size_t(i)] = amplitude * std::sin(6.2831853f * hz * i / 44100);
  return t;
}

struct Heard {
  int peak = 0;
  double rms = 0;
};
Heard Listen(AudioMixer& bus, int frames) {
  std::vector<int16_t> out(size_t(2 * frames));
  bus.Mix(out.data(), frames);
  Heard h;
  double sum = 0;
  for (int16_t s : out) {
    h.peak = std::max(h.peak, std::abs(int(s)));
    sum += double(s) * s;
  }
  h.rms = std::sqrt(sum / double(out.size())) / 32767;
  return h;
}

TEST(AudioMixer, ALoneSoundPassesAtTheBussHeadroom) {
  AudioMixer bus;
  const std::vector<float> tone = Tone(0.5f, 440, 44100);
  const int v = bus.Play(tone.data(), tone.size(), false, 1);
  bus.SetGain(v, 1, 1);
  const Heard h = Listen(bus, 4410);
  EXPECT_NEAR(h.peak, 0.5 * AudioMixer::kHeadroom * 32767, 40);
  EXPECT_NEAR(h.rms, 0.5 * AudioMixer::kHeadroom / std::sqrt(2.0), 0.01);
}

TEST(AudioMixer, ManyLoudSoundsStayUnderFullScaleAndStillSoundLoud) {
  AudioMixer bus;
  std::vector<std::vector<float>> tones;
  for (int i = 0; i < AudioMixer::kVoices; ++i) tones.push_back(Tone(1, 200 + 37.0f * i, 44100));
  for (auto& t : tones) bus.SetGain(bus.Play(t.data(), t.size(), false, 1), 1, 1);
  const Heard loud = Listen(bus, 22050);
  EXPECT_LE(loud.peak, int(AudioMixer::kCeiling * 32767) + 1);
  EXPECT_LT(loud.peak, 32767);
  EXPECT_GT(loud.rms, 0.1);  // held down, not silenced
  // Once they have ended, a quiet sound comes back at its own level.
  Listen(bus, 22050);
  const std::vector<float> quiet = Tone(0.2f, 440, 44100 * 2);
  bus.SetGain(bus.Play(quiet.data(), quiet.size(), false, 1), 1, 1);
  Listen(bus, 44100);  // the limiter's release
  EXPECT_NEAR(Listen(bus, 4410).peak, 0.2 * AudioMixer::kHeadroom * 32767, 60);
}

TEST(AudioMixer, AFullBusGivesTheOldestOneShotsVoiceAndKeepsLoops) {
  AudioMixer bus;
  const std::vector<float> tone = Tone(0.1f, 440, 44100);
  std::vector<int> voices;
  for (int i = 0; i < AudioMixer::kVoices; ++i)
    voices.push_back(bus.Play(tone.data(), tone.size(), i == 0, 1));
  EXPECT_EQ(bus.Play(tone.data(), tone.size(), false, 1), voices[1]);  // the oldest one-shot
  EXPECT_TRUE(bus.Playing(voices[0]));
  AudioMixer loops;
  for (int i = 0; i < AudioMixer::kVoices; ++i) loops.Play(tone.data(), tone.size(), true, 1);
  EXPECT_EQ(loops.Play(tone.data(), tone.size(), false, 1), -1);
}

}  // namespace
}  // namespace lc
