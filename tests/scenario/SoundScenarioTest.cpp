// Sound in the assembled game with a sound device, from an empty clip cache as on a first start:
// the title makes no clip but the music it plays, and the sounds of play are heard as they
// happen (the start button's click, the hiss, a coin, a car), each the clip its recipe renders.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipCache.h"
#include "lanes/LineBase.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

namespace fs = std::filesystem;

class SoundScenario : public ScenarioTest {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("LANECAT_CACHE_DIR")) saved_ = old;
    cache_ = (fs::temp_directory_path() / ("lanecat-sound-" + std::to_string(::getpid()))).string();
    fs::remove_all(cache_);
    setenv("LANECAT_CACHE_DIR", cache_.c_str(), 1);
    ScenarioTest::SetUp();
    ASSERT_TRUE(Audio().OpenDevice());
  }
  void TearDown() override {
    ScenarioTest::TearDown();
    fs::remove_all(cache_);
    if (saved_.empty())
      unsetenv("LANECAT_CACHE_DIR");
    else
      setenv("LANECAT_CACHE_DIR", saved_.c_str(), 1);
  }
  static AudioSystem& Audio() { return Engine::Get().System<AudioSystem>(); }
  int Heard(const std::string& clip) const {
    auto it = Audio().heard().find(clip);
    return it == Audio().heard().end() ? 0 : it->second;
  }
  // The clip was given to the device as its recipe renders it, sample for sample.
  static void ExpectMixedAsRendered(const std::string& name) {
    SCOPED_TRACE(name);
    const AudioClip* clip = ResControl::instance->GetAudioClipByName(name);
    ASSERT_TRUE(clip);
    json recipe;
    SynthResult rendered;
    std::string err;
    ASSERT_TRUE(ReadJsonFile(AssetStore::Get().root() + "/Audios/" + name + ".json", recipe, err));
    ASSERT_TRUE(Synthesize(recipe, rendered, err)) << err;
    EXPECT_TRUE(clip->samples() == rendered.samples);
    const std::vector<float>* mixed = Audio().MixedSamples(*clip);
    ASSERT_TRUE(mixed);
    EXPECT_TRUE(*mixed == rendered.samples);
  }
  std::string cache_, saved_;
};

TEST_F(SoundScenario, FromAnEmptyCacheTheTitleMakesOnlyItsMusicAndEverySoundOfPlayIsHeard) {
  StartTitle();
  if (HasFatalFailure()) return;
  const std::string music = "BGM花田曼波波波";
  for (const auto& [name, clip] : ResControl::instance->dic_audioClip)
    EXPECT_EQ(clip->ready(), name == music) << name << " made before the title was shown";
  EXPECT_EQ(Heard(music), 1);

  Click("Canvas/MainPanel/StartBtn");
  ASSERT_TRUE(StepUntil([] { return PlayScenesControl::Instance.IsValid(); }));
  ASSERT_TRUE(Cat());
  EXPECT_EQ(Heard("点击"), 1);

  Drive(R"([{"at": 0, "press": "Hiss"}, {"at": 0.1, "release": "Hiss"}])");
  Seconds(0.5f);
  EXPECT_EQ(Heard("哈气"), 1);

  Hold(1, 0);
  Seconds(0.5f);
  const glm::vec3 at = CatPos();
  ASSERT_TRUE(Place("金币", {at.x + 3, 1.5f, at.z}));
  ASSERT_TRUE(SecondsUntil(3, [&] { return Heard("爆金币") > 0; })) << "no coin was heard";

  LineBase* road = RoundControl::Instance->CreateLine("CarLine", false);
  ASSERT_TRUE(road);
  Hold(0, 0);
  Cat()->transform().SetPosition(road->transform().position() +
                                 glm::vec3(0, 0.8f, road->Width / 2.0f));
  ASSERT_TRUE(SecondsUntil(40, [&] { return Heard("车撞1") + Heard("车撞2") > 0; }))
      << "no car was heard";

  for (const char* name : {"BGM花田曼波波波", "点击", "哈气", "爆金币"}) ExpectMixedAsRendered(name);
  ExpectMixedAsRendered(Heard("车撞1") ? "车撞1" : "车撞2");
}

}  // namespace
}  // namespace lc::test
