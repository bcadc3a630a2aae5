// SkeletonAnimation: a flat figure built from its parts plays named animations on tracks,
// reports each track's current entry, returns to its setup pose when cleared, and is tinted.
#include <gtest/gtest.h>

#include "platform/animation/SkeletonAnimation.h"
#include "platform/animation/SkeletonData.h"
#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace lc {
namespace {

// Puts one figure under an object named "cat" and steps the engine at 60 frames a second, so times
// in the tests are frame counts divided by 60. The engine is started and shut down around each
// test, and skeleton_ is usable only between the two.
class SkeletonAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(Engine::Get().Init(nullptr, {}, err)) << err;
    GameObject& o = GameObject::Create("cat");
    o.SetActive(false);  // as a template would: fields first, then Awake builds the figure
    skeleton_ = &o.AddComponent<SkeletonAnimation>();
    skeleton_->skeletonData = "Cat_MaoDie";
    o.SetActive(true);
    // The tests read data() without checking it, so a figure without data has to stop here.
    ASSERT_NE(skeleton_->data(), nullptr);
  }
  void TearDown() override { Engine::Get().Shutdown(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(1 / 60.f);
  }
  // Every part's local placement, in part order.
  std::vector<glm::vec3> Pose() const {
    // Each part adds three vectors, so a figure of 5 parts gives 15, and entry 3 * i is the
    // position of part i. Two poses of the same figure can therefore be compared index by index.
    std::vector<glm::vec3> pose;
    for (const SkeletonPart& p : skeleton_->data()->parts) {
      Transform& t = skeleton_->FindPart(p.name)->transform();
      pose.push_back(t.localPosition());
      pose.push_back(t.localEulerAngles());
      pose.push_back(t.localScale());
    }
    return pose;
  }
  // The largest difference between matching vectors, not a sum. Positions, angles and scales count
  // alike, so moving one part is enough to raise it. b must hold at least as many entries as a; an
  // empty a gives 0.
  static float Distance(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    float d = 0;
    for (size_t i = 0; i < a.size(); ++i) d = std::max(d, glm::length(a[i] - b[i]));
    return d;
  }
  SkeletonAnimation* skeleton_ = nullptr;
};

TEST_F(SkeletonAnimationTest, BuildsItsPartsWithBoxesInTheSetupPose) {
  for (const SkeletonPart& p : skeleton_->data()->parts) {
    SCOPED_TRACE(p.name);
    GameObject* part = skeleton_->FindPart(p.name);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->parent()->name(), p.parent.empty() ? "cat" : p.parent);
    EXPECT_EQ(part->transform().localPosition(), p.position);
    // The box is a separate child that takes the size and colour. If the size were the part's own
    // scale, the parts below it would be scaled too.
    auto* mesh = part->transform().Find(p.name + "Mesh");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->localScale(), p.size);
    ASSERT_NE(mesh->gameObject().GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(mesh->gameObject().GetComponent<MeshRenderer>()->tint, p.color);
  }
}

TEST_F(SkeletonAnimationTest, ReportsTheCurrentAnimationOfEachTrack) {
  EXPECT_EQ(skeleton_->GetCurrent(0), nullptr);
  ASSERT_NE(skeleton_->SetAnimation(0, "walk", true), nullptr);
  ASSERT_NE(skeleton_->SetAnimation(1, "hit", false), nullptr);
  EXPECT_EQ(skeleton_->GetCurrent(0)->animationName(), "walk");
  EXPECT_EQ(skeleton_->GetCurrent(1)->animationName(), "hit");
  EXPECT_EQ(skeleton_->GetCurrent(2), nullptr);
  Frames(60);  // "hit" lasts 0.4 s: done, but still the current entry, holding its end
  EXPECT_TRUE(skeleton_->GetCurrent(1)->IsComplete());
  EXPECT_EQ(skeleton_->GetCurrent(1)->animationName(), "hit");
  // Looping keeps this entry from completing, while its trackTime counts the full second since it
  // was set.
  EXPECT_FALSE(skeleton_->GetCurrent(0)->IsComplete());
  EXPECT_NEAR(skeleton_->GetCurrent(0)->trackTime, 1.0f, 1e-3f);

  skeleton_->SetAnimation(0, "run", true);  // replaces the entry, from its start
  EXPECT_EQ(skeleton_->GetCurrent(0)->animationName(), "run");
  EXPECT_FLOAT_EQ(skeleton_->GetCurrent(0)->trackTime, 0);

  // The capture has to exist before the failing call to see its error; a rejected name leaves the
  // running entry in place.
  LogCapture log;
  EXPECT_EQ(skeleton_->SetAnimation(0, "moonwalk", true), nullptr);
  EXPECT_TRUE(log.Contains("moonwalk", LogLevel::Error));
  EXPECT_EQ(skeleton_->GetCurrent(0)->animationName(), "run");
}

