// Sound players: when they give themselves back (clip end, missing clip, countdown in game
// time, never for a looping clip), the list of players handed out, clearing, and clicks.
#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/widgets/Button.h"
#include "resources/AudioBoy.h"
#include "resources/ClickBtnSoundPlay.h"
#include "resources/ManagersFixture.h"

namespace lc::test {
namespace {

class AudioBoyTest : public ManagersTest {
 protected:
  void SetUp() override {
    ManagersTest::SetUp();
    res = &LoadedRes();
  }
  bool Pooled(AudioBoy& boy) const {
    auto it = res->pools.find("AudioBoy");
    if (it == res->pools.end()) return false;
    for (auto& r : it->second)
      if (r.Get() == &boy.gameObject()) return true;
    return false;
  }
  ResControl* res = nullptr;
};

TEST_F(AudioBoyTest, PlayASoundHandsOutAFlatActivePlayerThatIsNotYetPlaying) {
  AudioBoy* boy = res->PlayASound({"Click"}, true, false);
  ASSERT_TRUE(boy);
  ASSERT_TRUE(boy->AS);
  EXPECT_TRUE(boy->gameObject().activeSelf());
  EXPECT_EQ(boy->gameObject().parent(), &res->gameObject());
  EXPECT_EQ(boy->AS->spatialBlend, 0);
  EXPECT_TRUE(boy->AS->loop);
  EXPECT_FALSE(boy->ReycleOnEnd);
  EXPECT_EQ(boy->PlayList, std::vector<std::string>{"Click"});
  EXPECT_FALSE(boy->isPlayling());
  // The mute setting is the play scene's business, not the manager's.
  EXPECT_FALSE(boy->AS->mute);
}

TEST_F(AudioBoyTest, AClickGoesBackOnTheFirstFrameAfterItsClipStops) {
  AudioBoy* boy = res->PlayASound({"Click"}, false, true);
  boy->Play();
  ASSERT_TRUE(boy->isPlayling());
  int stoppedAt = -1, pooledAt = -1;
  for (int frame = 1; frame <= 30 && pooledAt < 0; ++frame) {
    Step();
    if (stoppedAt < 0 && !boy->isPlayling()) stoppedAt = frame;
    if (Pooled(*boy)) pooledAt = frame;
  }
  ASSERT_GT(stoppedAt, 1);
  EXPECT_EQ(pooledAt, stoppedAt + 1);
  EXPECT_FALSE(boy->gameObject().activeSelf());
  EXPECT_FALSE(boy->isTracking);
}

TEST_F(AudioBoyTest, AMissingClipPlaysNothingAndGoesBackOnTheNextFrame) {
  LogCapture log;
  AudioBoy* boy = res->PlayASound({"NoSuchClip"}, false, true);
  boy->Play();
  EXPECT_FALSE(boy->isPlayling());
  EXPECT_EQ(boy->AS->clip, nullptr);
  EXPECT_TRUE(log.Contains("音源不存在", LogLevel::Info));
  EXPECT_FALSE(Pooled(*boy));  // the caller may still be configuring it
  Step();
  EXPECT_TRUE(Pooled(*boy));
}

TEST_F(AudioBoyTest, ACountdownGivesBackAfterItsGameTimeEvenIfTheClipIsLongerAndWaitsWhilePaused) {
  AudioBoy* boy = res->PlayASound({"Long"}, false, false);
  boy->Play(2.0f);
  Step(60);  // 1 s
  Time::Get().timeScale = 0;
  Step(300);  // 5 s paused: the clip plays out in real time, the countdown stands still
  EXPECT_FALSE(Pooled(*boy));
  Time::Get().timeScale = 1;
  int frames = 0;
  while (!Pooled(*boy) && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 60, 2);
}

TEST_F(AudioBoyTest, ALoopingPlayerWithGiveBackAtEndStaysUntilItsOwnerGivesItBack) {
  AudioBoy* boy = res->PlayASound({"Click"}, true, true);
  boy->Play();
  Step(120);
  EXPECT_TRUE(boy->isPlayling());
  EXPECT_FALSE(Pooled(*boy));
  boy->RecyleSelf();
  EXPECT_TRUE(Pooled(*boy));
  EXPECT_FALSE(boy->isPlayling());
  Step(3);
  // Its watcher saw it disarmed and did not give it back a second time.
  auto& pool = res->pools["AudioBoy"];
  EXPECT_EQ(std::count(pool.begin(), pool.end(), Ref<GameObject>(boy->gameObject())), 1);
}

TEST_F(AudioBoyTest, APlayerHandedOutTwiceBetweenClearingsIsListedOnce) {
  AudioBoy* first = res->PlayASound({"Click"}, false, false);
  first->RecyleSelf();
  AudioBoy* second = res->PlayASound({"Click"}, false, false);
  EXPECT_EQ(first, second);
  EXPECT_EQ(res->abList.size(), 1u);
}

TEST_F(AudioBoyTest, ClearSelfStopsPlayersAndDestroysThem) {
  AudioBoy* boy = res->PlayASound({"Long"}, true, false);
  boy->Play();
  Ref<AudioBoy> ref(boy);
  res->ClearSelf();
  EXPECT_FALSE(boy->isPlayling());
  EXPECT_TRUE(res->abList.empty());
  Step();
  EXPECT_FALSE(ref);
}

TEST_F(AudioBoyTest, APlayerWatchingForItsEndWhileThePoolsAreClearedIsNotGivenBack) {
  // Its watcher wakes in the frame of the clearing, sees the clip stopped, and must not pool a
  // player that is about to be destroyed (nor report it missing from the hand-out list).
  AudioBoy* boy = res->PlayASound({"Long"}, false, true);
  boy->Play();
  Step();
  LogCapture log;
  res->ClearSelf();
  Step();
  EXPECT_FALSE(log.Contains("要存激活池移除的对象不存在"));
  EXPECT_TRUE(res->pools["AudioBoy"].empty());
}

TEST_F(AudioBoyTest, PlacedSoundsArePartlyPositionalAtTheirWorldPosition) {
  GameObject& car = GameObject::Create("Car");
  car.transform().SetPosition({10, 0, 0});
  AudioBoy* boy = res->PlayASound({"Click"}, false, false);
  boy->Set3DPosition(&car, {3, 1, 2});
  EXPECT_FLOAT_EQ(boy->AS->spatialBlend, 0.2f);
  EXPECT_EQ(boy->gameObject().parent(), &car);
  glm::vec3 p = boy->transform().position();
  EXPECT_NEAR(p.x, 3, 1e-5);
  EXPECT_NEAR(p.y, 1, 1e-5);
  EXPECT_NEAR(p.z, 2, 1e-5);
  boy->Set3D(false);
  EXPECT_EQ(boy->AS->spatialBlend, 0);
  boy->SetMute(true);
  EXPECT_TRUE(boy->AS->mute);
}

TEST_F(AudioBoyTest, PlayPicksEveryClipOfItsListAndAClipByNameOverridesIt) {
  AudioBoy* boy = res->PlayASound({"Click", "Long"}, false, false);
  int clicks = 0, longs = 0;
  for (int i = 0; i < 200; ++i) {
    boy->Play();
    (boy->AS->clip->name() == "Click" ? clicks : longs)++;
  }
  EXPECT_GT(clicks, 60);
  EXPECT_GT(longs, 60);
  boy->Play("Long", true);
  EXPECT_EQ(boy->AS->clip->name(), "Long");
  EXPECT_TRUE(boy->AS->loop);
  boy->Play(false);
  EXPECT_FALSE(boy->AS->loop);
}

TEST_F(AudioBoyTest, AButtonClickPlaysOneOfItsSoundsAndGivesThePlayerBack) {
  // The sound component sits above the button it listens to; a press of the button plays.
  GameObject& holder = GameObject::Create("Holder");
  holder.SetActive(false);
  Button& button = GameObject::Create("Button", &holder).AddComponent<Button>();
  holder.AddComponent<ClickBtnSoundPlay>().sounds = {"Click"};
  holder.SetActive(true);
  button.onClick.Invoke();
  ASSERT_EQ(res->abList.size(), 1u);
  AudioBoy* boy = res->abList[0].Get();
  EXPECT_TRUE(boy->isPlayling());
  EXPECT_FALSE(boy->AS->loop);
  Step(30);
  EXPECT_TRUE(Pooled(*boy));
}

TEST_F(AudioBoyTest, APlayerServingListsInTurnHoldsEachExactly) {
  AudioBoy* boy = res->PlayASound({"Click"}, false, false);
  ASSERT_TRUE(boy);
  const std::vector<std::vector<std::string>> lists = {
      {"a rather long clip name, past any short-string room", "b", "c"},
      {},
      {"d"},
      {"e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v"},
      {"w", "x"},
  };
  for (const auto& list : lists) {
    boy->SetPlayList(list);
    EXPECT_EQ(boy->PlayList, list);
  }
  boy->SetPlayList(boy->PlayList);  // itself: unchanged
  EXPECT_EQ(boy->PlayList, lists.back());
}

}  // namespace
}  // namespace lc::test
