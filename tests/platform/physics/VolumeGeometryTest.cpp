// Box against box: unturned boxes take a short path; it must answer exactly as the general one,
// which a box turned a quarter about Y (axes swapped exactly, half extents swapped to match)
// still takes for the very same volume.
#include <gtest/gtest.h>

#include "platform/physics/VolumeGeometry.h"

namespace lc::test {
namespace {

geom::Leaf BoxLeaf(glm::vec3 c, glm::vec3 h, bool quarterTurned) {
  geom::Leaf l;
  l.kind = geom::Leaf::Box;
  l.c = c;
  l.h = h;
  if (quarterTurned) {
    // Columns: local x along world -z, local z along world +x; the same box in space.
    l.R = glm::mat3(glm::vec3(0, 0, -1), glm::vec3(0, 1, 0), glm::vec3(1, 0, 0));
    l.h = {h.z, h.y, h.x};
  }
  return l;
}

TEST(VolumeGeometry, UnturnedBoxesOverlapExactlyAsTheGeneralTestSays) {
  const glm::vec3 ha(1.0f, 0.5f, 2.0f), hb(0.25f, 0.5f, 0.75f);
  int overlapping = 0, apart = 0;
  // Offsets on a grid that lands on touching faces and on exact depths, plus odd fractions.
  for (float x : {-1.5f, -1.25f, -1.0f, 0.0f, 0.3f, 1.2499f, 1.25f, 1.2501f, 2.0f})
    for (float y : {-1.0f, -0.999f, 0.0f, 0.7f, 1.0f})
      for (float z : {-2.75f, -2.7f, 0.0f, 1.1f, 2.75f, 3.0f})
        for (float slop : {0.0f, 0.01f, 0.25f}) {
          SCOPED_TRACE(testing::Message() << x << " " << y << " " << z << " slop " << slop);
          const geom::Leaf a = BoxLeaf({0.5f, 1, -2}, ha, false);
          const glm::vec3 cb = glm::vec3(0.5f, 1, -2) + glm::vec3(x, y, z);
          const bool fast = geom::Overlap(a, BoxLeaf(cb, hb, false), slop);
          EXPECT_EQ(fast, geom::Overlap(a, BoxLeaf(cb, hb, true), slop));
          EXPECT_EQ(fast, geom::Overlap(BoxLeaf(cb, hb, false), a, slop));
          (fast ? overlapping : apart)++;
        }
  // The grid holds both answers, so neither side of the comparison is idle.
  EXPECT_GT(overlapping, 20);
  EXPECT_GT(apart, 20);
}

}  // namespace
}  // namespace lc::test
