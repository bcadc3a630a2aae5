/*
 * Feeds small JSON models through Model::Parse and checks the baked vertices, a flat list with
 * three to a triangle, for winding, closure, bounds and colour, as well as the refusal of bad
 * input. The last test needs a running engine, since it loads what the asset store lists under
 * Models by name. It also captures the log, so a model that loads but reports an error still
 * fails.
 */
#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Log.h"
#include "platform/render/Model.h"

namespace lc {
namespace {

Model Parse(const char* text) {
  Model m;
  std::string error;
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this function
  // must return a Model. After a failure the caller goes on with whatever was parsed.
  EXPECT_TRUE(m.Parse(json::parse(text), error)) << error;
  return m;
}

// Every baked triangle must face away from the centre of its (convex) part: the renderer culls
// by winding, so an inward triangle would leave a hole.
TEST(Model, EveryShapeIsClosedAndWoundOutward) {
  const char* shapes[] = {"box", "cylinder", "cone", "sphere"};
  for (const char* shape : shapes) {
    std::string text =
        std::string(R"({"parts":[{"shape":")") + shape +
        R"(","position":[1,2,3],"rotation":[10,35,-20],"size":[2,0.5,1.5],"segments":9}]})";
    Model m = Parse(text.c_str());
    // An empty model would otherwise pass: the loop would not run and the area sum would stay
    // zero.
    ASSERT_FALSE(m.vertices.empty()) << shape;
    ASSERT_EQ(m.vertices.size() % 3, 0u);
    glm::vec3 centre(1, 2, 3);
    glm::vec3 areaSum(0);
    for (size_t i = 0; i < m.vertices.size(); i += 3) {
      glm::vec3 a = m.vertices[i].position, b = m.vertices[i + 1].position,
                c = m.vertices[i + 2].position;
      // Left unnormalised: its length is twice the triangle's area, the weight the closing sum
      // needs.
      glm::vec3 n = glm::cross(b - a, c - a);
      glm::vec3 mid = (a + b + c) / 3.0f;
      ASSERT_GT(glm::dot(n, mid - centre), 0.0f) << shape << " triangle " << i / 3;
      ASSERT_GT(glm::dot(glm::normalize(n), m.vertices[i].normal), 0.999f);
      areaSum += n;
    }
    // A closed surface's oriented areas cancel out.
    EXPECT_LT(glm::length(areaSum), 1e-3f) << shape;
  }
}

TEST(Model, BoundsAndShadowFollowTheParts) {
  Model m = Parse(R"({"parts":[{"shape":"box","position":[0,0.5,0],"size":[2,1,1]},
                                {"shape":"box","position":[0,2,0],"size":[1,1,3],"color":"#FF0000"}]})");
  // The union of both boxes: x comes from the first (±1), z from the second (±1.5), and y runs
  // from 0.5 - 0.5 to 2 + 0.5.
  EXPECT_EQ(m.boundsMin, glm::vec3(-1, 0, -1.5f));
  EXPECT_EQ(m.boundsMax, glm::vec3(1, 2.5f, 1.5f));
  EXPECT_FLOAT_EQ(m.shadowRadius, 1.5f);
  EXPECT_EQ(m.vertices.size(), 72u);
  EXPECT_EQ(m.vertices.back().color, glm::vec3(1, 0, 0));
  EXPECT_EQ(m.vertices.front().color, glm::vec3(1, 1, 1));
  // An explicit 0 must survive instead of giving way to a radius derived from the box.
  Model flat = Parse(R"({"parts":[{"shape":"box"}], "shadowRadius": 0})");
  EXPECT_EQ(flat.shadowRadius, 0.0f);
}

TEST(Model, MalformedFilesAreRefused) {
  const char* bad[] = {R"({})", R"({"parts":{}})", R"({"parts":[{"shape":"torus"}]})"};
  for (const char* text : bad) {
    Model m;
    std::string error;
    EXPECT_FALSE(m.Parse(json::parse(text), error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

TEST(Model, EveryShippedModelLoads) {
  std::string err;
  ASSERT_TRUE(Engine::Get().Init(nullptr, {}, err)) << err;
  LogCapture log;
  auto names = AssetStore::Get().List("Models");
  EXPECT_FALSE(names.empty());
  for (const std::string& name : names) {
    Model* m = Model::Find(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_FALSE(m->vertices.empty()) << name;
  }
  for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  Engine::Get().Shutdown();
}

}  // namespace
}  // namespace lc