// Each of the cat's animations moves the figure; after clearing the tracks the pose stays
// until the setup pose is asked for, and then nothing moves it any more.
TEST_F(SkeletonAnimationTest, EveryCatAnimationMovesAndClearingReturnsToTheSetupPose) {
  const std::vector<glm::vec3> setup = Pose();
  for (const char* name : {"idle", "walk", "run", "fall", "hit", "die"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(skeleton_->SetAnimation(0, name, true), nullptr);
    // The largest distance over 30 frames is kept, because a looping animation may be back near
    // the setup pose on a single frame.
    float moved = 0;
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      moved = std::max(moved, Distance(Pose(), setup));
    }
    EXPECT_GT(moved, 0.05f);
    skeleton_->ClearTracks();
    EXPECT_EQ(skeleton_->GetCurrent(0), nullptr);
    skeleton_->SetToSetupPose();
    EXPECT_LT(Distance(Pose(), setup), 1e-4f);
    Frames(10);
    EXPECT_LT(Distance(Pose(), setup), 1e-4f);
  }
}

TEST_F(SkeletonAnimationTest, StandsStillWhileTheGameIsPaused) {
  skeleton_->SetAnimation(0, "walk", true);
  Frames(5);
  auto pose = Pose();
  Time::Get().timeScale = 0;
  Frames(30);
  EXPECT_LT(Distance(Pose(), pose), 1e-6f);
  // Only the 5 frames before the pause count, about 0.083 s; had the 30 paused ones counted, it
  // would be about 0.583 s.
  EXPECT_NEAR(skeleton_->GetCurrent(0)->trackTime, 5 / 60.f, 1e-4f);
}

// The electrocuted skin turns black; the next life turns it white, i.e. its own colours.
TEST_F(SkeletonAnimationTest, TintMultipliesEveryPartsColour) {
  auto tintOf = [&](const SkeletonPart& p) {
    return skeleton_->FindPart(p.name)
        ->transform()
        .Find(p.name + "Mesh")
        ->gameObject()
        .GetComponent<MeshRenderer>()
        ->tint;
  };
  skeleton_->SetColor({0, 0, 0, 1});
  // Multiplying by black leaves only the part's alpha, since the tint's own alpha is 1.
  for (const SkeletonPart& p : skeleton_->data()->parts)
    EXPECT_EQ(tintOf(p), glm::vec4(0, 0, 0, p.color.a));
  skeleton_->SetColor({1, 1, 1, 1});
  // The tint is worked out from the part's stored colour, not from the last result; otherwise
  // black could not be undone.
  for (const SkeletonPart& p : skeleton_->data()->parts) EXPECT_EQ(tintOf(p), p.color);
}

TEST(SkeletonDataTest, RejectsBrokenSkeletonsWithAReason) {
  struct Case {
    const char* json;
    const char* reason;
  } cases[] = {
      {R"({"parts": []})", "needs parts"},
      {R"({"parts": [{"name": "A", "parent": "B"}, {"name": "B"}]})", "must come before"},
      {R"({"parts": [{"name": "A"}, {"name": "A"}]})", "unique names"},
      {R"({"parts": [{"name": "A"}], "animations": {"x": {"tracks": [
          {"path": "B", "property": "position", "keys": [[0, [0, 0, 0]]]}]}}})",
       "no part \"B\""},
      {R"({"parts": [{"name": "A"}], "animations": {"x": {"length": 0}}})", "length"},
  };
  for (const Case& c : cases) {
    // Starts empty for each case, so a reason left by an earlier one cannot satisfy the check.
    std::string err;
    EXPECT_EQ(SkeletonData::FromJson(json::parse(c.json), err), nullptr) << c.json;
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.json << " -> " << err;
  }
}

}  // namespace
}  // namespace lc
