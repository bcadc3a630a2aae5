// The mute setting in the assembled game: with sound off, every sound of a run a player would
// hear (the hiss on the cat's own source among them) plays muted, and only the button clicks,
// which the setting leaves alone, sound; with sound on, the same run is heard.
#include <set>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

// Half a minute of sounds without a death cutting it short.
class MuteScenario : public InvulnerableScenario, public ::testing::WithParamInterface<bool> {};

TEST_P(MuteScenario, SoundOffSilencesEverySoundOfARunButTheButtonClicks) {
  const bool muted = GetParam();
  // As a player starts: from the title's start button, which hands the title music back.
  StartTitle({{"isMute", muted}});
  Click("Canvas/MainPanel/StartBtn");
  ASSERT_TRUE(SecondsUntil(10, [&] { return Cat() && RoundControl::Instance->Cat->isAlive; }));
  // Half a minute of zig-zag play with a hiss every few seconds and a pause on the way.
  const char* pause = R"([{"at": 14, "click": "Canvas/HUD/PauseBtn"},
                          {"at": 15, "click": "Canvas/MenuList/Continue"}])";
  Drive(WithActions(WithActions(kZigzagMinute, Hisses(3, 30, 4)), pause));
  std::set<std::string> heard, silent;
  for (int frame = 0; frame < 30 * 60; ++frame) {
    Frames(1);
    std::vector<AudioSource*> sources;
    World::Get().FindObjectsOfType(sources);
    for (AudioSource* s : sources) {
      if (!s->isPlaying() || !s->clip || !s->gameObject().activeInHierarchy()) continue;
      (s->mute ? silent : heard).insert(s->clip->name());
    }
  }
  EXPECT_TRUE(heard.count("哈气") || silent.count("哈气")) << "the cat never hissed";
  if (muted) {
    heard.erase("点击");  // button clicks ignore the setting
    EXPECT_TRUE(heard.empty()) << "heard with sound off: " << ::testing::PrintToString(heard);
    EXPECT_TRUE(silent.count("哈气")) << "the hiss was not muted";
  } else {
    EXPECT_TRUE(silent.empty()) << "muted with sound on: " << ::testing::PrintToString(silent);
    EXPECT_TRUE(heard.count("哈气"));
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, MuteScenario, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SoundOff" : "SoundOn"; });

}  // namespace
}  // namespace lc::test
