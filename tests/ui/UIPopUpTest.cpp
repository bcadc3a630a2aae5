// The coin pop-up of the interface drifts up, fades, and hides itself after its time.
#include "platform/assets/AssetStore.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/widgets/Canvas.h"
#include "support/EngineFixture.h"
#include "ui/UIPopUp.h"

namespace lc {
namespace {

using UIPopUpTest = test::EngineFixture;

TEST_F(UIPopUpTest, TheCoinNumberRisesFadesAndHides) {
  auto* t = AssetStore::Get().Find<ObjectTemplate>("Templates", "Coin");
  ASSERT_TRUE(t);
  GameObject& coin = t->Instantiate();
  coin.transform().SetPosition({400, 300, 0});  // as the interface places it, after creation
  auto* pop = coin.GetComponent<UIPopUp>();
  auto* group = coin.GetComponent<CanvasGroup>();
  ASSERT_TRUE(pop && group);
  Frames(24);  // 0.4 s: half way
  EXPECT_GT(coin.transform().position().y, 300 + pop->rise * 0.3f);
  EXPECT_NEAR(group->alpha, 1.0f - 0.4f / pop->duration, 0.05f);
  EXPECT_TRUE(coin.activeSelf());
  Time::Get().timeScale = 0;  // paused: it waits
  Frames(60);
  EXPECT_TRUE(coin.activeSelf());
  Time::Get().timeScale = 1;
  Frames(30);
  EXPECT_FALSE(coin.activeSelf());
}

}  // namespace
}  // namespace lc
