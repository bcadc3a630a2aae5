// Rail lanes in the assembled game: laid back to back as the stream lays a run of rails, each
// warning post stands on its own lane's verge beside its track, never where a train of its own
// lane or the neighbouring one runs.
#include <algorithm>
#include <vector>

#include "lanes/TrainLine.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

struct ZRange {
  float lo, hi;
  bool Overlaps(const ZRange& o) const { return lo < o.hi && o.lo < hi; }
};

/// The world z span of the local box [lo, hi] of `t`.
ZRange Span(const Transform& t, glm::vec3 lo, glm::vec3 hi) {
  glm::mat4 m = t.localToWorldMatrix();
  ZRange r{1e9f, -1e9f};
  for (int i = 0; i < 8; ++i) {
    glm::vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    float z = glm::vec3(m * glm::vec4(c, 1)).z;
    r.lo = std::min(r.lo, z);
    r.hi = std::max(r.hi, z);
  }
  return r;
}

using RailScenario = ScenarioTest;

TEST_F(RailScenario, EveryWarningPostStandsBesideItsTrackOutOfEveryTrainsWay) {
  StartRun();
  RoundControl* round = RoundControl::Instance.Get();
  std::vector<TrainLine*> rails;
  for (int i = 0; i < 3; ++i) {
    rails.push_back(dynamic_cast<TrainLine*>(round->CreateLine("TrainRoad", false)));
    ASSERT_TRUE(rails.back());
  }
  Frames(1);
  std::vector<ZRange> trains;
  for (TrainLine* rail : rails) {
    ASSERT_TRUE(rail->MyTrain.Get());
    std::vector<BoxCollider*> boxes;
    rail->MyTrain->GetComponentsInChildren(boxes, true);
    ASSERT_FALSE(boxes.empty());
    for (BoxCollider* box : boxes)
      trains.push_back(Span(box->transform(), box->center - box->size / 2.0f,
                            box->center + box->size / 2.0f));
  }
  for (TrainLine* rail : rails) {
    SCOPED_TRACE("the lane at z " + std::to_string(rail->transform().position().z));
    GameObject& post = rail->SingalLight->gameObject();
    std::vector<MeshRenderer*> parts;
    post.GetComponentsInChildren(parts, true);
    ASSERT_FALSE(parts.empty());
    float laneZ = rail->transform().position().z;
    for (MeshRenderer* part : parts) {
      Model* model = part->ResolvedModel();
      ASSERT_TRUE(model) << part->model;
      ZRange drawn = Span(part->transform(), model->boundsMin, model->boundsMax);
      EXPECT_GE(drawn.lo, laneZ) << part->model << " stands on the lane before";
      EXPECT_LE(drawn.hi, laneZ + rail->Width) << part->model;
      for (const ZRange& train : trains)
        EXPECT_FALSE(drawn.Overlaps(train))
            << part->model << " at z " << drawn.lo << ".." << drawn.hi << " is in a train's way "
            << train.lo << ".." << train.hi;
    }
  }
}

}  // namespace
}  // namespace lc::test
