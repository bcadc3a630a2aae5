// The master bus: a lone sound passes at its own level, a pile of loud ones is held under full
// scale by the limiter and still sounds loud, a sound too loud alone is turned down whole (not
// squared off), the limiter lets go once they end, and a bus with every voice busy makes way
// for a new one-shot but never cuts a loop.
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

TEST(AudioMixer, ALoneSoundPassesAtItsOwnLevel) {
  AudioMixer bus;
  const std::vector<float> tone = Tone(0.5f, 440, 44100);
  const int v = bus.Play(tone.data(), tone.size(), false, 1);
  bus.SetGain(v, 1, 1);
  const Heard h = Listen(bus, 4410);
  EXPECT_NEAR(h.peak, 0.5 * 32767, 40);
  EXPECT_NEAR(h.rms, 0.5 / std::sqrt(2.0), 0.01);
  EXPECT_EQ(bus.stats().reduced, 0u) << "the limiter kept out of it";
}

// A tone at 1.6 times full scale comes out as the same tone, only softer: the gain goes down
// before its first peak and stays, so no cycle is flattened and no sample passes the ceiling.
TEST(AudioMixer, ASoundTooLoudAloneIsTurnedDownWholeNotSquaredOff) {
  AudioMixer bus;
  const std::vector<float> tone = Tone(1.6f, 440, 44100);
  bus.SetGain(bus.Play(tone.data(), tone.size(), false, 1), 1, 1);
  std::vector<int16_t> out(2 * 22050);
  bus.Mix(out.data(), 22050);
  const int late = AudioMixer::kLookahead - 1;
  int peak = 0;
  double worst = 0;
  const double gain = AudioMixer::kCeiling / 1.6;
  for (int i = 0; i < 22050; ++i) {
    peak = std::max(peak, std::abs(int(out[size_t(2 * i)])));
    if (i < late + AudioMixer::kLookahead) continue;  // the gain gliding down
    const double want = gain * tone[size_t(i - late)] * 32767;
    worst = std::max(worst, std::fabs(out[size_t(2 * i)] - want));
  }
  EXPECT_LE(peak, int(AudioMixer::kCeiling * 32767) + 1);
  EXPECT_GT(peak, int(AudioMixer::kCeiling * 32767) - 40) << "held just under the ceiling";
  EXPECT_LT(worst, 0.01 * 32767) << "the tone's shape changed";
}

TEST(AudioMixer, ManyLoudSoundsStayUnderFullScaleAndStillSoundLoud) {
  AudioMixer bus;
  std::vector<std::vector<float>> tones;
  for (int i = 0; i < AudioMixer::kVoices; ++i) tones.push_back(Tone(1, 200 + 37.0f * i, 44100));
  for (auto& t : tones) bus.SetGain(bus.Play(t.data(), t.size(), false, 1), 1, 1);
  const Heard start = Listen(bus, 11025), loud = Listen(bus, 11025);
  EXPECT_LE(std::max(start.peak, loud.peak), int(AudioMixer::kCeiling * 32767) + 1);
  // Held down, not silenced: the 32 come into phase every 27 ms, peaks 8 times their RMS, so
  // a gain that only ever held them at the ceiling would leave 0.89 / 8 = 0.11; the limiter
  // lets the gain back up between those peaks.
  EXPECT_GT(loud.rms, 0.12);
  // Once they have ended, a quiet sound comes back at its own level.
  Listen(bus, 22050);
  const std::vector<float> quiet = Tone(0.2f, 440, 44100 * 3);
  bus.SetGain(bus.Play(quiet.data(), quiet.size(), false, 1), 1, 1);
  Listen(bus, 66150);  // the limiter's release
  EXPECT_NEAR(Listen(bus, 4410).peak, 0.2 * 32767, 60);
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
