// Deaths in the assembled game: a cat standing on a real road or rail lane is killed by what
// the lane sends across, with the reason the death screen shows; the death screen's talking cat
// wears the face of the skin that ran and moves its mouth while it speaks.
#include "lanes/LineBase.h"
#include "platform/animation/Animator.h"
#include "platform/render/Sprite.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "scenario/ScenarioFixture.h"
#include "ui/UIControl.h"

namespace lc::test {
namespace {

struct LaneDeathCase {
  const char* lane;
};

class LaneDeathScenario : public ScenarioTest,
                          public ::testing::WithParamInterface<LaneDeathCase> {};

TEST_P(LaneDeathScenario, ACatWaitingOnTheLaneIsHitAndDiesWithAVehicleReason) {
  StartRun();
  RoundControl* round = RoundControl::Instance.Get();
  // Laid as the stream lays it, at the end of what is laid, and the cat put on its middle.
  LineBase* line = round->CreateLine(GetParam().lane, false);
  ASSERT_TRUE(line);
  const glm::vec3 mid = line->transform().position() + glm::vec3(0, 0.8f, line->Width / 2.0f);
  Cat()->transform().SetPosition(mid);
  ASSERT_TRUE(SecondsUntil(40, [&] { return !Cat()->isAlive; })) << "nothing ever came";
  const std::string reason = Death();
  EXPECT_TRUE(reason == "死于碾压" || reason == "被撞飞") << reason;
  EXPECT_NEAR(CatPos().z, mid.z, 3) << "died somewhere else";
}

INSTANTIATE_TEST_SUITE_P(Lanes, LaneDeathScenario,
                         ::testing::Values(LaneDeathCase{"CarLine"}, LaneDeathCase{"TrainRoad"}),
                         [](const auto& info) { return std::string(info.param.lane); });

using DeathScreenScenario = ScenarioTest;

TEST_F(DeathScreenScenario, TheTalkingCatWearsTheSkinInUseAndMovesItsMouthOnlyWhileSpeaking) {
  StartRun({{"unlockSkinId", {"Cat000", "Cat001"}}, {"currentSkinId", "Cat001"}, {"language", 1}});
  Cat()->Dead("淹死");
  Transform* popcat = &ui->Popcat->transform();
  Image* face = popcat->Find("Face")->gameObject().GetComponent<Image>();
  Transform* mouth = popcat->Find("Mouth");
  ASSERT_TRUE(face && mouth);
  ASSERT_TRUE(SecondsUntil(3, [&] { return ui->ResultList->activeInHierarchy(); }));
  EXPECT_EQ(face->sprite, Sprite::Find("Icon_Cat001")) << "not the tuxedo that just ran";
  float widest = 0;
  std::string speech;
  for (int i = 0; i < 60 * 6; ++i) {
    Frames(1);
    if (ui->ScoreText->text != speech) widest = std::max(widest, mouth->localScale().y);
    speech = ui->ScoreText->text;
  }
  EXPECT_GT(widest, 0.6f) << "the mouth never opened while the text was typed";
  EXPECT_NE(speech.find("Drowned"), std::string::npos) << speech;
  EXPECT_LT(mouth->localScale().y, 0.05f) << "the mouth stays open after the speech";
}

}  // namespace
}  // namespace lc::test
