// Clip recipes: every clip of the game loads from its recipe with a sane length and level, and
// the synthesiser rejects broken recipes with a reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/Files.h"

namespace lc {
namespace {

class AudioRecipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(Engine::Get().Init(nullptr, {}, err)) << err;
  }
  void TearDown() override { Engine::Get().Shutdown(); }
};

// Names the game's code and templates ask for; each must exist as a recipe.
const char* const kGameClips[] = {
    "POP 03",      "POP 04",      "POP 05",      "车撞1",        "车撞2",
    "爆金币",      "咪噜卡尖",    "曼波↑",       "曼波（可爱",   "灵感菇无人声切片",
    "拾取高级1",   "wow",         "鼠鼠窜稀",    "大人放屁声",   "帝皇私人笑声",
    "??????????",  "卡车鸣笛",    "汽车鸣笛2",   "火车警告",     "火车经过",
    "火车鸣笛",    "龟龟沉水",    "龟龟浮出",    "浮木切片",     "入水1",
    "入水2",       "松鼠声",      "惨叫尖锐",    "猫惨叫",       "鳄鱼撕咬",
    "冒泡",        "仓鼠声",      "被电1",       "被电2",        "饿死",
    "鸡待机切片1", "鸡待机切片2", "鸡待机切片3", "鸡待机切片4",  "叮咚鸡尖",
    "鸡没1",       "鸡没2",       "狗叫1",       "狗叫2",        "狗叫3",
    "狗死1",       "狗死2",       "狗死3",       "狗死4",        "狗死电",
    "狗撕咬",      "空气炮1",     "空气炮2",     "电击释放电弧", "BGM花田曼波波波",
    "哈气",        "猫叫1",       "猫叫2",       "猫叫3",        "点击"};

TEST_F(AudioRecipeTest, EveryClipTheGameNamesHasARecipe) {
  auto names = AssetStore::Get().List("Audios");
  for (const char* clip : kGameClips)
    EXPECT_NE(std::find(names.begin(), names.end(), clip), names.end()) << clip;
}

// One-shots stay short; only seamless loops (music, ambience) may run long. Every clip is
// normalised below clipping and loud enough to hear; none starts or ends with a click.
TEST_F(AudioRecipeTest, EveryRecipeLoadsWithSaneLengthAndPeak) {
  auto names = AssetStore::Get().List("Audios");
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto* clip = AssetStore::Get().Find<AudioClip>("Audios", name);
    ASSERT_NE(clip, nullptr);
    float peak = clip->Peak();
    EXPECT_LE(peak, 0.95f);
    EXPECT_GE(peak, 0.3f);
    if (clip->seamless()) {
      EXPECT_GE(clip->length(), 2.0f);
      EXPECT_LE(clip->length(), 40.0f);
    } else {
      EXPECT_GE(clip->length(), 0.03f);
      EXPECT_LE(clip->length(), 3.5f);
      EXPECT_LT(std::fabs(clip->samples().back()), 0.02f);
    }
    // Not a dull hum: some energy sits in the body of the clip, not only at its peak.
    double energy = 0;
    for (float s : clip->samples()) energy += double(s) * s;
    float rms = float(std::sqrt(energy / double(clip->samples().size())));
    EXPECT_GT(rms, 0.02f);
  }
}

// Writes every clip as a WAV (to LANECAT_AUDIO_RENDER_DIR when set, for listening and sox
// measurements) and reads the header back: 16-bit mono at the clip rate, one frame a sample.
TEST_F(AudioRecipeTest, ClipsRenderToWavFiles) {
  const char* env = std::getenv("LANECAT_AUDIO_RENDER_DIR");
  std::filesystem::path dir = env && *env ? std::filesystem::path(env)
                                          : std::filesystem::temp_directory_path() /
                                                ("lanecat-wav-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto names = AssetStore::Get().List("Audios");
  for (const std::string& name : names) {
    auto* clip = AssetStore::Get().Find<AudioClip>("Audios", name);
    ASSERT_NE(clip, nullptr) << name;
    std::string path = (dir / (name + ".wav")).string();
    std::string err;
    ASSERT_TRUE(WriteWav(path, clip->samples(), AudioClip::kSampleRate, err)) << err;
    std::ifstream in(path, std::ios::binary);
    char header[44];
    in.read(header, 44);
    ASSERT_TRUE(in) << path;
    auto u32 = [&](int at) {
      return uint32_t(uint8_t(header[at])) | uint32_t(uint8_t(header[at + 1])) << 8 |
             uint32_t(uint8_t(header[at + 2])) << 16 | uint32_t(uint8_t(header[at + 3])) << 24;
    };
    EXPECT_EQ(std::string(header, 4), "RIFF");
    EXPECT_EQ(u32(24), uint32_t(AudioClip::kSampleRate));
    EXPECT_EQ(u32(40), clip->samples().size() * 2);
    EXPECT_EQ(std::filesystem::file_size(path), 44 + clip->samples().size() * 2);
  }
  if (!(env && *env)) std::filesystem::remove_all(dir);
}

TEST(AudioSynthTest, RejectsBrokenRecipesWithAReason) {
  struct Case {
    const char* recipe;
    const char* reason;
  } cases[] = {
      {R"({"voices": [{"wave": "kazoo", "length": 0.1}]})", "unknown wave"},
      {R"({"voices": [{"wave": "sine", "lenght": 0.1}]})", "unknown key \"lenght\""},
      {R"({"voices": [{"wave": "sine"}]})", "needs \"amp\""},
      {R"({"voices": [{"wave": "sine", "amp": [[0.2, 1], [0.1, 0]]}]})", "times must not decrease"},
      {R"({"voices": [{"wave": "sine", "length": 0.1, "gain": 0}]})", "no sound"},
      {R"({"peak": 1.2, "voices": [{"wave": "sine", "length": 0.1}]})", "peak"},
      {R"({"sequence": {"instruments": {"a": {"wave": "sine", "adsr": [0.01, 0.1, 0.5, 0.1]}},
           "tracks": [{"instrument": "a", "notes": "C4 H9"}]}})",
       "bad step \"H9\""},
      {R"({"sequence": {"instruments": {}, "tracks": [{"instrument": "b", "notes": "x"}]}})",
       "unknown instrument"},
      {R"({})", "needs \"voices\""},
  };
  for (const Case& c : cases) {
    SynthResult out;
    std::string err;
    EXPECT_FALSE(Synthesize(json::parse(c.recipe), out, err)) << c.recipe;
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.recipe << " -> " << err;
  }
}

