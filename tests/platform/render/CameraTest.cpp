/*
 * Checks the camera's mapping between world and screen on a headless engine with a 1280x720
 * landscape screen. Tests place cameras by position and Euler angles, then compare projected
 * points with values worked out by hand, or project a point and bring it back. Screen points are
 * in pixels with y growing upward from the bottom edge, and their z is the distance along the view
 * axis, not the straight-line distance. The engine and the screen are global, so each test starts
 * and ends by putting the screen back to landscape.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace lc {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(Engine::Get().Init(nullptr, {}, err)) << err;
    Screen::SetOrientation(Screen::kLandscapeLeft);
    Screen::SetSize(1280, 720);
  }
  void TearDown() override {
    // The portrait test leaves the screen turned; undo that so later tests in the process don't
    // inherit it.
    Screen::SetOrientation(Screen::kLandscapeLeft);
    Screen::SetSize(1280, 720);
    Engine::Get().Shutdown();
  }
  Camera& MakeCamera(glm::vec3 position, glm::vec3 euler, const char* name = "Camera") {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(euler);
    return o.AddComponent<Camera>();
  }
};

// One tolerance serves pixels in x and y and metres in z.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, PerspectiveMapsViewEdgesToScreenEdgesWithXToTheRight) {
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam.fieldOfView = 90;  // tan(45°) = 1: at distance 10 the half height is 10
  float aspect = 1280.0f / 720.0f;
  struct Case {
    glm::vec3 world, screen;
  } cases[] = {
      {{0, 0, 10}, {640, 360, 10}},
      {{0, 10, 10}, {640, 720, 10}},            // top edge
      {{0, -5, 5}, {640, 0, 5}},                // bottom edge, nearer
      {{10 * aspect, 0, 10}, {1280, 360, 10}},  // +X is the right edge
      {{-2.5f * aspect, 0, 5}, {320, 360, 5}},  // half way to the left edge
  };
  // For {0, -5, 5} the half height at distance 5 is 5, so y = 360 - 360 * 5 / 5 = 0.
  for (const Case& c : cases) ExpectNear(cam.WorldToScreenPoint(c.world), c.screen);
}

TEST_F(CameraTest, PerspectiveFollowsTheCameraPlacement) {
  // Turned to look along +X: the camera's right is -Z.
  Camera& cam = MakeCamera({5, 2, 0}, {0, 90, 0});
  cam.fieldOfView = 60;
  glm::vec3 ahead = cam.WorldToScreenPoint({15, 2, 0});
  // A point on the view axis lands at the centre whatever the field of view; the checks below test
  // only directions.
  ExpectNear(ahead, {640, 360, 10});
  EXPECT_GT(cam.WorldToScreenPoint({15, 2, -3}).x, 640.0f);
  EXPECT_GT(cam.WorldToScreenPoint({15, 4, 0}).y, 360.0f);
  EXPECT_LT(cam.WorldToScreenPoint({-5, 2, 0}).z, 0.0f);  // behind the camera

  // Pitched down 30°: a point on the view axis stays centred at its distance.
  Camera& down = MakeCamera({0, 10, 0}, {30, 0, 0}, "Down");
  // Here sin 30° = 0.5 gives y = 10 - 4 = 6 and z is about 6.93. The expected depth is d itself,
  // not the z offset.
  float d = 8.0f;
  glm::vec3 onAxis{0, 10 - d * std::sin(glm::radians(30.0f)), d * std::cos(glm::radians(30.0f))};
  ExpectNear(down.WorldToScreenPoint(onAxis), {640, 360, d});
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeightAtAnyDistance) {
  Camera& cam = MakeCamera({1, 1, -10}, {0, 0, 0});
  cam.orthographic = true;
  cam.orthographicSize = 5;
  float aspect = 1280.0f / 720.0f;
  struct Case {
    glm::vec3 world, screen;
  } cases[] = {
      {{1, 1, 0}, {640, 360, 10}},
      {{1, 6, 40}, {640, 720, 50}},
      {{1, -4, 2}, {640, 0, 12}},
      {{1 + 5 * aspect, 1, 3}, {1280, 360, 13}},
      {{1 - 2.5f * aspect, 3.5f, 90}, {320, 540, 100}},
  };
  // Only depth changes with distance: {1, 6, 40} is 5 above the camera, so y = 360 + 360 * 5 / 5 =
  // 720, with depth 40 + 10 = 50.
  for (const Case& c : cases) ExpectNear(cam.WorldToScreenPoint(c.world), c.screen);
}

TEST_F(CameraTest, ScreenToWorldAndRaysInvertTheProjection) {
  Camera& cam = MakeCamera({2, 8, -6}, {40, -15, 0});
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    cam.orthographicSize = 7;
    cam.fieldOfView = 35;
    for (glm::vec3 p : {glm::vec3(0, 0, 5), glm::vec3(-4, 1, 12), glm::vec3(3, -0.5f, 2)}) {
      glm::vec3 s = cam.WorldToScreenPoint(p);
      // s.z must be passed back unchanged: it is the depth that picks one point among all those
      // under the pixel.
      ExpectNear(cam.ScreenToWorldPoint(s), p, 2e-3f);
      Ray ray = cam.ScreenPointToRay({s.x, s.y});
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      // The point lies on the ray, in front of its origin.
      glm::vec3 toPoint = p - ray.origin;
      // Length of toPoint along the unit ray; taking that part away leaves the sideways miss,
      // which must be almost zero.
      float along = glm::dot(toPoint, ray.direction);
      EXPECT_GT(along, 0.0f);
      EXPECT_LT(glm::length(toPoint - ray.direction * along), 2e-3f) << "ortho=" << ortho;
    }
    // Orthographic rays are parallel, so even a pixel near the corner looks straight along the
    // camera's forward.
    if (ortho)
      ExpectNear(cam.ScreenPointToRay({10, 700}).direction, cam.transform().forward(), 1e-5f);
  }
}

TEST_F(CameraTest, PortraitScreenChangesTheAspect) {
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam.fieldOfView = 90;
  Screen::SetOrientation(Screen::kPortrait);
  ASSERT_EQ(Screen::width(), 720);
  ASSERT_EQ(Screen::height(), 1280);
  EXPECT_NEAR(cam.aspect(), 720.0f / 1280.0f, 1e-6f);
  ExpectNear(cam.WorldToScreenPoint({0, 10, 10}), {360, 1280, 10});
  // The field of view is vertical, so the half height at distance 10 stays 10 while the half width
  // shrinks to 10 * 0.5625 = 5.625.
  ExpectNear(cam.WorldToScreenPoint({10 * 720.0f / 1280.0f, 0, 10}), {720, 640, 10});
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera({}, {}, "First");
  Camera& second = MakeCamera({}, {}, "Second");
  // With no tag set, creation order decides.
  EXPECT_EQ(Camera::main(), &first);
  second.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), &second);
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &first);
  first.SetEnabled(false);
  // The tagged camera's object is inactive and the other camera is disabled, so there is no
  // fallback left.
  EXPECT_EQ(Camera::main(), nullptr);
  second.gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), &second);
}

TEST_F(CameraTest, ProjectionSwitchesAtRunTime) {
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam.fieldOfView = 90;
  cam.orthographicSize = 2;
  glm::vec3 far{0, 4, 20};
  // 360 + 72 = 432 in perspective; with orthographic size 2 the same point gives 360 + 720 = 1080,
  // past the 720 px height, so results aren't clamped to the screen.
  EXPECT_NEAR(cam.WorldToScreenPoint(far).y, 360 + 360 * 4.0f / 20.0f, 1e-3f);
  cam.orthographic = true;
  EXPECT_NEAR(cam.WorldToScreenPoint(far).y, 360 + 360 * 4.0f / 2.0f, 1e-3f);  // off the top
  cam.orthographic = false;
  EXPECT_NEAR(cam.WorldToScreenPoint(far).y, 360 + 360 * 4.0f / 20.0f, 1e-3f);
}

}  // namespace
}  // namespace lc
