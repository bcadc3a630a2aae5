// The nine ground areas as a player sees them: the real game on the desktop backend, the cat
// standing in each map in turn under the play camera, landscape and portrait. Each picture must
// show a scene (not a blank or a single colour) and differ from every other map's picture.
// LANECAT_AREA_SHOTS=DIR keeps the pictures there, to look at.
#include <cstdlib>
#include <filesystem>
#include <set>

#include "data/SaveInfo.h"
#include "flow/PlayScenesControl.h"
#include "lanes/GroundArea.h"
#include "platform/core/Files.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "resources/ResControl.h"
#include "run/RoundControl.h"
#include "run/RunCat.h"
#include "support/GlFixture.h"

namespace lc::test {
namespace {

class AreaDesktopRender : public GlFixture {
 protected:
  void Boot(int width, int height) {
    namespace fs = std::filesystem;
    dataDir_ =
        (fs::temp_directory_path() / ("lanecat-area-gl-" + std::to_string(::getpid()))).string();
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
    json save = json::parse(SaveInfo::NewRecord().ToJson());
    save["playTimes"] = 3;  // no tutorial
    save["screenOrientation"] = width > height ? Screen::kLandscapeLeft : Screen::kPortrait;
    std::string err;
    ASSERT_TRUE(Files::WriteAllText(Files::Join(dataDir_, "GameSaveData.json"), save.dump(), err));
    Screen::SetOrientation(width > height ? Screen::kLandscapeLeft : Screen::kPortrait);
    Screen::SetSize(width, height);
    DesktopOptions options;
    options.vsync = false;
    options.fixedFrameSeconds = 1.0f / 60.0f;
    options.gles = GetParam();
    EngineConfig config;
    config.dataPath = dataDir_;
    if (!Engine::Get().Init(MakeDesktopBackend(options), config, err))
      GTEST_SKIP() << "no GL: " << err;
    SceneManager::Get().LoadSceneAsync("Boot");
    ASSERT_TRUE(Until([] { return SceneManager::Get().ActiveSceneName() == "Title"; }));
    ResControl::instance->GoPlayScene();
    ASSERT_TRUE(Until([] { return PlayScenesControl::Instance.IsValid(); }));
  }
  void TearDown() override {
    GlFixture::TearDown();
    std::filesystem::remove_all(dataDir_);
  }
  template <class F>
  static bool Until(F done) {
    for (int i = 0; i < 900 && !done(); ++i) Engine::Get().Frame(1.0f / 60.0f);
    return done();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(1.0f / 60.0f);
  }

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
    FramePixels pic = ReadBack(shot);
    if (const char* dir = std::getenv("LANECAT_AREA_SHOTS"))
      std::filesystem::copy_file(TempPng(shot), std::filesystem::path(dir) / (shot + ".png"),
                                 std::filesystem::copy_options::overwrite_existing);
    return pic;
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

  std::string dataDir_;
};

TEST_P(AreaDesktopRender, EveryMapLooksItsOwnFromThePlayCameraInLandscape) {
  Boot(1280, 720);
  ShootAll("landscape");
}

TEST_P(AreaDesktopRender, EveryMapLooksItsOwnFromThePlayCameraInPortrait) {
  Boot(720, 1280);
  ShootAll("portrait");
}

// Desktop GL only: the shaders' two dialects are covered by the render suite itself.
INSTANTIATE_TEST_SUITE_P(Contexts, AreaDesktopRender, ::testing::Values(false),
                         [](const auto&) { return "GlCore3"; });

}  // namespace
}  // namespace lc::test
