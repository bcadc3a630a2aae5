// The nine ground areas as a player sees them: the real game on the desktop backend, the cat
// standing in each map in turn under the play camera, landscape and portrait. Each picture must
// show a scene (not a blank or a single colour) and differ from every other map's picture.
// LANECAT_AREA_SHOTS=DIR keeps the pictures there, to look at.
#include <set>

#include "lanes/GroundArea.h"
#include "platform/physics/Rigidbody.h"
#include "roles/RunCat.h"
#include "run/RoundControl.h"
#include "support/PlayGlFixture.h"

namespace lc::test {
namespace {

class AreaDesktopRender : public PlayGlFixture {
 protected:
  /// Lays `map` at the end of the stream, puts the cat on it and lets the camera settle.
  FramePixels Shoot(const std::string& map, const std::string& shot) {
    RoundControl& rc = *RoundControl::Instance;
    LineBase* area = rc.CreateLine(map, true);
    EXPECT_TRUE(area) << map;
    RunCat* cat = rc.Cat.Get();
    const glm::vec3 at =
        area->transform().position() + glm::vec3(-2, 0.8f, 0.45f * static_cast<float>(area->Width));
    for (int i = 0; i < 90; ++i) {  // hold the cat there while the camera catches up
      cat->transform().SetPosition(at);
      if (auto* body = cat->GetComponent<Rigidbody>()) body->SetVelocity(glm::vec3(0));
      Frames(1);
    }
    return Shot(shot, "LANECAT_AREA_SHOTS");
  }

  static int DistinctColours(const FramePixels& p) {
    std::set<int> seen;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3 * 7)
      seen.insert((p.rgb[i] >> 3) << 10 | (p.rgb[i + 1] >> 3) << 5 | (p.rgb[i + 2] >> 3));
    return static_cast<int>(seen.size());
  }
  /// Share of pixels whose colour differs clearly between two pictures of one size.
  static float Difference(const FramePixels& a, const FramePixels& b) {
    size_t differ = 0, n = a.rgb.size() / 3;
    for (size_t i = 0; i < n; ++i) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(int(a.rgb[i * 3 + c]) - int(b.rgb[i * 3 + c]));
      if (d > 40) ++differ;
    }
    return static_cast<float>(differ) / static_cast<float>(n);
  }

  void ShootAll(const char* view) {
    const std::vector<std::string> maps = RoundControl::Instance->roundMapList;
    std::vector<FramePixels> pics;
    for (const std::string& map : maps) {
      pics.push_back(Shoot(map, map + "-" + view));
      EXPECT_GT(DistinctColours(pics.back()), 40) << map << " looks blank";
    }
    for (size_t i = 0; i < pics.size(); ++i)
      for (size_t j = i + 1; j < pics.size(); ++j)
        EXPECT_GT(Difference(pics[i], pics[j]), 0.2f) << maps[i] << " looks like " << maps[j];
  }
};

TEST_P(AreaDesktopRender, EveryMapLooksItsOwnFromThePlayCameraInLandscape) {
  BootPlay(1280, 720);
  ShootAll("landscape");
}

TEST_P(AreaDesktopRender, EveryMapLooksItsOwnFromThePlayCameraInPortrait) {
  BootPlay(720, 1280);
  ShootAll("portrait");
}

// Desktop GL only: the shaders' two dialects are covered by the render suite itself.
INSTANTIATE_TEST_SUITE_P(Contexts, AreaDesktopRender, ::testing::Values(false),
                         [](const auto&) { return "GlCore3"; });

}  // namespace
}  // namespace lc::test