// The length and level a recipe asks for are the ones it gets; a note's pitch is its frequency
// (a 440 Hz sine crosses zero 880 times a second).
TEST(AudioSynthTest, HonoursLengthPeakAndPitch) {
  SynthResult out;
  std::string err;
  ASSERT_TRUE(Synthesize(json::parse(R"({"peak": 0.5, "voices": [{"wave": "sine", "freq": 440,
      "length": 1.0}]})"),
                         out, err))
      << err;
  ASSERT_EQ(out.samples.size(), size_t(AudioClip::kSampleRate));
  float peak = 0;
  int crossings = 0;
  for (size_t i = 0; i < out.samples.size(); ++i) {
    peak = std::max(peak, std::fabs(out.samples[i]));
    if (i > 0 && (out.samples[i - 1] < 0) != (out.samples[i] < 0)) ++crossings;
  }
  EXPECT_NEAR(peak, 0.5f, 1e-4f);
  EXPECT_NEAR(crossings, 880, 4);

  // Sequencer: A4 then a rest then A5, at 120 bpm and one step a beat (0.5 s steps).
  ASSERT_TRUE(Synthesize(json::parse(R"({"sequence": {"bpm": 120, "stepsPerBeat": 1,
      "instruments": {"tone": {"wave": "sine", "adsr": [0.001, 0, 1, 0.001]}},
      "tracks": [{"instrument": "tone", "notes": "A4 . A5"}]}})"),
                         out, err))
      << err;
  ASSERT_EQ(out.samples.size(), size_t(1.5f * AudioClip::kSampleRate));
  auto crossingsIn = [&](float from, float to) {
    int n = 0;
    for (size_t i = size_t(from * AudioClip::kSampleRate) + 1;
         i < size_t(to * AudioClip::kSampleRate); ++i)
      if ((out.samples[i - 1] < 0) != (out.samples[i] < 0)) ++n;
    return n;
  };
  EXPECT_NEAR(crossingsIn(0.05f, 0.45f), 352, 4);  // 440 Hz over 0.4 s
  EXPECT_LT(crossingsIn(0.55f, 0.95f), 2);         // rest
  EXPECT_NEAR(crossingsIn(1.05f, 1.45f), 704, 4);  // 880 Hz
}

// Rendered a slice at a time (the browser's way, between frames), every clip of the game is the
// clip rendered at once, to the bit; a broken recipe fails the same way.
TEST_F(AudioRecipeTest, SlicedRenderingMakesTheSameSamples) {
  auto names = AssetStore::Get().List("Audios");
  ASSERT_FALSE(names.empty());
  std::vector<std::string> texts;
  for (const std::string& name : names) {
    std::string text, err;
    ASSERT_TRUE(Files::ReadAllText(AssetStore::Get().root() + "/Audios/" + name + ".json", text,
                                   err))
        << err;
    texts.push_back(text);
  }
  texts.push_back(R"({"voices": [{"wave": "sine", "freq": 440, "length": 1, "gain": 0}]})");
  texts.push_back(R"({"peak": 2, "voices": [{"wave": "sine", "freq": 440, "length": 1}]})");
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 80));
    const json recipe = json::parse(text);
    SynthResult whole, sliced;
    std::string wholeError, slicedError;
    const bool made = Synthesize(recipe, whole, wholeError);
    Synthesis synthesis(recipe);
    int slices = 1;
    while (!synthesis.Step(0)) ++slices;
    EXPECT_EQ(synthesis.Take(sliced, slicedError), made);
    EXPECT_EQ(slicedError, wholeError);
    EXPECT_EQ(sliced.seamless, whole.seamless);
    ASSERT_EQ(sliced.samples.size(), whole.samples.size());
    if (!whole.samples.empty()) {
      EXPECT_EQ(std::memcmp(sliced.samples.data(), whole.samples.data(),
                            whole.samples.size() * sizeof(float)),
                0);
    }
    if (whole.samples.size() > 4096) {
      EXPECT_GT(slices, 4);  // a slice is a fraction of a clip
    }
  }
}

// A seamless loop wraps its release tail round to the start instead of cutting it.
TEST(AudioSynthTest, SeamlessLoopWrapsTails) {
  SynthResult out;
  std::string err;
  ASSERT_TRUE(Synthesize(json::parse(R"({"loop": true, "length": 1.0, "voices": [
      {"wave": "sine", "start": 0.9, "length": 0.3, "freq": 300}]})"),
                         out, err))
      << err;
  EXPECT_TRUE(out.seamless);
  float early = 0;
  for (size_t i = 0; i < size_t(0.1f * AudioClip::kSampleRate); ++i)
    early = std::max(early, std::fabs(out.samples[i]));
  EXPECT_GT(early, 0.5f);
}

}  // namespace
}  // namespace lc
