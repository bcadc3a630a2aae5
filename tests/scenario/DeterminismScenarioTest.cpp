// A long seeded run replays bit for bit: one minute of an invulnerable cat zigzagging, running and
// stopping through the real play scene, hashed frame by frame (each trace line as lanecat-sim
// writes it, plus the exact world pose of every active volume every tenth frame) and compared
// with a recorded value. Engine work that must not change the game (caches, faster sync,
// interpolated drawing) keeps the hash; a deliberate change of a game rule changes it.
//
// To re-record after such a change: run
//   ./build/asan/lanecat-tests --gtest_filter='GoldenRunScenario.*'
// and copy the hash the failure prints ("recorded golden hash is ..., this run gives ...")
// into kGoldenHash below, saying in the commit which rule changed the run.
#include <bit>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/core/Hash.h"
#include "scenario/ScenarioFixture.h"

namespace lc::test {
namespace {

constexpr uint64_t kGoldenHash = 0x53006b87c989645a;

// The trace lines and every volume's exact pose, bit for bit.
struct Hash : Fnv1a {
  void Floats(const float* f, int n) {
    for (int i = 0; i < n; ++i) Value(std::bit_cast<uint32_t>(f[i]));
  }
};

class GoldenRunScenario : public InvulnerableScenario {};

TEST_F(GoldenRunScenario, ASeededRunReplaysItsRecordedTraceBitForBit) {
  StartRun();
  ASSERT_TRUE(Cat());
  Drive(kZigzagMinute);
  Hash hash;
  std::vector<Collider*> volumes;
  constexpr int kFrames = 3600;
  for (int frame = 0; frame < kFrames; ++frame) {
    Frames(1);
    const std::string line = trace.back().dump();
    hash.Bytes(line.data(), line.size());
    if (frame % 10 != 0) continue;
    volumes.clear();
    World::Get().FindObjectsOfType<Collider>(volumes);
    for (Collider* c : volumes) {
      const glm::vec3 p = c->transform().position();
      const glm::quat q = c->transform().rotation();
      const float pose[7] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
      hash.Floats(pose, 7);
      if (const char* d = std::getenv("DUMP")) { static FILE* f = std::fopen(d, "w"); std::fprintf(f, "%d %s %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", frame, c->gameObject().name().c_str(), p.x,p.y,p.z,q.w,q.x,q.y,q.z); }
    }
  }
  trace.clear();
  // The run went somewhere: the hash covers real play, not a cat standing at the start.
  EXPECT_GT(CatPos().z, 40.0f);
  char message[160];
  std::snprintf(message, sizeof message,
                "recorded golden hash is 0x%016llx, this run gives 0x%016llx",
                static_cast<unsigned long long>(kGoldenHash),
                static_cast<unsigned long long>(hash.value));
  EXPECT_EQ(hash.value, kGoldenHash) << message;
}

}  // namespace
}  // namespace lc::test
