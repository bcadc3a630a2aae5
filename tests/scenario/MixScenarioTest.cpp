// What a player hears, rendered: the master bus mixed with no device while the assembled game
// plays, as the sound card would get it.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "resources/AudioBoy.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

class MixScenario : public ScenarioTest {
 protected:
  static AudioSystem& Audio() { return Engine::Get().System<AudioSystem>(); }
  // Runs `frames` frames and mixes what they play, 1/60 s of sound each.
  void Listen(int frames) {
    std::vector<int16_t> block(2 * AudioClip::kSampleRate / 60);
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      Audio().MixInto(block.data(), int(block.size() / 2));
      for (int16_t s : block) {
        peak = std::max(peak, std::abs(int(s)));
        if (s >= 32767 || s <= -32767) ++clipped;
        sum += double(s) * s;
      }
      count += block.size();
    }
  }
  double Rms() const { return std::sqrt(sum / double(count)) / 32767; }
  int peak = 0, clipped = 0;
  double sum = 0;
  size_t count = 0;
};

// A minute of play with the title's music before it, the road's rumble, hisses, pick-ups and
// the crashes of an invulnerable cat knocked about: never a sample at full scale, and loud.
TEST_F(MixScenario, AMinuteOfPlayNeverReachesFullScale) {
  StartTitle();
  ASSERT_FALSE(HasFatalFailure());
  Audio().OpenOffline();
  Listen(5 * 60);  // the title's music
  ResControl::instance->GoPlayScene();
  ASSERT_TRUE(StepUntil([] { return PlayScenesControl::Instance.IsValid(); }));
  CatControl::invulnerable = true;
  Drive(WithActions(kZigzagMinute, Hisses(1, 60, 3)));  // a hiss every few seconds
  Listen(60 * 60);
  CatControl::invulnerable = false;
  EXPECT_EQ(clipped, 0);
  EXPECT_LT(peak, 32767);
  EXPECT_GT(Rms(), 0.05) << "the mix is all but silent";
  EXPECT_GT(peak, 0.5 * 32767);
}

// A new player's first run opens on the tutorial with the game paused: a soft loop plays under
// its pages, and stops when the run starts.
TEST_F(MixScenario, SomethingQuietPlaysUnderTheTutorial) {
  StartTitle(nullptr);
  ASSERT_FALSE(HasFatalFailure());
  Audio().OpenOffline();
  ResControl::instance->GoPlayScene();
  ASSERT_TRUE(StepUntil([] { return PlayScenesControl::Instance.IsValid(); }));
  UIControl* ui = UIControl::instance.Get();
  ASSERT_TRUE(ui && ui->TutorialPanel->activeSelf());
  Listen(5 * 60);
  EXPECT_GT(Rms(), 0.01) << "the tutorial is silent";
  // Its own loop is soft: well under the title's music.
  auto rms = [](const std::string& name) {
    const std::vector<float>& s = ResControl::instance->GetAudioClipByName(name)->samples();
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return std::sqrt(sum / double(s.size()));
  };
  EXPECT_LT(rms("教程背景音"), 0.7 * rms("BGM花田曼波波波"));
  AudioBoy* music = ui->TutorialMusic.Get();
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->isPlayling());
  Drive(R"([{"at": 0, "press": "Menu"}, {"at": 0.05, "release": "Menu"}])");
  Frames(3);
  EXPECT_FALSE(ui->TutorialPanel->activeSelf());
  EXPECT_FALSE(music->isPlayling());
}

}  // namespace
}  // namespace lc::test
