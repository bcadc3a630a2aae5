// BulletBlocks: where Bullet's memory comes from. Its small blocks (shapes, broadphase proxies,
// tree nodes, collision algorithms) come and go with every volume a pooled object registers;
// freed ones wait on a free list per size class so a warm world asks the heap for nothing.
// Large blocks go to malloc. Sanitizer builds keep plain malloc so misuse inside Bullet is
// still caught.
#pragma once

namespace lc::physics {

class BulletBlocks {
 public:
  /// Installs the allocator once, before the first world makes anything; it is never removed
  /// (a block must be freed by who made it).
  static void Install();
};

}  // namespace lc::physics
