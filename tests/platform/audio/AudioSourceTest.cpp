// Audio sources: playback bookkeeping in unscaled time (the same with or without a device),
// and what the mixer is told about volume, mute and position.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace lc {
namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(Engine::Get().Init(nullptr, {}, err)) << err;
  }
  void TearDown() override { Engine::Get().Shutdown(); }
  AudioSource& MakeSource(const char* name = "speaker") {
    AudioSource& s = GameObject::Create(name).AddComponent<AudioSource>();
    s.clip = &clip_;
    return s;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(1 / 60.f);
  }
  AudioClip clip_{std::vector<float>(size_t(0.5f * AudioClip::kSampleRate), 0.25f)};  // 0.5 s
};

// Sound keeps its real-time pace whatever the game's time scale: a paused game still hears a
// one-shot end after its length, and a looping clip never ends.
TEST_F(AudioSourceTest, OneShotsEndAfterTheirLengthInUnscaledTimeLoopsDoNot) {
  struct Case {
    bool loop;
    float timeScale;
  } cases[] = {{false, 1}, {false, 0}, {true, 1}, {true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "loop " << c.loop << " timeScale " << c.timeScale);
    Time::Get().timeScale = c.timeScale;
    AudioSource& s = MakeSource();
    s.loop = c.loop;
    s.Play();
    ASSERT_TRUE(s.isPlaying());
    Frames(27);  // 0.45 s
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.45f, 1e-3f);
    Frames(6);  // 0.55 s
    EXPECT_EQ(s.isPlaying(), c.loop);
    if (c.loop) {
      EXPECT_NEAR(s.time(), 0.05f, 1e-3f);  // wrapped round, not restarted at 0
    }
    Frames(120);
    EXPECT_EQ(s.isPlaying(), c.loop);
    GameObject::Destroy(s.gameObject());
  }
}

TEST_F(AudioSourceTest, PlaysOnlyWithAClipWhileActiveAndStopsWhenDisabled) {
  AudioSource& none = MakeSource();
  none.clip = nullptr;
  none.Play();
  EXPECT_FALSE(none.isPlaying());

  AudioSource& s = MakeSource();
  s.gameObject().SetActive(false);
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  s.gameObject().SetActive(true);
  s.Play();
  Frames(10);
  s.Play();  // restarts from the beginning
  EXPECT_FLOAT_EQ(s.time(), 0);
  EXPECT_TRUE(s.isPlaying());
  s.gameObject().SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  s.gameObject().SetActive(true);
  s.Play();
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, TemplatesNameTheirClipAndSettings) {
  auto* type = ComponentRegistry::Get().Find("AudioSource");
  ASSERT_NE(type, nullptr);
  AudioSource& s = MakeSource();
  LoadContext ctx(&s.gameObject());
  ComponentRegistry::Get().ApplyFields(
      s, *type, json::parse(R"({"clip": "哈气", "loop": true, "mute": true, "spatialBlend": 0.2})"),
      ctx);
  ctx.RunFixups();
  ASSERT_NE(s.clip, nullptr);
  EXPECT_EQ(s.clip->name(), "哈气");
  EXPECT_TRUE(s.loop);
  EXPECT_TRUE(s.mute);
  EXPECT_FLOAT_EQ(s.spatialBlend, 0.2f);
}

// Positional sound: flat at blend 0; with a blend, a source off to the listener's right leans
// right and a far one is quieter, by no more than the blend's share; mute silences it.
TEST_F(AudioSourceTest, SpatialBlendAndMuteShapeTheGain) {
  GameObject& camera = GameObject::Create("camera");
  camera.AddComponent<AudioListener>();
  AudioSystem& audio = Engine::Get().System<AudioSystem>();
  AudioSource& s = MakeSource();
  s.transform().SetPosition({40, 0, 0});  // 40 m to the right of the listener
  s.volume = 0.8f;

  AudioGain flat = audio.GainOf(s);
  EXPECT_FLOAT_EQ(flat.gain, 0.8f);
  EXPECT_FLOAT_EQ(flat.left, 1);
  EXPECT_FLOAT_EQ(flat.right, 1);

  s.spatialBlend = 0.2f;
  AudioGain some = audio.GainOf(s);
  EXPECT_LT(some.gain, 0.8f);
  EXPECT_GT(some.gain, 0.8f * 0.8f);  // at most the blend's share is lost
  EXPECT_FLOAT_EQ(some.right, 1);
  EXPECT_NEAR(some.left, 0.8f, 1e-4f);

  s.spatialBlend = 1;
  AudioGain full = audio.GainOf(s);
  EXPECT_NEAR(full.gain, 0.8f * AudioSystem::kMinDistance / 40, 1e-4f);
  EXPECT_NEAR(full.left, 0, 1e-4f);
  camera.transform().SetEulerAngles({0, 180, 0});  // turn round: now it is on the left
  EXPECT_NEAR(audio.GainOf(s).right, 0, 1e-4f);

  s.mute = true;
  EXPECT_FLOAT_EQ(audio.GainOf(s).gain, 0);
}

// With a device (the dummy driver under ctest), a playing source owns a voice of the master bus
// whose gain follows mute and distance each frame; stopping frees the voice.
TEST_F(AudioSourceTest, TheMixerChannelFollowsTheSource) {
  AudioSystem& audio = Engine::Get().System<AudioSystem>();
  ASSERT_TRUE(audio.OpenDevice());
  EXPECT_FALSE(audio.driver().empty());
  GameObject::Create("camera").AddComponent<AudioListener>();
  AudioSource& s = MakeSource();
  s.loop = true;
  s.Play();
  int ch = audio.ChannelOf(s);
  ASSERT_GE(ch, 0);
  const AudioMixer& bus = audio.mixer();
  EXPECT_TRUE(bus.Playing(ch));
  EXPECT_FLOAT_EQ(bus.LeftGain(ch), 1);
  s.mute = true;
  Frames(1);
  EXPECT_FLOAT_EQ(bus.LeftGain(ch), 0);
  EXPECT_TRUE(bus.Playing(ch));  // muted sound plays on
  s.mute = false;
  s.spatialBlend = 1;
  s.transform().SetPosition({0, 0, 20});
  Frames(1);
  EXPECT_FLOAT_EQ(bus.LeftGain(ch), 0.25f);
  EXPECT_FLOAT_EQ(bus.RightGain(ch), 0.25f);
  s.Stop();
  EXPECT_EQ(audio.ChannelOf(s), -1);
  EXPECT_FALSE(bus.Playing(ch));

  // More sounds than channels: the newest one-shots still get one, loops are not cut.
  std::vector<AudioSource*> many;
  for (int i = 0; i < AudioSystem::kChannels + 4; ++i) {
    many.push_back(&MakeSource());
    many.back()->Play();
  }
  EXPECT_GE(audio.ChannelOf(*many.back()), 0);
  for (AudioSource* m : many) EXPECT_TRUE(m->isPlaying());
}

// A machine whose sound driver cannot open still gets a (dummy) device and plays on.
TEST_F(AudioSourceTest, AFailingDriverFallsBackToTheDummyDriver) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  AudioSystem& audio = Engine::Get().System<AudioSystem>();
  bool opened = audio.OpenDevice();
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(opened);
  EXPECT_EQ(audio.driver(), "dummy");
  AudioSource& s = MakeSource();
  s.Play();
  EXPECT_GE(audio.ChannelOf(s), 0);
  Frames(40);
  EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace lc
